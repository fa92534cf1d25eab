/*
 * Runs the dorvane binary as a child whose three standard streams are bound to temporary files,
 * and turns its end into a RunResult. runDorvane() writes the input file first, spawn() starts the
 * child on the files, and waitWithLimit() polls until it ends or kills it. The output files are
 * read only after that wait, so nothing is still being written by the child. StreamFiles owns the
 * paths for the length of the run and removes the files afterwards, also when a step throws.
 */
#include "support/run_dorvane.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

const auto kTimeLimit = std::chrono::seconds(30);

// Files, not pipes: the child can write any amount without a reader.
struct StreamFiles {
  std::string in, out, err;
  ~StreamFiles() {
    std::error_code ignored;
    // The output files exist only once the child has opened them, and removing a missing file is
    // no error. The error_code keeps this destructor from throwing.
    for (const std::string* path : {&in, &out, &err})
      std::filesystem::remove(*path, ignored);
  }
};

class SpawnSettings {
 public:
  explicit SpawnSettings(const StreamFiles& files) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, 0, files.in.c_str(),
                                     O_RDONLY, 0);
    // tempPath() creates nothing, so the child's open has to create the file.
    posix_spawn_file_actions_addopen(&actions_, 1, files.out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions_, 2, files.err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child starts with default signal handling and nothing blocked,
    // whatever the test process has set up.
    posix_spawnattr_init(&attributes_);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    // The mask and the default set are ignored unless these flags name them.
    posix_spawnattr_setflags(&attributes_,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSettings() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

pid_t spawn(const std::vector<std::string>& args, const StreamFiles& files) {
  std::vector<std::string> words = {"dorvane"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of words, so words must stay unchanged and alive until
  // posix_spawn() returns.
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  SpawnSettings settings(files);
  pid_t pid;
  int error = posix_spawn(&pid, DORVANE_BINARY, settings.actions(),
                          settings.attributes(), argv.data(), environ);
  // posix_spawn() returns the error number itself and does not report through errno.
  if (error != 0)
    throw std::runtime_error(std::string("cannot run " DORVANE_BINARY ": ") +
                             std::strerror(error));
  return pid;
}

// Polls rather than blocks, so that a hanging child cannot hang the test.
// Returns the wait status, or nothing when the time limit passed.
bool waitWithLimit(pid_t pid, int& status) {
  auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  // The pause doubles from 100 microseconds (200, 400, up to 12800) and then stays at 20000, so a
  // short run is noticed quickly and a long one costs little polling.
  auto pause = std::chrono::microseconds(100);
  while (std::chrono::steady_clock::now() < deadline) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid)
      return true;
    if (done < 0 && errno != EINTR)
      throw std::runtime_error("waitpid failed");
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(20000));
  }
  // The blocking wait after the kill reaps the child, so no zombie is left, and fills status for
  // exitCodeOf(): a child ended by this SIGKILL gives 128 + 9 = 137.
  kill(pid, SIGKILL);
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return false;
}

int exitCodeOf(int status) {
  if (WIFSIGNALED(status))
    return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace

RunResult runDorvane(const std::vector<std::string>& args,
                     const std::string& input) {
  StreamFiles files{writeFile("stdin", {input.begin(), input.end()}),
                    tempPath("stdout"), tempPath("stderr")};
  int status = 0;
  bool finished = waitWithLimit(spawn(args, files), status);
  RunResult result{readFile(files.out), readFile(files.err),
                   exitCodeOf(status), !finished};
  if (result.timedOut)
    result.err += "\n[dorvane was killed: still running after 30 s]\n";
  return result;
}
