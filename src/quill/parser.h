// SPDX-License-Identifier: GPL-3.0-or-later
// Turning a typed command line into vocabulary word numbers: a verb and
// a noun.
#ifndef DORVANE_QUILL_PARSER_H_
#define DORVANE_QUILL_PARSER_H_

#include <cstdint>

#include "quill/condact.h"
#include "quill/game.h"

namespace dorvane::quill {

/// The word number of the next word at `cursor` that the vocabulary holds,
/// or 255 when the line (ended by NUL, LF or CR) ends first.  Only four
/// characters of a word count, lower case as capitals.  Leaves the cursor
/// on the character that ended the last word examined.
uint8_t nextWord(const Game& game, const char*& cursor);

/// A command as the tables see it: the first two words of its line that
/// the vocabulary holds.
struct Command {
  uint8_t verb = kAnyWord;  // kAnyWord: the line holds no word at all
  uint8_t noun = kAnyWord;  // kAnyWord: none after the verb
};

/// The command typed as `line`.  A noun is looked for only after a verb.
Command parseCommand(const Game& game, const char* line);

/// Words numbered below 20 are directions: a command whose verb is one
/// and that no entry answers was meant as a move.
inline bool isDirection(uint8_t verb) {
  return verb < 20;
}

}  // namespace dorvane::quill

#endif  // DORVANE_QUILL_PARSER_H_
