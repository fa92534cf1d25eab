// SPDX-License-Identifier: GPL-3.0-or-later
// A stored text as the screen shows it, laid out once and kept as a
// string: the early prompt, and the first letter of a yes that QUIT and
// END compare a reply with.  It is laid out on a screen of its own, wide
// enough for any message on one line, so that every machine's characters
// and controls come out as the player sees them.
#ifndef DORVANE_TEXT_SHOWN_TEXT_H_
#define DORVANE_TEXT_SHOWN_TEXT_H_

#include <cstdint>
#include <string>

#include "quill/game.h"

namespace dorvane::text {

/// The stored text at `at` as one line: the blanks that end each of its
/// lines are dropped, and each line break becomes a blank.  A read
/// outside memory throws, as every read does.
std::string shownText(const quill::Game& game, uint16_t at);

/// The first character the text at `at` shows, in upper case; 0 when it
/// shows nothing.
char shownInitial(const quill::Game& game, uint16_t at);

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_SHOWN_TEXT_H_
