// SPDX-License-Identifier: GPL-3.0-or-later
#include "work_budget.h"

#include <cstdio>
#include <cstdlib>

namespace {

uint64_t callsGiven = 0;
uint64_t callsLeft = 0;
bool spent = false;
dorvane::base::MemoryImage* memoryToEmpty = nullptr;

// DORVANE_FUZZ_BUDGET gives every run that many instead: scripts/fuzz
// checks with a small one that each target reports a spent budget.
uint64_t budgetFor(uint64_t calls) {
  static const char* const forced = getenv("DORVANE_FUZZ_BUDGET");
  return forced ? strtoull(forced, nullptr, 10) : calls;
}

}  // namespace

void startWorkBudget(uint64_t calls, dorvane::base::MemoryImage& memory) {
  memoryToEmpty = &memory;
  callsGiven = budgetFor(calls);
  callsLeft = callsGiven;
  spent = false;
}

void endWorkBudget() {
  callsLeft = 0;
  memoryToEmpty = nullptr;
  if (spent) {
    // As the targets' other findings are told, on the fuzzer's own
    // standard error; libFuzzer keeps the input as a crash.
    fprintf(stderr,
            "==== the run spent its work budget of %llu function entries: the input "
            "asks for work without end or far beyond its size\n",
            static_cast<unsigned long long>(callsGiven));
    abort();
  }
}

// Called on entry to every function of the core that is left after
// inlining.  Emptying the image hands the stop to the program's own path
// for a bad read, which any read may already take, so no new way out of
// any function is made.
extern "C" __attribute__((no_instrument_function)) void
__cyg_profile_func_enter_bare() {
  if (callsLeft == 0 || --callsLeft != 0)
    return;
  spent = true;
  memoryToEmpty->length = 0;
}
