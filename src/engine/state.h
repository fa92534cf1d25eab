// SPDX-License-Identifier: GPL-3.0-or-later
// What a game in play remembers: the 36 flags and where each object is.
// The player's location is flag 35.
#ifndef DORVANE_ENGINE_STATE_H_
#define DORVANE_ENGINE_STATE_H_

#include <array>
#include <cstdint>

#include "quill/game.h"

namespace dorvane::engine {

/// The flags whose meaning the engine knows.
enum : uint8_t {
  kDark = 0,           // not 0: dark
  kCarriedCount = 1,   // objects carried, not worn
  kFirstCountdown = 2,  // 2 to 10 count down by themselves
  kScore = 30,
  kTurnsLow = 31,
  kTurnsHigh = 32,
  kVerb = 33,
  kNoun = 34,
  kLocation = 35,
};

const int kFlagCount = 36;

/// Object 0 is the light in the dark.
const uint8_t kLightSource = 0;

struct State {
  std::array<uint8_t, kFlagCount> flags{};
  std::array<uint8_t, 256> objects{};  // the location of each object
  uint8_t objectCount = 0;             // how many the game has

  bool operator==(const State&) const = default;
};

/// Flag `f`; a database that names a flag beyond 35 reads 0 there.
inline uint8_t flagOf(const State& state, uint8_t f) {
  return f < kFlagCount ? state.flags[f] : 0;
}

/// Sets flag `f`; a flag beyond 35 keeps nothing.
inline void setFlag(State& state, uint8_t f, uint8_t value) {
  if (f < kFlagCount)
    state.flags[f] = value;
}

/// The state of a new game: every flag 0, each object where the object
/// start table puts it.
State newGameState(const quill::Game& game);

/// Carried, worn, or at the player's location.
bool isPresent(const State& state, uint8_t object);

/// Dark, and the light source absent.
bool cannotSee(const State& state);

/// The turns counted in flags 31 and 32.
inline unsigned turnsOf(const State& state) {
  return state.flags[kTurnsLow] + 256u * state.flags[kTurnsHigh];
}

}  // namespace dorvane::engine

#endif  // DORVANE_ENGINE_STATE_H_
