// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <thread>

// Starts a program with posix_spawn, its standard streams wired to temporary files, a caller's
// file or descriptor, or a pseudo-terminal, and collects its output and exit status. Child's
// constructor spawns at once; wait() or exitCodeIfEnded() then polls with waitpid, and pid_,
// status_ and ended_ record whether the process has been reaped. Captured output goes through
// files, so a child never stalls on a full pipe while the test is not reading. Terminal and
// HeldFifo give a test a live input to feed while the child runs.
extern char** environ;

namespace dorvane::support {

namespace {

// Folds a waitpid status into one number as a shell does: death by SIGKILL, signal 9, gives 137,
// while a normal exit(3) gives 3.
int exitCodeOf(int status) {
  if (WIFSIGNALED(status))
    return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace

Child::Child(const ChildSetup& setup)
    : timeLimit_(setup.timeLimit),
      captureOut_(setup.outputPath.empty() && setup.outputFd < 0) {
  const bool terminalIn = !setup.terminal.empty() && setup.inputFromTerminal;
  const bool terminalErr = !setup.terminal.empty() && setup.errorsToTerminal;
  if (setup.inputPath.empty() && !terminalIn)
    inPath_ = writeFile("stdin", {setup.input.begin(), setup.input.end()});
  // A path from the setup stays the caller's: the destructor removes the output file only when
  // captureOut_ is set.
  outPath_ = captureOut_ ? tempPath("stdout") : setup.outputPath;
  if (!terminalErr)
    errPath_ = tempPath("stderr");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string& in = terminalIn                 ? setup.terminal
                          : !setup.inputPath.empty() ? setup.inputPath
                                                     : inPath_;
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(),
                                   terminalIn ? O_RDWR : O_RDONLY, 0);
  // A caller's output path is opened without O_CREAT or O_TRUNC, so it must already exist; this
  // also lets it name a terminal or FIFO.
  if (setup.outputFd >= 0)
    posix_spawn_file_actions_adddup2(&actions, setup.outputFd, 1);
  else
    posix_spawn_file_actions_addopen(
        &actions, 1, outPath_.c_str(),
        captureOut_ ? O_WRONLY | O_CREAT | O_TRUNC : O_WRONLY, 0644);
  posix_spawn_file_actions_addopen(
      &actions, 2, terminalErr ? setup.terminal.c_str() : errPath_.c_str(),
      terminalErr ? O_RDWR : O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order they were added, so these closes must come last, or the opens
  // above would fill the descriptors again.
  for (int fd : setup.closed)
    posix_spawn_file_actions_addclose(&actions, fd);
  // Default signal handling and nothing blocked, whatever the test
  // process has set up; a terminal's child leads a session of its own, so
  // that the terminal becomes its controlling terminal.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  // The new session is made before the file actions run, so the terminal is opened by a session
  // leader.
  if (!setup.terminal.empty())
    flags |= POSIX_SPAWN_SETSID;
  posix_spawnattr_setflags(&attributes, flags);

  std::vector<std::string> words = {setup.argv0};
  words.insert(words.end(), setup.args.begin(), setup.args.end());
  std::vector<char*> argv;
  // Pointers are taken only once `words` is complete, because growing the vector could move its
  // strings. The same holds for `variables` and `envp` below.
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables;
  // The inherited LC_ALL is dropped so that the setup's locale does not compete with a second
  // entry of that name.
  for (char** v = environ; *v != nullptr; ++v)
    if (strncmp(*v, "LC_ALL=", 7) != 0)
      variables.emplace_back(*v);
  variables.push_back("LC_ALL=" + setup.locale);
  variables.insert(variables.end(), setup.environment.begin(), setup.environment.end());
  std::vector<char*> envp;
  for (std::string& v : variables)
    envp.push_back(v.data());
  envp.push_back(nullptr);
  const int error = posix_spawn(&pid_, setup.program.c_str(), &actions, &attributes,
                                argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (error != 0)
    throw std::runtime_error("cannot run " + setup.program + ": " +
                             std::strerror(error));
}

Child::~Child() {
  // A reaped child is left alone, since the system may have given its pid to another process.
  if (!ended_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
  }
  std::error_code ignored;
  for (const std::string* path : {&inPath_, &errPath_})
    if (!path->empty())
      std::filesystem::remove(*path, ignored);
  if (captureOut_)
    std::filesystem::remove(outPath_, ignored);
}

// The first successful waitpid reaps the child and its status is kept, because a second waitpid on
// that pid would fail. Later calls answer from status_.
int Child::exitCodeIfEnded() {
  if (!ended_) {
    if (waitpid(pid_, &status_, WNOHANG) != pid_)
      return -1;
    ended_ = true;
  }
  return exitCodeOf(status_);
}

RunResult Child::wait() {
  // Polls rather than blocks, so that a hanging child cannot hang the test.
  const bool finished = eventually([this] { return exitCodeIfEnded() != -1; },
                                   timeLimit_);
  if (!finished) {
    // SIGKILL cannot be caught or ignored, so this blocking wait is short; the exit code then
    // becomes 137, unless the child ended by itself just before.
    kill(pid_, SIGKILL);
    while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    ended_ = true;
  }
  RunResult result{captureOut_ ? readFile(outPath_) : "",
                   errPath_.empty() ? "" : readFile(errPath_),
                   exitCodeOf(status_), !finished};
  if (result.timedOut)
    result.err += "\n[killed: still running after the time limit]\n";
  return result;
}

// Empty when standard error goes to the terminal, or when the file does not exist.
std::string Child::errSoFar() const {
  std::error_code ignored;
  return !errPath_.empty() && std::filesystem::exists(errPath_, ignored)
             ? readFile(errPath_)
             : "";
}

RunResult runChild(const ChildSetup& setup) {
  Child child(setup);
  return child.wait();
}

RunResult runDorvane(const std::vector<std::string>& args,
                     const std::string& input) {
  ChildSetup setup;
  setup.args = args;
  setup.input = input;
  return runChild(setup);
}

RunResult runDorvanePlay(const std::vector<std::string>& args, const std::string& input) {
  return runChild({.args = args,
                   .program = DORVANE_PLAY_BINARY,
                   .argv0 = "dorvane-play",
                   .input = input});
}

Terminal::Terminal() {
  // O_NOCTTY, here and on the slave, keeps the test process from taking the terminal as its own
  // controlling terminal. On failure slave_ stays -1, which ok() reports.
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
    return;
  slavePath_ = ptsname(master_);
  slave_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY);
  // Non-blocking, so that shown() returns once the pending output is drained instead of waiting
  // for more.
  fcntl(master_, F_SETFL, O_NONBLOCK);
}

Terminal::~Terminal() {
  if (slave_ >= 0)
    close(slave_);
  if (master_ >= 0)
    close(master_);
}

unsigned Terminal::localFlags() const {
  termios t{};
  tcgetattr(slave_, &t);
  return static_cast<unsigned>(t.c_lflag);
}

void Terminal::type(const std::string& keys) {
  ssize_t n = write(master_, keys.data(), keys.size());
  (void)n;
}

void Terminal::resize(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(master_, TIOCSWINSZ, &size);
}

// Reading consumes: each call returns only what has arrived since the previous one.
std::string Terminal::shown() {
  std::string text;
  char buffer[256];
  ssize_t n;
  while ((n = read(master_, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<size_t>(n));
  return text;
}

void Child::signal(int signal) const {
  if (pid_ > 0 && !ended_)
    kill(pid_, signal);
}

HeldFifo::HeldFifo(const std::string& name) : path_(tempPath(name)) {
  if (mkfifo(path_.c_str(), 0600) != 0)
    throw std::runtime_error("mkfifo " + path_ + ": " + strerror(errno));
  // Read and write: the open does not wait for a reader.
  fd_ = open(path_.c_str(), O_RDWR | O_CLOEXEC);
}

HeldFifo::~HeldFifo() {
  close();
}

// Loops because a write may take only part of the bytes; does nothing after close().
void HeldFifo::write(const std::string& bytes) {
  for (size_t done = 0; fd_ >= 0 && done < bytes.size();) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n <= 0)
      return;
    done += static_cast<size_t>(n);
  }
}

void HeldFifo::close() {
  if (fd_ >= 0)
    ::close(fd_);
  // Marks the FIFO closed, so the destructor's call after an explicit close() does nothing.
  fd_ = -1;
}

// Tests `done` before the deadline, so it runs at least once even with zero seconds. Pauses double
// from 100 microseconds (200, 400, up to 12800) and then stay at 20000, so quick events are
// noticed early and long waits cost little.
bool eventually(const std::function<bool()>& done, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration<double>(seconds);
  auto pause = std::chrono::microseconds(100);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(20000));
  }
  return true;
}

}  // namespace dorvane::support
