// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/program_path.h"

#include <sys/stat.h>
#include <unistd.h>

namespace dorvane::base {

std::string findOnPath(const std::string& name, const char* path) {
  if (path == nullptr)
    return "";
  const std::string dirs = path;
  size_t at = 0;
  // The `<=` gives a trailing colon its empty entry: for "/bin:" the second round starts at 5, the
  // string's size, and tries the current directory.
  while (at <= dirs.size()) {
    size_t end = dirs.find(':', at);
    if (end == std::string::npos)
      end = dirs.size();
    // An empty entry is the current directory, as for the shell.
    const std::string dir = end == at ? "." : dirs.substr(at, end - at);
    const std::string candidate = dir + "/" + name;
    struct stat status;
    // access() alone would also accept a directory that may be searched, hence the test for a
    // regular file.
    if (stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return candidate;
    at = end + 1;
  }
  return "";
}

}  // namespace dorvane::base
