// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/conditions.h"

#include "quill/objects.h"

// Answers one condition from the flags and object locations; only Chance changes anything, by
// drawing from the generator. The player's location is itself a flag, which the four At tests
// compare with the first parameter, and only Eq, Gt and Lt use the second.
bool conditionHolds(Session& s, Condition condition, const uint8_t p[2]) {
  const State& state = s.state;
  const uint8_t here = state.flags[kLocation];
  switch (condition) {
    case Condition::At: return here == p[0];
    case Condition::NotAt: return here != p[0];
    case Condition::AtGt: return here > p[0];
    case Condition::AtLt: return here < p[0];
    case Condition::Present: return isPresent(state, p[0]);
    case Condition::Absent: return !isPresent(state, p[0]);
    case Condition::Worn: return state.objects[p[0]] == kWorn;
    case Condition::NotWorn: return state.objects[p[0]] != kWorn;
    case Condition::Carried: return state.objects[p[0]] == kCarried;
    case Condition::NotCarried: return state.objects[p[0]] != kCarried;
    // The draw is brought to 1 to 100: with 30, remainders 0 to 29 hold, and with 0 none does.
    case Condition::Chance: return s.random.next() % 100 + 1 <= p[0];
    case Condition::Zero: return flagOf(state, p[0]) == 0;
    case Condition::NotZero: return flagOf(state, p[0]) != 0;
    case Condition::Eq: return flagOf(state, p[0]) == p[1];
    case Condition::Gt: return flagOf(state, p[0]) > p[1];
    case Condition::Lt: return flagOf(state, p[0]) < p[1];
    // Leads to true, so it never holds an entry back.
    case Condition::Unnamed: break;
  }
  return true;
}
