// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/conditions.h"

#include "quill/objects.h"

namespace dorvane::engine {

// Only EQ, GT and LT read p[1]. The session is not const because CHANCE advances its generator;
// the other conditions leave it unchanged.
bool conditionHolds(Session& s, quill::Condition condition, const uint8_t p[2]) {
  const State& state = s.state;
  const uint8_t here = state.flags[quill::kLocation];
  switch (condition) {
    case quill::Condition::At: return here == p[0];
    case quill::Condition::NotAt: return here != p[0];
    case quill::Condition::AtGt: return here > p[0];
    case quill::Condition::AtLt: return here < p[0];
    case quill::Condition::Present: return isPresent(state, p[0]);
    case quill::Condition::Absent: return !isPresent(state, p[0]);
    // WORN and CARRIED each match one exact location, so a worn object fails CARRIED and a carried
    // one fails WORN.
    case quill::Condition::Worn: return state.objects[p[0]] == quill::kWorn;
    case quill::Condition::NotWorn: return state.objects[p[0]] != quill::kWorn;
    case quill::Condition::Carried: return state.objects[p[0]] == quill::kCarried;
    case quill::Condition::NotCarried: return state.objects[p[0]] != quill::kCarried;
    // The remainder plus 1 is compared with the percentage: a draw of 129 gives 30, which passes
    // CHANCE 30 but fails CHANCE 29.
    case quill::Condition::Chance: return s.random.next() % 100 + 1 <= p[0];
    case quill::Condition::Zero: return flagOf(state, p[0]) == 0;
    case quill::Condition::NotZero: return flagOf(state, p[0]) != 0;
    case quill::Condition::Eq: return flagOf(state, p[0]) == p[1];
    case quill::Condition::Gt: return flagOf(state, p[0]) > p[1];
    case quill::Condition::Lt: return flagOf(state, p[0]) < p[1];
    // An unnamed condition counts as holding, so it does not block its entry.
    case quill::Condition::Unnamed: break;
  }
  return true;
}

}  // namespace dorvane::engine
