// SPDX-License-Identifier: GPL-3.0-or-later
// How a run ends early.  Code that a test calls in-process never exits: it
// throws RunStop, which carries the text for standard error and the exit
// code; each program's main writes the one and returns the other, after
// flushing what was already written.
#ifndef DORVANE_BASE_STOP_H_
#define DORVANE_BASE_STOP_H_

#include <string>

namespace dorvane::base {

struct RunStop {
  std::string message;  // written to standard error as it is
  int exitCode;
};

[[noreturn]] void stopRun(int exitCode, std::string message = {});

/// "path: text\n" for the error `err`; only "text\n" when the path is empty.
std::string systemErrorReport(const std::string& path, int err);

}  // namespace dorvane::base

#endif  // DORVANE_BASE_STOP_H_
