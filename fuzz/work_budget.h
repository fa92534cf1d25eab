// A bound on the work of one run.  A 48K database can ask for a listing of
// many gigabytes (long annotations, each full of long tokens), and a fuzzer
// that spends minutes on one such input finds nothing else.  The program's
// core is built with -finstrument-function-entry-bare, so every call of a
// function that inlining left in place counts against the budget.
#ifndef DORVANE_FUZZ_WORK_BUDGET_H_
#define DORVANE_FUZZ_WORK_BUDGET_H_

#include <cstdint>

/// Function entries enough for a listing of a few hundred kilobytes, some
/// 100 ms under the sanitizers.
const uint64_t kRunBudget = 1000000;

/// Gives the run that follows `calls` function entries.  When they are
/// spent the memory image is emptied, so the next read of emulated memory
/// stops the run as a read outside the image does.
void startWorkBudget(uint64_t calls);

/// Stops counting, so that what runs between two runs is never cut short.
void endWorkBudget();

#endif  // DORVANE_FUZZ_WORK_BUDGET_H_
