// SPDX-License-Identifier: GPL-3.0-or-later
// Running the real programs as child processes, as a user would: standard
// input from bytes, a file or a pseudo-terminal, standard output captured
// or sent to a file, standard error captured.
#ifndef DORVANE_TESTS_SUPPORT_CHILD_PROCESS_H_
#define DORVANE_TESTS_SUPPORT_CHILD_PROCESS_H_

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "support/temp_files.h"

namespace dorvane::support {

struct RunResult {
  std::string out;
  std::string err;
  int exitCode;           // 128 + the signal when a signal ended it
  bool timedOut = false;  // killed because it did not end in time
};

struct ChildSetup {
  std::vector<std::string> args{};  // after argv[0]
  std::string program = DORVANE_BINARY;
  std::string argv0 = "dorvane";
  std::string input{};       // standard input: these bytes...
  std::string inputPath{};   // ...or this file, when set
  std::string outputPath{};  // standard output into this file, not captured
  int outputFd = -1;  // ...or onto this descriptor of the test's (a pipe)
  // A pseudo-terminal's path: the controlling terminal of a session of the
  // child's own, and the standard streams chosen below.
  std::string terminal{};
  bool inputFromTerminal = true;    // instead of `input` or `inputPath`
  bool errorsToTerminal = false;    // standard error then is not captured
  std::vector<int> closed{};  // standard descriptors the child starts without
  double timeLimit = 30;  // seconds, then the child is killed
  // The child's LC_ALL, whatever the test's own locale: "C" shows the
  // machines' characters in ASCII, as the transcripts have them.
  std::string locale = "C";
  std::vector<std::string> environment{};  // more variables: "NAME=value"
};

/// A running child.  Its destructor kills it if it still runs.
class Child {
 public:
  explicit Child(const ChildSetup& setup);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  /// The exit code once it has ended, -1 while it runs.
  int exitCodeIfEnded();
  /// Waits up to the time limit, then kills it; what it wrote, and how it
  /// ended.  `err` ends with a note when it was killed.
  RunResult wait();
  /// Standard error so far.
  std::string errSoFar() const;
  /// Sends `signal` to the child alone.
  void signal(int signal) const;
  pid_t pid() const { return pid_; }

 private:
  double timeLimit_;
  std::string inPath_, outPath_, errPath_;
  bool captureOut_;
  pid_t pid_ = -1;
  int status_ = 0;
  bool ended_ = false;
};

RunResult runChild(const ChildSetup& setup);

/// dorvane with `args`, standard input holding `input`.
RunResult runDorvane(const std::vector<std::string>& args,
                     const std::string& input = "");

/// dorvane-play, the same way.
RunResult runDorvanePlay(const std::vector<std::string>& args,
                         const std::string& input = "");

/// A pseudo-terminal for a child's standard input, and its output too when
/// the child's outputPath is path().
class Terminal {
 public:
  Terminal();
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool ok() const { return slave_ >= 0; }
  const std::string& path() const { return slavePath_; }
  /// The local mode flags the child left, or set.
  unsigned localFlags() const;
  void type(const std::string& keys);
  /// The terminal's size, as a window resized to it gives it (the child
  /// is sent SIGWINCH).
  void resize(int columns, int rows);
  /// What the terminal shows: the echo and anything written to it.
  std::string shown();

 private:
  int master_ = -1;
  int slave_ = -1;  // kept open so that the settings outlive the child
  std::string slavePath_;
};

/// A FIFO that a child reads as a file (its game, its standard input)
/// and that the test feeds when it chooses: the test holds it open, so
/// that the child's open never waits, and close() ends what it reads.
class HeldFifo {
 public:
  explicit HeldFifo(const std::string& name);
  ~HeldFifo();
  HeldFifo(const HeldFifo&) = delete;
  HeldFifo& operator=(const HeldFifo&) = delete;

  const std::string& path() const { return path_; }
  void write(const std::string& bytes);
  void close();

 private:
  std::string path_;
  int fd_ = -1;
};

/// Polls `done` until it holds or `seconds` pass.
bool eventually(const std::function<bool()>& done, double seconds);

}  // namespace dorvane::support

#endif  // DORVANE_TESTS_SUPPORT_CHILD_PROCESS_H_
