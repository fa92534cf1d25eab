// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/state.h"

#include "quill/objects.h"

// Builds the opening state of a game and answers whether an object is within the player's reach
// and whether darkness hides the scene; cannotSee rests on isPresent, and both take their answer
// from the flags and object locations.
State newGameState(const Game& game) {
  State state;
  // Objects beyond the count exist nowhere, whatever a table asks of them.
  state.objects.fill(kNotCreated);
  state.objectCount = game.header.objectCount;
  for (int i = 0; i < state.objectCount; ++i)
    state.objects[static_cast<size_t>(i)] = objectStart(game, i);
  // Worn objects stay out of this count.
  for (int i = 0; i < state.objectCount; ++i)
    if (state.objects[static_cast<size_t>(i)] == kCarried)
      ++state.flags[kCarriedCount];
  return state;
}

bool isPresent(const State& state, uint8_t object) {
  const uint8_t at = state.objects[object];
  return at == kCarried || at == kWorn || at == state.flags[kLocation];
}

bool cannotSee(const State& state) {
  return state.flags[kDark] != 0 && !isPresent(state, kLightSource);
}
