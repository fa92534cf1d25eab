// SPDX-License-Identifier: GPL-3.0-or-later
// Turning a typed command line into vocabulary word numbers.
#ifndef DORVANE_QUILL_PARSER_H_
#define DORVANE_QUILL_PARSER_H_

#include <cstdint>

#include "quill/game.h"

namespace dorvane::quill {

/// The word number of the next word at `cursor` that the vocabulary holds,
/// or 255 when the line (ended by NUL, LF or CR) ends first.  Only four
/// characters of a word count, lower case as capitals.  Leaves the cursor
/// on the character that ended the last word examined.
uint8_t nextWord(const Game& game, const char*& cursor);

}  // namespace dorvane::quill

#endif  // DORVANE_QUILL_PARSER_H_
