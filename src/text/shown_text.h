// SPDX-License-Identifier: GPL-3.0-or-later
// A stored text as the screen shows it, laid out alone on a screen of its
// own, so that every machine's characters and controls come out as the
// player sees them: kept as a string for the early prompt and the first
// letter of a yes that QUIT and END compare a reply with, on a screen wide
// enough for any message on one line; line by line at the machine's width
// for the words --reflow judges the screen's edge by (text/game_words.h).
#ifndef DORVANE_TEXT_SHOWN_TEXT_H_
#define DORVANE_TEXT_SHOWN_TEXT_H_

#include <cstdint>
#include <string>

#include "quill/game.h"
#include "text/screen.h"

namespace dorvane::text {

/// Lays the stored text at `at` out onto `layout` from column 0 of a
/// screen `width` columns wide; its last line is shown, not ended.  A read
/// outside memory throws, as every read does.
void layOutText(const quill::Game& game, uint16_t at, int width, LineLayout& layout);

/// The stored text at `at` as one line: the blanks that end each of its
/// lines are dropped, and each line break becomes a blank.  A read
/// outside memory throws, as every read does, and so does a text longer
/// than any game's (TextTooLong).
std::string shownText(const quill::Game& game, uint16_t at);

/// The first character the text at `at` shows, in upper case; 0 when it
/// shows nothing.
char shownInitial(const quill::Game& game, uint16_t at);

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_SHOWN_TEXT_H_
