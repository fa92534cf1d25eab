// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the player: the line after the prompt, for a command or for the
// answer to a question (QUIT, END, SAVE, LOAD).
#ifndef DORVANE_ENGINE_INPUT_H_
#define DORVANE_ENGINE_INPUT_H_

#include <optional>
#include <string>

#include "engine/session.h"

namespace dorvane::engine {

/// Shows what waits, then reads a line after the prompt: ">", or in an
/// early database system message 28.  The prompt and the line go to the
/// transcript and count on the screen.  Nothing at the end of the input.
std::optional<std::string> readPlayerLine(Session& s);

/// Whether `reply` begins with the first letter of system message `n`
/// (in either case, after any blanks).
bool replyIs(Session& s, const std::string& reply, uint8_t n);

}  // namespace dorvane::engine

#endif  // DORVANE_ENGINE_INPUT_H_
