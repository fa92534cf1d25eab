// SPDX-License-Identifier: GPL-3.0-or-later
// The state a running game keeps in memory, as a snapshot caught it: 37
// flags (0 to 36; flags.h names those the interpreter knows), then one byte
// for each object, its location or 252 to 254 (objects.h).  The machine's
// traits say where (formats/machine.h); loading keeps the bytes of a
// snapshot, never of a tape or a disk, and nothing was measured for the
// Spectrum's early layout.
//
// Judged against the database, a block is
//   consistent: not all zeros (a block the game never wrote, as in a file
//     built from the game's binary before it ran); every object's byte a
//     location of the game or 252 to 254; flag 35 a location; and flag 1
//     the number of objects at 254, as every carrying action keeps it;
//   still the start: every object where the start table puts it, and no
//     command taken: none counted (flags 31 and 32 both 0), or none whose
//     words were kept (flags 33 and 34 both 0: the games seen number
//     their words from 1, and a verb without a noun keeps 255 there).  The
//     count alone does not tell: a Commodore 64 game saved at its first
//     prompt has counted one already.  The other flags may differ, and the
//     player stand elsewhere: the process table may set them, and move
//     him, before that prompt.
// A game carries on only from a consistent block past the start.
#ifndef DORVANE_QUILL_RUNNING_STATE_H_
#define DORVANE_QUILL_RUNNING_STATE_H_

#include <array>
#include <cstdint>
#include <vector>

#include "quill/flags.h"
#include "quill/game.h"

namespace dorvane::quill {

/// The block's flags: one more than the engine keeps.
const int kStateFlagCount = 37;

struct RunningState {
  std::array<uint8_t, kStateFlagCount> flags{};
  std::vector<uint8_t> objects;  // one for each object of the database

  uint8_t location() const { return flags[kLocation]; }
  unsigned turns() const { return flags[kTurnsLow] + 256u * flags[kTurnsHigh]; }
};

/// What the block is, in the order the judgement asks.
enum class StateVerdict : uint8_t {
  None,                // no block: a tape, a disk, the Spectrum's early layout
  Unwritten,           // all zeros
  ObjectOutOfRange,    // an object's byte neither a location nor 252 to 254
  LocationOutOfRange,  // flag 35 no location
  CarriedMiscounted,   // flag 1 not the number of objects at 254
  AtStart,             // consistent, and still the game's start
  InPlay,              // consistent, and past the start
};

struct StateReading {
  StateVerdict verdict = StateVerdict::None;
  RunningState state;  // the block's bytes, whatever the verdict; None: none

  bool consistent() const {
    return verdict == StateVerdict::AtStart || verdict == StateVerdict::InPlay;
  }
};

/// The game's state block, read and judged against its database.  Throws
/// InvalidAddress when the object start table leads outside the image.
StateReading readRunningState(const Game& game);

}  // namespace dorvane::quill

#endif  // DORVANE_QUILL_RUNNING_STATE_H_
