// SPDX-License-Identifier: GPL-3.0-or-later
#include "quill/running_state.h"

#include <algorithm>

#include "quill/objects.h"

namespace dorvane::quill {

namespace {

StateVerdict judge(const Game& game, const RunningState& state) {
  const uint8_t locations = game.header.locationCount;
  const auto zero = [](uint8_t byte) { return byte == 0; };
  // Asked first, because in a game with locations a block of zeros would pass the range and count
  // checks below and be taken for a consistent one.
  if (std::all_of(state.flags.begin(), state.flags.end(), zero) &&
      std::all_of(state.objects.begin(), state.objects.end(), zero))
    return StateVerdict::Unwritten;
  int carried = 0;
  for (uint8_t at : state.objects) {
    // Locations count from 0: with 30 of them, 29 is the last that passes.
    if (at >= locations && at != kNotCreated && at != kWorn && at != kCarried)
      return StateVerdict::ObjectOutOfRange;
    carried += at == kCarried;
  }
  if (state.location() >= locations)
    return StateVerdict::LocationOutOfRange;
  if (state.flags[kCarriedCount] != carried)
    return StateVerdict::CarriedMiscounted;
  // One object away from its start settles the verdict, whatever the turn count and the words say.
  for (size_t i = 0; i < state.objects.size(); ++i)
    if (state.objects[i] != objectStart(game, static_cast<int>(i)))
      return StateVerdict::InPlay;
  // A count of 1 with both word flags at 0 is still the start; the same count with a verb of 255
  // is play.
  const bool noWords = state.flags[kVerb] == 0 && state.flags[kNoun] == 0;
  return state.turns() == 0 || noWords ? StateVerdict::AtStart : StateVerdict::InPlay;
}

}  // namespace

StateReading readRunningState(const Game& game) {
  StateReading reading;
  // Where the early layout keeps its state was never measured.
  if (!game.stateBlock || game.layout == Layout::Early)
    return reading;
  const formats::StateBlock& block = *game.stateBlock;
  std::copy_n(block.begin(), kStateFlagCount, reading.state.flags.begin());
  // The object bytes follow the flags directly: ten objects take bytes 37 to 46 of the block.
  reading.state.objects.assign(block.begin() + kStateFlagCount,
                               block.begin() + kStateFlagCount + game.header.objectCount);
  reading.verdict = judge(game, reading.state);
  return reading;
}

}  // namespace dorvane::quill
