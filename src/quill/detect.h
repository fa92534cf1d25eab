// SPDX-License-Identifier: GPL-3.0-or-later
// Telling the layout of a game from its bytes, for the programs that do
// not ask the user: the machine decides off the Spectrum; on it both
// layouts are read and checked for a database that holds together.
#ifndef DORVANE_QUILL_DETECT_H_
#define DORVANE_QUILL_DETECT_H_

#include <optional>
#include <string>

#include "formats/formats.h"
#include "quill/game.h"

namespace dorvane::quill {

/// The first thing in `game` that no database of its layout could hold
/// (a table outside memory, a list or text without its end, a count or
/// opcode that does not fit); failing that, the first that a sound one
/// seldom holds (an exit or an object start beyond the locations);
/// nothing when it holds together.
std::optional<std::string> inconsistency(const Game& game);

struct LayoutVerdict {
  std::optional<Layout> layout;  // nothing: cannot tell
  std::string reason;            // why not, when it cannot tell
  bool bothFit = false;          // it cannot tell because both layouts fit
  // Where the header is, when there is one: the search for it is the
  // costly part of telling, so it is not to be repeated.
  std::optional<uint16_t> header;
};

/// The machine decides off the Spectrum.  On it the database is read in
/// both layouts: the one it holds together in wins, and between two, the
/// one without a doubt.
LayoutVerdict detectLayout(const formats::LoadedImage& image);

}  // namespace dorvane::quill

#endif  // DORVANE_QUILL_DETECT_H_
