// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the player: the line after the prompt, for a command or for the
// answer to a question (QUIT, END, SAVE, LOAD).
//
// A command is read as the machine's own line input takes it: it keeps
// letters, digits and blanks only, in capitals, up to the machine's line
// length (formats/machine.h), and echoes what it kept.  A line that
// keeps nothing is no command: the machine reads on under the same prompt
// (the Commodore 64 first shows it as an empty line).  Answers and the
// player's # lines are taken as they were typed.
#ifndef DORVANE_ENGINE_INPUT_H_
#define DORVANE_ENGINE_INPUT_H_

#include <cstddef>
#include <optional>
#include <string>

#include "engine/session.h"

namespace dorvane::engine {

/// Shows what waits, then reads a line after the prompt: ">", or in an
/// early database system message 28.  The prompt and the line go to the
/// transcript and count on the screen; away from a terminal the line is
/// echoed after the prompt.  Nothing at the end of the input.
std::optional<std::string> readPlayerLine(Session& s);

/// The turn's command, read as readPlayerLine reads, but as the machine
/// takes it (keptLine); lines that keep nothing are read past.  A line
/// that begins with '#' is the player's own and comes back whole.  At a
/// terminal a line cut at the machine's length is said to be.
std::optional<std::string> readCommandLine(Session& s);

/// What the machine's line input keeps of a typed line: its letters,
/// digits and blanks, in capitals, the first `length` of them.
struct KeptLine {
  std::string text;
  bool cut = false;  // a character past the length was dropped
};
KeptLine keptLine(const std::string& typed, size_t length);

/// Whether `reply` begins with the first letter of system message `n`
/// (in either case, after any blanks).
bool replyIs(Session& s, const std::string& reply, uint8_t n);

}  // namespace dorvane::engine

#endif  // DORVANE_ENGINE_INPUT_H_
