// SPDX-License-Identifier: GPL-3.0-or-later
// What the engine prints, all of it through the screen: the database's
// texts by number, numbers, its own lines, and the screen's clearing.
#ifndef DORVANE_ENGINE_DISPLAY_H_
#define DORVANE_ENGINE_DISPLAY_H_

#include <cstdint>
#include <string>

#include "engine/session.h"

namespace dorvane::engine {

/// Texts by number; each names itself as what is being read.
void displayMessage(Session& s, uint8_t n);
void displaySystemMessage(Session& s, uint8_t n);
void displayLocation(Session& s, uint8_t n);
void displayObject(Session& s, uint8_t n);

void newline(Session& s);
void printNumber(Session& s, unsigned value);
/// Text of the engine's own (a number, a meta command's answer); it goes
/// through the screen like the game's.
void printString(Session& s, const std::string& text);

/// System message `n` as one line of text, as it is shown
/// (text/shown_text.h).
std::string renderedSystemMessage(Session& s, uint8_t n);

/// The first character of system message `n` as it is shown, upper case;
/// 0 when the message shows nothing.
char firstLetterOf(Session& s, uint8_t n);

/// Shows what is waiting, clears the screen and, at a terminal, the
/// terminal.
void clearScreen(Session& s);

}  // namespace dorvane::engine

#endif  // DORVANE_ENGINE_DISPLAY_H_
