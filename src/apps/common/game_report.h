// SPDX-License-Identifier: GPL-3.0-or-later
// Why an image holds no game, in the words of dorvane-play and
// dorvane-export (the lister keeps words of its own).
#ifndef DORVANE_APPS_COMMON_GAME_REPORT_H_
#define DORVANE_APPS_COMMON_GAME_REPORT_H_

#include <string>

#include "formats/formats.h"
#include "quill/open_game.h"

namespace dorvane::apps {

/// "games.tap", or "program 2 of games.tap" when the file holds several.
std::string placeOf(const formats::LoadedImage& image, const std::string& path);

/// The report of a verdict without a game, `place` naming where it was
/// looked for: "game.sna: cannot tell the layout: ...; choose one with
/// --layout".  No program name before it, no newline after it.
std::string gameFaultReport(const quill::GameVerdict& verdict, const std::string& place);

}  // namespace dorvane::apps

#endif  // DORVANE_APPS_COMMON_GAME_REPORT_H_
