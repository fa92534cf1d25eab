// SPDX-License-Identifier: GPL-3.0-or-later
#include "quill/texts.h"

namespace dorvane::quill {

uint16_t systemMessageAddress(const Game& game, uint8_t n) {
  if (game.layoutTraits().indexedSystemMessages)
    return textAddress(game, game.header.systemMessageTable, n);
  TextWalk walk(game, game.header.systemMessageTable);
  uint8_t code;
  // Each end code passed is one message: for n = 2 the walk stops behind the second, on the first
  // byte of message 2. For n = 0 nothing is read.
  for (int passed = 0; passed < n;)
    if (!walk.next(code))
      ++passed;
  return walk.cursor();
}

TokenTable::TokenTable(const Game& game)
    : game_(game), walk_(game.header.tokenTable) {
  starts_[0] = game.header.tokenTable;
}

uint16_t TokenTable::entryFor(uint8_t code) {
  // Code 165 gives entry 1 and code 255 entry 91, the last slot of starts_.
  const int k = code - (kFirstToken - 1);
  while (known_ <= k) {
    const uint8_t b = game_.peekByte(walk_);
    ++walk_;
    if (b & 128)
      starts_[known_++] = walk_;
  }
  return starts_[k];
}

}  // namespace dorvane::quill
