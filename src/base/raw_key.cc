// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/raw_key.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace dorvane::base {

int readRawKey(int fd, int milliseconds) {
  termios saved;
  if (tcgetattr(fd, &saved) != 0)
    return -1;
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  // read() returns with the first byte and sets no time limit of its own; poll() alone keeps the
  // time.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(fd, TCSANOW, &raw);
  pollfd wanted = {fd, POLLIN, 0};
  int ready;
  // After an interrupting signal the wait starts again with the full `milliseconds`, so it can
  // last longer in total.
  while ((ready = poll(&wanted, 1, milliseconds)) < 0 && errno == EINTR) {
  }
  unsigned char key = 0;
  const bool got = ready > 0 && read(fd, &key, 1) == 1;
  tcsetattr(fd, TCSANOW, &saved);
  return got ? key : -1;
}

}  // namespace dorvane::base
