// SPDX-License-Identifier: GPL-3.0-or-later
// A bound on the work of one run.  A 48K database can ask for a listing of
// many gigabytes (long annotations, each full of long tokens), or for hours
// of rendering codes that print nothing, and a fuzzer that spends minutes on
// one such input finds nothing else.  The program's core is built with
// -finstrument-function-entry-bare, so every call of a function that
// inlining left in place counts against the budget.
#ifndef DORVANE_FUZZ_WORK_BUDGET_H_
#define DORVANE_FUZZ_WORK_BUDGET_H_

#include <cstdint>

#include "base/memory.h"

/// Function entries enough for a listing of a few hundred kilobytes, some
/// 100 ms under the sanitizers.
const uint64_t kRunBudget = 1000000;

/// Gives the run that follows `calls` function entries.  When they are
/// spent `memory`, the game's image, is emptied, so the next read of
/// emulated memory stops the run as a read outside the image does.
void startWorkBudget(uint64_t calls, dorvane::base::MemoryImage& memory);

/// Stops counting, so that what runs between two runs is never cut short.
void endWorkBudget();

/// The budget for as long as the scope lasts, which must end before the
/// memory's: the count stops however the run ends.
struct WorkBudgetScope {
  WorkBudgetScope(uint64_t calls, dorvane::base::MemoryImage& memory) {
    startWorkBudget(calls, memory);
  }
  ~WorkBudgetScope() { endWorkBudget(); }
  WorkBudgetScope(const WorkBudgetScope&) = delete;
  WorkBudgetScope& operator=(const WorkBudgetScope&) = delete;
};

#endif  // DORVANE_FUZZ_WORK_BUDGET_H_
