// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/real_games.h"

#include <cstdlib>
#include <filesystem>

namespace dorvane::support {

namespace {

// The variable's value is returned as it stands, with no check that the directory exists; the
// built-in places are tried in order only when the variable is unset.
std::string directory() {
  namespace fs = std::filesystem;
  if (const char* chosen = getenv("DORVANE_REAL_GAMES"))
    return chosen;
  const fs::path source = DORVANE_SOURCE_DIR;
  for (const fs::path& candidate :
       {source / ".." / "shared" / "real-games",
        source / ".." / ".." / "shared" / "real-games"}) {
    // With an error code to fill, a candidate that cannot be examined counts as absent and the
    // next is tried, where the other overload would throw.
    std::error_code error;
    if (fs::is_directory(candidate, error))
      return candidate.lexically_normal().string();
  }
  return "";
}

}  // namespace

std::string realGame(const std::string& name) {
  const std::string dir = directory();
  // Going on with an empty directory would look for "/name" at the root of the file system.
  if (dir.empty())
    return "";
  const std::string path = dir + "/" + name;
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) ? path : "";
}

std::string missingRealGame(const std::string& name) {
  return name + " is not among the real games (../shared/real-games beside "
                "the checkout, or DORVANE_REAL_GAMES): they are kept out of the "
                "repository";
}

}  // namespace dorvane::support
