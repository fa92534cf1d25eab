// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/text_budget.h"

#include "base/memory.h"

namespace dorvane::text {

std::string describe(const TextTooLong& fault) {
  if (fault.wholeRun)
    return "the texts expand to more than " + std::to_string(kMaxRunTextLength) +
           " characters and controls in all, more than any game holds";
  return "the text at " + base::hexAddress(fault.address) + " expands to more than " +
         std::to_string(kMaxTextLength) +
         " characters and controls, more than any game holds";
}

void chargeRun(TextBudget& budget, uint16_t address, uint32_t units) {
  // Compared before subtracting, because left is unsigned and would wrap round to a huge
  // allowance. Units equal to left still pass and leave 0; a refused charge leaves the budget as
  // it was.
  if (budget.left < units)
    throw TextTooLong{address, true};
  budget.left -= units;
}

}  // namespace dorvane::text
