// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/memory.h"

namespace dorvane::base {

void refuseAddress(uint16_t address) {
  throw InvalidAddress{address};
}

}  // namespace dorvane::base
