// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/state.h"

#include "quill/objects.h"

namespace dorvane::engine {

State newGameState(const quill::Game& game) {
  State state;
  // Objects beyond the count exist nowhere, whatever a table asks of them.
  state.objects.fill(quill::kNotCreated);
  state.objectCount = game.header.objectCount;
  for (int i = 0; i < state.objectCount; ++i)
    state.objects[static_cast<size_t>(i)] = quill::objectStart(game, i);
  for (int i = 0; i < state.objectCount; ++i)
    if (state.objects[static_cast<size_t>(i)] == quill::kCarried)
      ++state.flags[kCarriedCount];
  return state;
}

bool isPresent(const State& state, uint8_t object) {
  const uint8_t at = state.objects[object];
  return at == quill::kCarried || at == quill::kWorn || at == state.flags[kLocation];
}

bool cannotSee(const State& state) {
  return state.flags[kDark] != 0 && !isPresent(state, kLightSource);
}

}  // namespace dorvane::engine
