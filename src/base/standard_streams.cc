// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/standard_streams.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace dorvane::base {

void prepareStandardStreams() {
  // In order, since open() takes the lowest free number: with those below
  // already open, that is the closed one itself.
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
      open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
  signal(SIGPIPE, SIG_IGN);
}

}  // namespace dorvane::base
