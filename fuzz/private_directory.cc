// SPDX-License-Identifier: GPL-3.0-or-later
#include "private_directory.h"
#include "support/layers.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace dorvane::support {

namespace {

// Gives the process one scratch directory, named by prefix and process id, on /dev/shm if there is
// one, else under TMPDIR or /tmp. Creating it first sweeps away directories whose process has
// gone; an exit handler removes it again, and emptying it between uses leaves the directory itself
// in place.
const char kPrefix[] = "dorvane-fuzz-";

// The one directory of this process, for atexit.
std::string* own = nullptr;

void removeOwn() {
  std::error_code ignored;
  std::filesystem::remove_all(*own, ignored);
}

void removeDirectoriesLeftBehind(const std::filesystem::path& base) {
  const std::string prefix = kPrefix;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0)
      continue;
    // "dorvane-fuzz-123" gives 123; a name without a number gives 0, which kill would take as the
    // caller's own process group.
    const pid_t pid = static_cast<pid_t>(atol(name.c_str() + prefix.size()));
    // Signal 0 only probes. ESRCH alone means no such process; EPERM means a live one of another
    // user, whose directory stays.
    if (pid > 0 && kill(pid, 0) != 0 && errno == ESRCH)
      std::filesystem::remove_all(entry.path(), error);
  }
}

}  // namespace

std::string makePrivateDirectory() {
  if (own != nullptr)
    abort();
  const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                     : getenv("TMPDIR")                        ? getenv("TMPDIR")
                                                               : "/tmp";
  removeDirectoriesLeftBehind(base);
  own = new std::string(std::filesystem::absolute(base).string() + "/" + kPrefix +
                        std::to_string(getpid()));
  std::error_code error;
  // The sweep spares a directory bearing this process's own id, left by an earlier holder of that
  // number.
  std::filesystem::remove_all(*own, error);
  if (!std::filesystem::create_directory(*own, error))
    abort();
  // Not run after abort(), hence the sweep at the next start.
  atexit(removeOwn);
  return *own;
}

void emptyDirectory(const std::string& directory) {
  DIR* dir = opendir(directory.c_str());
  if (!dir)
    abort();
  // Read whole before anything is removed, so that no entry is missed.
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..")
      names.push_back(name);
  }
  // Flag 0 unlinks no directories, so a subdirectory aborts.
  for (const std::string& name : names)
    if (unlinkat(dirfd(dir), name.c_str(), 0) != 0)
      abort();
  closedir(dir);
}

}  // namespace dorvane::support
