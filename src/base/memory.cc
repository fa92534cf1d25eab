// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/memory.h"

#include <cstdio>

namespace dorvane::base {

void refuseAddress(uint16_t address) {
  throw InvalidAddress{address};
}

std::string hexAddress(uint16_t address) {
  // Sixteen bits never need more than four digits: 0x1f becomes "0x001f", seven bytes with the
  // closing zero.
  char text[8];
  snprintf(text, sizeof text, "0x%04x", address);
  return text;
}

}  // namespace dorvane::base
