// SPDX-License-Identifier: GPL-3.0-or-later
// The 36 flags of a game in play.  The Quill's interpreter gives some a
// meaning of its own; the others are the game's.  The engine keeps them
// all, the -TR walk-through those its turns change.
#ifndef DORVANE_QUILL_FLAGS_H_
#define DORVANE_QUILL_FLAGS_H_

#include <cstdint>
#include <span>

namespace dorvane::quill {

const int kFlagCount = 36;

/// The flags whose meaning the interpreter knows.  Flags 2 to 10 also
/// count down by themselves (engine/state.h says when).
enum : uint8_t {
  kDark = 0,          // not 0: dark
  kCarriedCount = 1,  // objects carried, not worn
  kScore = 30,
  kTurnsLow = 31,   // the commands read so far, low byte
  kTurnsHigh = 32,  // and high byte
  kVerb = 33,       // the last command's words
  kNoun = 34,
  kLocation = 35,  // the player's location
};

/// A command was read: flags 31 and 32 count one more.
inline void countTurn(std::span<uint8_t, kFlagCount> flags) {
  if (++flags[kTurnsLow] == 0)
    ++flags[kTurnsHigh];
}

/// The commands counted in flags 31 and 32.
inline unsigned turnsOf(std::span<const uint8_t, kFlagCount> flags) {
  return flags[kTurnsLow] + 256u * flags[kTurnsHigh];
}

}  // namespace dorvane::quill

#endif  // DORVANE_QUILL_FLAGS_H_
