// SPDX-License-Identifier: GPL-3.0-or-later
#include "work_budget.h"

namespace {

uint64_t callsLeft = 0;
dorvane::base::MemoryImage* memoryToEmpty = nullptr;

}  // namespace

void startWorkBudget(uint64_t calls, dorvane::base::MemoryImage& memory) {
  memoryToEmpty = &memory;
  callsLeft = calls;
}

void endWorkBudget() {
  callsLeft = 0;
  memoryToEmpty = nullptr;
}

// Called on entry to every function of the core that is left after
// inlining.  Emptying the image hands the stop to the program's own path
// for a bad read, which any read may already take, so no new way out of
// any function is made.
extern "C" __attribute__((no_instrument_function)) void
__cyg_profile_func_enter_bare() {
  if (callsLeft == 0 || --callsLeft != 0)
    return;
  memoryToEmpty->length = 0;
}
