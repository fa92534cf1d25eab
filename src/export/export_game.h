// SPDX-License-Identifier: GPL-3.0-or-later
// From a loaded image to the game an export reads: finding the database
// and choosing its layout, by detection or as the user forces it.
#ifndef DORVANE_EXPORT_EXPORT_GAME_H_
#define DORVANE_EXPORT_EXPORT_GAME_H_

#include <cstdint>
#include <optional>
#include <string>

#include "formats/formats.h"
#include "quill/game.h"
#include "quill/layout.h"

namespace dorvane::exports {

/// --layout: "auto" detects it (quill/detect.h), anything else forces it.
struct LayoutChoice {
  std::optional<quill::Layout> forced;
};

/// "auto", "early", "later" or "c64"; false for any other word.
bool parseLayoutChoice(const std::string& word, LayoutChoice& choice);

struct GameVerdict {
  std::optional<quill::Game> game;  // nothing: no game, and `reason` says why
  std::string reason;
  // Both layouts hold together: a Quill game all the same, whose layout
  // only the user can name.
  bool ambiguous = false;
};

/// The game in `image`.  With `check`, a database that does not hold
/// together in its layout (inconsistency, quill/detect.h) is no game; without,
/// a layout that detection did not verify is taken as it is, as the listing
/// takes it.
GameVerdict examineImage(const formats::LoadedImage& image, const LayoutChoice& choice,
                         bool check);

/// The same, stopping the run with "path: reason" when there is no game.
quill::Game openExportGame(const formats::LoadedImage& image, const std::string& path,
                    const LayoutChoice& choice);

/// The diagnostic for a read outside the image while exporting.
std::string outsideMemoryReport(const std::string& path, const quill::Game& game,
                                uint16_t address);

}  // namespace dorvane::exports

#endif  // DORVANE_EXPORT_EXPORT_GAME_H_
