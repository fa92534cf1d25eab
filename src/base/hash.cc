// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/hash.h"

namespace dorvane::base {

uint64_t fnv1a64(const uint8_t* bytes, size_t count) {
  uint64_t hash = 0xcbf29ce484222325u;
  for (size_t i = 0; i < count; ++i) {
    // The byte goes in before the multiplication, which then spreads it upwards; empty input
    // returns the starting value.
    hash ^= bytes[i];
    hash *= 0x100000001b3u;
  }
  return hash;
}

}  // namespace dorvane::base
