// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/state.h"

#include <algorithm>

#include "quill/objects.h"

namespace dorvane::engine {

State newGameState(const quill::Game& game) {
  State state;
  // Objects beyond the count exist nowhere, whatever a table asks of them.
  state.objects.fill(quill::kNotCreated);
  state.objectCount = game.header.objectCount;
  for (int i = 0; i < state.objectCount; ++i)
    state.objects[static_cast<size_t>(i)] = quill::objectStart(game, i);
  // Flags start at 0, so this counts the objects the player begins with. Worn ones are left out:
  // two carried and one worn give 2.
  for (int i = 0; i < state.objectCount; ++i)
    if (state.objects[static_cast<size_t>(i)] == quill::kCarried)
      ++state.flags[quill::kCarriedCount];
  return state;
}

// The carried count comes with the copied flags and is not worked out again, unlike in
// newGameState.
State snapshotState(const quill::Game& game, const quill::RunningState& caught) {
  State state;
  state.objects.fill(quill::kNotCreated);
  state.objectCount = game.header.objectCount;
  std::copy_n(caught.flags.begin(), quill::kFlagCount, state.flags.begin());
  std::copy(caught.objects.begin(), caught.objects.end(), state.objects.begin());
  return state;
}

bool isPresent(const State& state, uint8_t object) {
  const uint8_t at = state.objects[object];
  return at == quill::kCarried || at == quill::kWorn ||
         at == state.flags[quill::kLocation];
}

bool cannotSee(const State& state) {
  // Darkness alone is not enough: a light source carried, worn or lying at the player's location
  // lets the player see.
  return state.flags[quill::kDark] != 0 && !isPresent(state, kLightSource);
}

void countDownOnDescription(State& state) {
  uint8_t* f = state.flags.data();
  countDown(f[2]);
  // The tests nest, since not seeing implies darkness. In the dark without a light, flags 2, 3 and
  // 4 at 5, 1 and 0 become 4, 0 and 0.
  if (f[quill::kDark] != 0)
    countDown(f[3]);
  if (cannotSee(state))
    countDown(f[4]);
}

// answerCommand calls this after readCommand returns Next, so meta commands cost no time and #undo
// brings the old counts back.
void countDownOnCommand(State& state) {
  uint8_t* f = state.flags.data();
  for (int i = 5; i <= 8; ++i)
    countDown(f[i]);
  if (f[quill::kDark] != 0)
    countDown(f[9]);
  if (cannotSee(state))
    countDown(f[10]);
}

}  // namespace dorvane::engine
