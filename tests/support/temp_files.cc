// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/temp_files.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace dorvane::support {

namespace fs = std::filesystem;

namespace {

fs::path tempRoot() {
  for (const char* variable : {"TEST_TMPDIR", "TMPDIR"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0')
      return value;
  }
  return "/tmp";
}

// One directory per process, so that parallel test processes never share a
// name, removed at exit so that runs leave nothing behind.
class ProcessDirectory {
 public:
  ProcessDirectory()
      : path_(tempRoot() / ("dorvane-test-" + std::to_string(getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ProcessDirectory() {
    // A forked child that fails to exec leaves with _exit and never gets
    // here; only the process that made the directory removes it.
    if (owner_ == getpid()) {
      std::error_code ignored;
      fs::remove_all(path_, ignored);
    }
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  pid_t owner_ = getpid();
};

const fs::path& processDirectory() {
  static const ProcessDirectory directory;
  return directory.path();
}

}  // namespace

std::string tempPath(const std::string& name) {
  static unsigned counter = 0;
  std::string file = std::to_string(++counter);
  if (!name.empty())
    file += "-" + fs::path(name).filename().string();
  return (processDirectory() / file).string();
}

std::string writeFile(const std::string& name,
                      const std::vector<uint8_t>& bytes) {
  std::string path = tempPath(name);
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  if (!file.flush())
    throw std::runtime_error("cannot write " + path);
  return path;
}

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file)
    throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace dorvane::support
