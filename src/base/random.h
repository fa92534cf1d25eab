// SPDX-License-Identifier: GPL-3.0-or-later
// The pseudo-random generator of the games: a 32-bit linear congruential
// state, each draw yielding 15 bits.  Seeded, it repeats exactly.
#ifndef DORVANE_BASE_RANDOM_H_
#define DORVANE_BASE_RANDOM_H_

#include <cstdint>

namespace dorvane::base {

struct Random {
  uint32_t state = 1;

  /// 0 to 32767.
  int next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 32767);
  }
};

}  // namespace dorvane::base

#endif  // DORVANE_BASE_RANDOM_H_
