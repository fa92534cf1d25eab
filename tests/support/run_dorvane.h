// Runs the real dorvane binary as a child process, as a user would.
#ifndef DORVANE_TESTS_SUPPORT_RUN_DORVANE_H_
#define DORVANE_TESTS_SUPPORT_RUN_DORVANE_H_

#include <string>
#include <vector>

#include "support/temp_files.h"

struct RunResult {
  std::string out;
  std::string err;
  int exitCode;           // 128 + the signal when a signal ended it
  bool timedOut = false;  // killed because it did not end in time
};

/// Runs dorvane with argv[0] "dorvane" and `args` after it, standard input
/// read from a file holding `input`, and both output streams captured
/// whole.  A run that lasts longer than 30 seconds is killed; `err` then
/// ends with a note saying so.
RunResult runDorvane(const std::vector<std::string>& args,
                     const std::string& input = "");

#endif  // DORVANE_TESTS_SUPPORT_RUN_DORVANE_H_
