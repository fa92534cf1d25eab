// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/terminal_guard.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace dorvane::base {

namespace {

const int kEnding[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// What the handler needs, set before it is installed.
int guardedFd = -1;
termios original;
struct sigaction before[sizeof kEnding / sizeof kEnding[0]];
struct sigaction beforeStop;

// Only async-signal-safe calls.  The signal, raised again under its own
// action, is held until the handler returns: then it ends the process.
void endBySignal(int signal) {
  const int err = errno;
  tcsetattr(guardedFd, TCSANOW, &original);
  struct sigaction own = {};
  own.sa_handler = SIG_DFL;
  sigaction(signal, &own, nullptr);
  raise(signal);
  errno = err;
}

void stopBySignal(int) {
  const int err = errno;
  termios current;
  const bool known = tcgetattr(guardedFd, &current) == 0;
  tcsetattr(guardedFd, TCSANOW, &original);
  struct sigaction own = {}, guard;
  own.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &own, &guard);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  raise(SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // stopped here until SIGCONT
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  sigaction(SIGTSTP, &guard, nullptr);
  if (known)
    tcsetattr(guardedFd, TCSANOW, &current);
  errno = err;
}

// Installs `handler` for `signal` unless the program ignores it.
void guard(int signal, void (*handler)(int), struct sigaction& saved) {
  sigaction(signal, nullptr, &saved);
  if (saved.sa_handler == SIG_IGN)
    return;
  struct sigaction own = {};
  own.sa_handler = handler;
  sigemptyset(&own.sa_mask);
  for (int other : kEnding)
    sigaddset(&own.sa_mask, other);
  sigaction(signal, &own, nullptr);
}

}  // namespace

TerminalGuard::TerminalGuard(int fd) {
  if (tcgetattr(fd, &original) != 0)
    return;
  guardedFd = fd;
  for (size_t i = 0; i < sizeof kEnding / sizeof kEnding[0]; ++i)
    guard(kEnding[i], endBySignal, before[i]);
  guard(SIGTSTP, stopBySignal, beforeStop);
}

TerminalGuard::~TerminalGuard() {
  if (guardedFd < 0)
    return;
  for (size_t i = 0; i < sizeof kEnding / sizeof kEnding[0]; ++i)
    sigaction(kEnding[i], &before[i], nullptr);
  sigaction(SIGTSTP, &beforeStop, nullptr);
  guardedFd = -1;
}

}  // namespace dorvane::base
