// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of a program: its name, its exit codes, its version line, and
// the run that ends in an exit code however it ends.
#ifndef DORVANE_APPS_COMMON_PROGRAM_H_
#define DORVANE_APPS_COMMON_PROGRAM_H_

#include <cstdio>
#include <functional>
#include <string>

#include "text/output_file.h"

namespace dorvane::apps {

/// The programs' names, as each calls itself unless argv[0] says otherwise.
inline constexpr char kLister[] = "dorvane";
inline constexpr char kPlayer[] = "dorvane-play";
inline constexpr char kExporter[] = "dorvane-export";

/// A run that did its work, and one that failed.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;

/// The name a program was called by: the last part of argv[0], or
/// `name` when there is none.
std::string calledAs(int argc, const char* const* argv, const char* name);

/// "dorvane-play (Dorvane) 0.7.0\n", from the version of the build.
std::string versionLine(const std::string& program);

/// Runs `run`, the whole of a program's run, and returns its exit code:
/// success when it returns; when it stops (base::stopRun), what was
/// written to `output` is flushed, the stop's message goes to `errors`,
/// and the stop's code is returned (text::endStoppedRun).  With a
/// `speaker`, each message begins with its name, as a Unix program's do
/// (spokenBy); dorvane's keep the words its users know.
int runProgram(text::OutputFile& output, FILE* errors, const std::function<void()>& run,
               const std::string& speaker = "");

/// `message` after "SPEAKER: ", unless it is empty or names the speaker
/// already ("SPEAKER: ...", "SPEAKER map: ..."): the layers below the
/// programs name none, and a program's own messages name it themselves.
/// A message of several lines is one message.
std::string spokenBy(const std::string& speaker, const std::string& message);

}  // namespace dorvane::apps

#endif  // DORVANE_APPS_COMMON_PROGRAM_H_
