// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers as the files of these machines store them: least significant
// byte first.
#ifndef DORVANE_BASE_BYTES_H_
#define DORVANE_BASE_BYTES_H_

#include <cstdint>

namespace dorvane::base {

/// The `count` bytes (1 to 4) at `at` as one number; the caller has
/// checked that they lie inside its buffer.
inline uint32_t littleEndian(const uint8_t* at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = value << 8 | at[i];
  return value;
}

}  // namespace dorvane::base

#endif  // DORVANE_BASE_BYTES_H_
