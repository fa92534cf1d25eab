// SPDX-License-Identifier: GPL-3.0-or-later
// What a game in play remembers: the 36 flags (quill/flags.h) and where
// each object is; and the changes to them that no table asks for.
#ifndef DORVANE_ENGINE_STATE_H_
#define DORVANE_ENGINE_STATE_H_

#include <array>
#include <cstdint>

#include "quill/flags.h"
#include "quill/game.h"
#include "quill/running_state.h"

namespace dorvane::engine {

/// Object 0 is the light in the dark.
const uint8_t kLightSource = 0;

struct State {
  std::array<uint8_t, quill::kFlagCount> flags{};
  std::array<uint8_t, 256> objects{};  // the location of each object
  uint8_t objectCount = 0;             // how many the game has

  bool operator==(const State&) const = default;
};

/// Flag `f`; a database that names a flag beyond 35 reads 0 there.
inline uint8_t flagOf(const State& state, uint8_t f) {
  return f < quill::kFlagCount ? state.flags[f] : 0;
}

/// Sets flag `f`; a flag beyond 35 keeps nothing.
inline void setFlag(State& state, uint8_t f, uint8_t value) {
  if (f < quill::kFlagCount)
    state.flags[f] = value;
}

/// The state of a new game: every flag 0, each object where the object
/// start table puts it.
State newGameState(const quill::Game& game);

/// The state a snapshot caught: its flags but the last, which the engine
/// keeps none of, and each object where the snapshot has it.
State snapshotState(const quill::Game& game, const quill::RunningState& caught);

/// Carried, worn, or at the player's location.
bool isPresent(const State& state, uint8_t object);

/// Dark, and the light source absent.
bool cannotSee(const State& state);

/// One less, stopping at 0: a count-down flag, or the objects carried.
inline void countDown(uint8_t& count) {
  if (count > 0)
    --count;
}

/// The flags that count down by themselves, each stopping at 0.  At a
/// description: flag 2, 3 too when dark, 4 too when the player cannot
/// see.  At a command: flags 5 to 8, 9 too when dark, 10 too when the
/// player cannot see.
void countDownOnDescription(State& state);
void countDownOnCommand(State& state);

}  // namespace dorvane::engine

#endif  // DORVANE_ENGINE_STATE_H_
