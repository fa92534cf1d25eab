// SPDX-License-Identifier: GPL-3.0-or-later
// FNV-1a, 64 bits: a small hash that tells apart files and memory images
// that differ in any byte.  Not a defence against anyone who means harm.
#ifndef DORVANE_BASE_HASH_H_
#define DORVANE_BASE_HASH_H_

#include <cstddef>
#include <cstdint>

namespace dorvane::base {

uint64_t fnv1a64(const uint8_t* bytes, size_t count);

}  // namespace dorvane::base

#endif  // DORVANE_BASE_HASH_H_
