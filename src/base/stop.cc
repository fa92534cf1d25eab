// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/stop.h"

#include <cstring>
#include <utility>

namespace dorvane::base {

void stopRun(int exitCode, std::string message) {
  throw RunStop{std::move(message), exitCode};
}

static std::string report(const std::string& path, const char* text) {
  if (path.empty())
    return std::string(text) + "\n";
  return path + ": " + text + "\n";
}

std::string systemErrorReport(const std::string& path, int err) {
  // The text is copied into the returned string at once, since a later strerror() call may
  // overwrite the buffer it points to.
  return report(path, strerror(err));
}

}  // namespace dorvane::base
