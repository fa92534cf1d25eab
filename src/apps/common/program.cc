// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/common/program.h"

#include "base/stop.h"
#include "base/version.h"

namespace dorvane::apps {

std::string versionLine(const std::string& program) {
  return program + " (Dorvane) " DORVANE_VERSION "\n";
}

int runProgram(text::OutputFile& output, FILE* errors, const std::function<void()>& run) {
  try {
    run();
    return kExitSuccess;
  } catch (const base::RunStop& stop) {
    return text::endStoppedRun(stop, output.stream(), errors);
  }
}

}  // namespace dorvane::apps
