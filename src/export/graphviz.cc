// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/graphviz.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/stop.h"

extern char** environ;

namespace dorvane::exports {

namespace {

struct Pipe {
  int fds[2] = {-1, -1};
  ~Pipe() {
    closeEnd(0);
    closeEnd(1);
  }
  void closeEnd(int i) {
    if (fds[i] >= 0)
      close(fds[i]);
    fds[i] = -1;
  }
};

// A dot that stops reading would end us with SIGPIPE as we write the
// graph; held off in this thread for the exchange, and one that came is
// taken back before the mask is restored.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &saved_);
  }
  ~PipeSignalHeld() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    const timespec none = {0, 0};
    while (sigtimedwait(&pipe, nullptr, &none) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  }
  const sigset_t& saved() const { return saved_; }

 private:
  sigset_t saved_;
};

[[noreturn]] void failDot(const std::string& programName, const std::string& problem) {
  base::stopRun(1, programName + ": dot " + problem + "\n");
}

// Writes `input` to `in` and reads `out` to its end at the same time, so
// that neither side waits for the other with a full pipe.
std::string exchange(const std::string& programName, int in, int out,
                     const std::string& input) {
  std::string output;
  size_t written = 0;
  if (input.empty()) {
    close(in);
    in = -1;
  }
  char buffer[1 << 16];
  while (out >= 0) {
    pollfd fds[2] = {{out, POLLIN, 0}, {in, POLLOUT, 0}};
    const int n = poll(fds, in >= 0 ? 2 : 1, -1);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      failDot(programName, std::string("could not be talked to: ") + strerror(errno));
    if (in >= 0 && fds[1].revents != 0) {
      const ssize_t w = write(in, input.data() + written, input.size() - written);
      if (w > 0)
        written += static_cast<size_t>(w);
      // A dot that has stopped reading ends the graph here; its exit says why.
      if ((w < 0 && errno != EINTR && errno != EAGAIN) || written == input.size()) {
        close(in);
        in = -1;
      }
    }
    if (fds[0].revents != 0) {
      const ssize_t r = read(out, buffer, sizeof buffer);
      if (r < 0 && errno == EINTR)
        continue;
      if (r <= 0)
        break;
      output.append(buffer, static_cast<size_t>(r));
    }
  }
  if (in >= 0)
    close(in);
  return output;
}

}  // namespace

std::string renderSvg(const std::string& programName, const std::string& dot,
                      const std::string& graph) {
  PipeSignalHeld held;
  Pipe toDot, fromDot;
  if (pipe2(toDot.fds, O_CLOEXEC) != 0 || pipe2(fromDot.fds, O_CLOEXEC) != 0)
    failDot(programName, std::string("could not be started: ") + strerror(errno));

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toDot.fds[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromDot.fds[1], 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigmask(&attributes, &held.saved());
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  const char* argv[] = {dot.c_str(), "-Tsvg", nullptr};
  pid_t pid;
  const int spawned = posix_spawn(&pid, dot.c_str(), &actions, &attributes,
                                  const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0)
    failDot(programName, "(" + dot + ") could not be started: " + strerror(spawned));
  toDot.closeEnd(0);
  fromDot.closeEnd(1);

  const int in = toDot.fds[1];
  toDot.fds[1] = -1;  // exchange closes it
  std::string svg = exchange(programName, in, fromDot.fds[0], graph);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status))
    failDot(programName,
            "(" + dot + ") was ended by signal " + std::to_string(WTERMSIG(status)));
  if (WEXITSTATUS(status) != 0)
    failDot(programName,
            "(" + dot + ") failed with exit code " + std::to_string(WEXITSTATUS(status)));
  return svg;
}

}  // namespace dorvane::exports
