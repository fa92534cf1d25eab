// SPDX-License-Identifier: GPL-3.0-or-later
// The connections: a pointer table with one word per location, each the
// address of that location's list of (word number, destination) pairs
// ended by 255.  The lists lie one after another, so a walk that steps
// over an end byte stands on the next location's first pair.
#ifndef DORVANE_QUILL_CONNECTIONS_H_
#define DORVANE_QUILL_CONNECTIONS_H_

#include <cstdint>
#include <optional>

#include "quill/game.h"

namespace dorvane::quill {

class ConnectionWalk {
 public:
  ConnectionWalk(const Game& game, uint16_t at) : game_(game), at_(at) {}

  /// The byte at the walk: 255 ends a list, anything else is a pair's word.
  uint8_t peek() const { return game_.peekByte(at_); }
  bool atEnd() const { return peek() == 255; }
  uint8_t word() const { return peek(); }
  uint8_t destination() const { return game_.peekByte(static_cast<uint16_t>(at_ + 1)); }
  /// On to the next pair.
  void next() { at_ = static_cast<uint16_t>(at_ + 2); }
  /// Over an end byte, to the next location's list.
  void nextList() { at_ = static_cast<uint16_t>(at_ + 1); }

  uint16_t address() const { return at_; }

 private:
  const Game& game_;
  uint16_t at_;
};

/// The address of location `location`'s list, from the pointer table.
inline uint16_t connectionsOf(const Game& game, uint8_t location) {
  return game.peekWord(
      static_cast<uint16_t>(game.header.connectionTable + 2 * location));
}

/// Where location `location`'s exit for the word `verb` leads: the first
/// pair of its list with that word, if any.
inline std::optional<uint8_t> exitFor(const Game& game, uint8_t location, uint8_t verb) {
  for (ConnectionWalk exit(game, connectionsOf(game, location)); !exit.atEnd();
       exit.next())
    if (exit.word() == verb)
      return exit.destination();
  return std::nullopt;
}

}  // namespace dorvane::quill

#endif  // DORVANE_QUILL_CONNECTIONS_H_
