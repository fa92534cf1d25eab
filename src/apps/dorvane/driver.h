// SPDX-License-Identifier: GPL-3.0-or-later
// The program driver of dorvane: from the command line to the exit code.
//   main.cc     the standard streams made safe, then one run
//   options.cc  the command line; usage.cc  the usage text
//   faults.cc   what stops a run, in the lister's own words
//   driver.cc   the road of a run: output, snapshot, database, then by mode
//               the listing, the walk-through, the Inform 6 program or the
//               story
#ifndef DORVANE_APPS_DORVANE_DRIVER_H_
#define DORVANE_APPS_DORVANE_DRIVER_H_

#include <cstdio>

namespace dorvane::apps::lister {

/// Where a run reads and writes: the process's standard streams, or what a
/// test gives it.
struct RunStreams {
  FILE* input = stdin;   // the game's commands
  int output = 1;        // the listing or game, unless -O names a file
  FILE* errors = stderr;  // diagnostics, warnings, notes
};

/// The whole run; returns the exit code.  main() is a thin wrapper.  Keeps
/// no state: one process can run it many times, one after another.
int runDorvane(int argc, const char* const* argv, const RunStreams& streams = {});

}  // namespace dorvane::apps::lister

#endif  // DORVANE_APPS_DORVANE_DRIVER_H_
