// SPDX-License-Identifier: GPL-3.0-or-later
#include "story/story_compiler.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/program_path.h"
#include "base/stop.h"

extern char** environ;

namespace dorvane::story {

namespace {

// The signals that end a program, held while the compiler's files exist,
// so that they are removed first.  SIGCHLD is held with them: the wait for
// the compiler takes whichever comes first.
class HeldSignals {
 public:
  HeldSignals() {
    sigemptyset(&held_);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD})
      sigaddset(&held_, signal);
    pthread_sigmask(SIG_BLOCK, &held_, &before_);
  }
  // Restoring the mask delivers what is still pending; one that the wait
  // took is sent again.
  ~HeldSignals() {
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    if (taken_ != 0)
      raise(taken_);
  }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  const sigset_t& before() const { return before_; }

  // Waits for `pid` to end, its status; a signal that ends the program
  // ends the compiler first, and is kept for the destructor.
  int waitFor(pid_t pid) {
    int status = 0;
    for (;;) {
      const int signal = sigwaitinfo(&held_, nullptr);
      if (signal < 0 || signal == SIGCHLD) {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid || (ended < 0 && errno != EINTR))
          return status;
        continue;
      }
      taken_ = signal;
      kill(pid, SIGTERM);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return status;
    }
  }

  bool interrupted() const { return taken_ != 0; }

 private:
  sigset_t held_;
  sigset_t before_;
  int taken_ = 0;
};

// The compiler's files, in a directory that is removed with everything in
// it however the compile ends.
struct WorkDirectory {
  std::string path;
  ~WorkDirectory() {
    if (path.empty())
      return;
    for (const std::string& file : {source(), story(), messages()})
      unlink(file.c_str());
    rmdir(path.c_str());
  }
  std::string source() const { return path + "/story.inf"; }
  std::string story() const { return path + "/story.z5"; }
  std::string messages() const { return path + "/messages.txt"; }
};

// Named for the program, so that one left behind by a crash says whose
// it is.
void makeWorkDirectory(const std::string& programName, WorkDirectory& work) {
  const char* tmp = getenv("TMPDIR");
  const std::string parent = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  std::string name = parent + "/." + programName + "-XXXXXX";
  if (mkdtemp(name.data()) == nullptr)
    base::stopRun(1, base::systemErrorReport(parent, errno));
  work.path = name;
}

void writeWholeFile(const std::string& path, const std::string& bytes) {
  FILE* file = fopen(path.c_str(), "wb");
  if (file == nullptr)
    base::stopRun(1, base::systemErrorReport(path, errno));
  const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int err = errno;
  if (fclose(file) != 0 || !written)
    base::stopRun(1, base::systemErrorReport(path, written ? errno : err));
}

std::string readWholeFile(const std::string& path) {
  std::string bytes;
  FILE* file = fopen(path.c_str(), "rb");
  if (file == nullptr)
    return bytes;
  char buffer[1 << 16];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
    bytes.append(buffer, n);
  fclose(file);
  return bytes;
}

// What the compiler said, but for the banner it always begins with.
std::string withoutBanner(const std::string& said) {
  if (said.compare(0, 7, "Inform ") != 0)
    return said;
  const size_t end = said.find('\n');
  return end == std::string::npos ? "" : said.substr(end + 1);
}

[[noreturn]] void fail(const std::string& programName, const std::string& compiler,
                       const std::string& problem) {
  base::stopRun(
      1, programName + ": " + compiler + " " + problem + "; no story was written\n");
}

// Runs the compiler with its output on the messages file, standard input
// empty, and the signal mask the program had; its exit status.
int runCompiler(const std::string& programName, const std::string& compiler,
                const WorkDirectory& work, HeldSignals& held) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, work.messages().c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const std::string source = work.source(), story = work.story();
  const char* argv[] = {compiler.c_str(), "-v5", source.c_str(), story.c_str(), nullptr};
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigmask(&attributes, &held.before());
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t pid;
  const int spawned = posix_spawn(&pid, compiler.c_str(), &actions, &attributes,
                                  const_cast<char* const*>(argv), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0)
    fail(programName, compiler,
         std::string("could not be started: ") + strerror(spawned));
  return held.waitFor(pid);
}

}  // namespace

std::string findInformCompiler(const std::string& named, const char* path) {
  if (named.find('/') != std::string::npos)
    return named;
  return base::findOnPath(named.empty() ? "inform6" : named, path);
}

std::vector<uint8_t> compileStory(const std::string& programName,
                                  const std::string& source, const std::string& compiler,
                                  FILE* messages) {
  HeldSignals held;
  WorkDirectory work;
  makeWorkDirectory(programName, work);
  writeWholeFile(work.source(), source);
  const int status = runCompiler(programName, compiler, work, held);
  // The signal ends the program once the directory is gone; were it
  // caught elsewhere, the run still fails.
  if (held.interrupted())
    fail(programName, compiler, "was stopped by a signal");
  fputs(withoutBanner(readWholeFile(work.messages())).c_str(), messages);
  if (WIFSIGNALED(status))
    fail(programName, compiler,
         "was ended by signal " + std::to_string(WTERMSIG(status)));
  if (WEXITSTATUS(status) != 0)
    fail(programName, compiler,
         "failed with exit code " + std::to_string(WEXITSTATUS(status)));
  if (access(work.story().c_str(), F_OK) != 0)
    fail(programName, compiler, "wrote no story");
  const std::string story = readWholeFile(work.story());
  return std::vector<uint8_t>(story.begin(), story.end());
}

}  // namespace dorvane::story
