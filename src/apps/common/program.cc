// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/common/program.h"

#include <cstring>

#include "base/stop.h"
#include "base/version.h"

namespace dorvane::apps {

// Frames a run that may end by an exception, so that it always hands back an exit code for either
// outcome it knows. runProgram calls the callback and catches base::RunStop alone; other
// exceptions pass through. The stop's message and any notice of lost output go through spokenBy,
// so both carry the speaker's name once.
std::string calledAs(int argc, const char* const* argv, const char* name) {
  if (argc < 1 || argv[0] == nullptr)
    return name;
  const char* slash = strrchr(argv[0], '/');
  return slash != nullptr ? slash + 1 : argv[0];
}

std::string versionLine(const std::string& program) {
  return program + " (Dorvane) " DORVANE_VERSION "\n";
}

int runProgram(text::OutputFile& output, FILE* errors, const std::function<void()>& run,
               const std::string& speaker) {
  try {
    run();
    return kExitSuccess;
  } catch (const base::RunStop& stop) {
    return text::endStoppedRun(
        {spokenBy(speaker, stop.message), stop.exitCode}, output.stream(), errors,
        [&](const std::string& lost) { return spokenBy(speaker, lost); });
  }
}

std::string spokenBy(const std::string& speaker, const std::string& message) {
  const size_t after = speaker.size();
  // The character after the name decides: for speaker "dorvane", the message "dorvane-play: x" has
  // '-' at index 7 and so does not count as named.
  const bool named = message.starts_with(speaker) && message.size() > after &&
                     (message[after] == ':' || message[after] == ' ');
  if (speaker.empty() || message.empty() || named)
    return message;
  return speaker + ": " + message;
}

}  // namespace dorvane::apps
