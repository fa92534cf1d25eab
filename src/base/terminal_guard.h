// SPDX-License-Identifier: GPL-3.0-or-later
// A terminal put back as it was when a signal ends the program: the line
// editor and the raw key change its settings, and a signal that killed the
// program between the change and its undoing would leave the player's
// shell without echo or line editing.
#ifndef DORVANE_BASE_TERMINAL_GUARD_H_
#define DORVANE_BASE_TERMINAL_GUARD_H_

namespace dorvane::base {

/// While one lives, SIGINT, SIGTERM, SIGHUP and SIGQUIT put the terminal
/// `fd` back as it was when the guard was made, then end this process (and
/// no other) by that signal's own action.  SIGTSTP puts it back while the
/// process is stopped, and the settings of the moment once it goes on.  A
/// signal the program ignored stays ignored.  One guard at a time; on a
/// descriptor that is no terminal it does nothing.
class TerminalGuard {
 public:
  explicit TerminalGuard(int fd);
  ~TerminalGuard();
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;
};

}  // namespace dorvane::base

#endif  // DORVANE_BASE_TERMINAL_GUARD_H_
