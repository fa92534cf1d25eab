// SPDX-License-Identifier: GPL-3.0-or-later
// A bound on the work of one run.  A 48K database can ask for a listing of
// many gigabytes (long annotations, each full of long tokens), or for hours
// of rendering codes that print nothing, or loop for ever without asking
// for input, and a fuzzer that spends minutes on one such input finds
// nothing else.  The program's core is built with
// -finstrument-function-entry-bare, so every call of a function that
// inlining left in place counts against the budget.
//
// A run that spends its budget is a finding, as a crash is: the program
// bounds every such amplification itself, or ought to.  The run is stopped
// where the budget ran out (below), and ends with the finding, so that the
// fuzzer keeps the input and the campaign reports it.
#ifndef DORVANE_FUZZ_WORK_BUDGET_H_
#define DORVANE_FUZZ_WORK_BUDGET_H_

#include <cstdint>

#include "base/memory.h"

/// Some 4 s under the sanitizers, below the fuzzer's time limit, and a
/// listing of 15 to 100 MB by the mode: a hundred times what a real game
/// was seen to need (1.4 million, to list a later database in the early
/// layout, 920 KB), and five hundred times what a game played or exported
/// from the fuzz corpora did.  The program's own bounds on what one run
/// writes must keep every input within it.
const uint64_t kRunBudget = 150000000;

/// Gives the run that follows `calls` function entries (or as many as
/// DORVANE_FUZZ_BUDGET says).  When they are spent `memory`, the game's
/// image, is emptied, so the next read of emulated memory stops the run as
/// a read outside the image does.
void startWorkBudget(uint64_t calls, dorvane::base::MemoryImage& memory);

/// Stops counting, so that what runs between two runs is never cut short;
/// aborts with a finding when the budget was spent.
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
