// SPDX-License-Identifier: GPL-3.0-or-later
// The response and process tables: a run of 4-byte entries (verb, noun,
// address of the entry's conditions and actions) ended by a verb of 0, and
// behind each entry its conditions, the end byte 255, its actions and
// another 255.  The walks read each byte when asked for it, so a caller
// that writes as it reads has written everything before a byte that is
// outside the image.
#ifndef DORVANE_QUILL_CONDACT_H_
#define DORVANE_QUILL_CONDACT_H_

#include <cstdint>

#include "quill/game.h"

namespace dorvane::quill {

const uint8_t kEndOfList = 255;

/// Word number 255: any word in an entry, no word from the parser.
const uint8_t kAnyWord = 255;
/// Word number 254 as an entry's noun: a command without one.
const uint8_t kNoWord = 254;

/// Whether a command's word matches an entry's: 255 on either side
/// matches any.
inline bool wordMatches(uint8_t word, uint8_t entryWord) {
  return word == kAnyWord || entryWord == kAnyWord || word == entryWord;
}

/// The noun the response table is searched with for a command's `noun`:
/// a command without one matches only the entries for any noun (255) or
/// for none (254).
inline uint8_t responseNoun(uint8_t noun) {
  return noun == kAnyWord ? kNoWord : noun;
}

class EntryWalk {
 public:
  EntryWalk(const Game& game, uint16_t table) : game_(game), entry_(table) {}

  /// A verb of 0 ends the table; nothing after it is read.
  bool atEnd() const { return game_.peekByte(entry_) == 0; }
  void next() { entry_ = static_cast<uint16_t>(entry_ + 4); }

  uint16_t address() const { return entry_; }
  uint8_t verb() const { return game_.peekByte(entry_); }
  uint8_t noun() const { return game_.peekByte(static_cast<uint16_t>(entry_ + 1)); }
  /// Where the entry's conditions begin.
  uint16_t list() const { return game_.peekWord(static_cast<uint16_t>(entry_ + 2)); }

 private:
  const Game& game_;
  uint16_t entry_;
};

/// One condition or action: where its opcode lies, the opcode and how many
/// parameters follow it.
struct Step {
  uint16_t address;
  uint8_t opcode;
  uint8_t params;
};

/// An entry's conditions, then its actions.  The end byte is looked for
/// only where an opcode would begin, so a parameter may hold 255.
class StepWalk {
 public:
  StepWalk(const Game& game, uint16_t list) : game_(game), cursor_(list) {}

  /// The next condition; false at the end of the conditions, whose end
  /// byte is then stepped over.
  bool nextCondition(Step& step);
  /// The next action; false at the end of the actions.
  bool nextAction(Step& step);
  /// The current step's next parameter.
  uint8_t parameter();

  /// Where the walk stands: on an opcode, an end byte, or a parameter.
  uint16_t cursor() const { return cursor_; }

 private:
  bool begin(Step& step, bool conditions);

  const Game& game_;
  uint16_t cursor_;
  uint8_t unread_ = 0;  // parameters of the current step not yet read
};

}  // namespace dorvane::quill

#endif  // DORVANE_QUILL_CONDACT_H_
