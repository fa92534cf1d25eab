// SPDX-License-Identifier: GPL-3.0-or-later
// One key from a terminal, as a machine's "press any key" takes it.
#ifndef DORVANE_BASE_RAW_KEY_H_
#define DORVANE_BASE_RAW_KEY_H_

namespace dorvane::base {

/// Waits up to `milliseconds` (-1: for ever) for one key on the terminal
/// `fd`, read without echo and without Enter, and returns it; -1 when none
/// came or `fd` is no terminal.  The terminal's settings are restored
/// before it returns.  Signals are off while it waits, so Ctrl-C is a key
/// like any other and cannot end the program with the terminal left raw.
int readRawKey(int fd, int milliseconds);

}  // namespace dorvane::base

#endif  // DORVANE_BASE_RAW_KEY_H_
