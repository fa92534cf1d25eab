// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/stop.h"

namespace dorvane::text {

// Opens the program's output and closes it so that a loss is reported. The open functions set up
// the stream that callers write through, and close() must follow a successful open, since it uses
// that stream. fd_ is set only for a file opened by path, which keeps standard output from being
// closed here.
OutputFile::~OutputFile() {
  if (fd_ >= 0)
    ::close(fd_);
}

void OutputFile::openStandard(int fd) {
  stream_ = std::make_unique<OutputStream>(fd, "stdout");
}

void OutputFile::open(const std::string& path, Emptying emptying) {
  if (const int err = tryOpen(path, emptying))
    base::stopRun(1, base::systemErrorReport(path, err));
}

int OutputFile::tryOpen(const std::string& path, Emptying emptying) {
  const int flags =
      O_WRONLY | O_CREAT | O_CLOEXEC | (emptying == Emptying::AtOpen ? O_TRUNC : 0);
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0)
    return errno;
  fd_ = fd;
  path_ = path;
  stream_ = std::make_unique<OutputStream>(fd, path);
  // Must be set before anything is written, as the stream acts on it at its first drain.
  if (emptying == Emptying::AtFirstByte)
    stream_->emptyBeforeFirstWrite();
  return 0;
}

void OutputFile::close() {
  // The buffer has to go out while the descriptor is still open.
  stream_->finish();
  if (fd_ >= 0) {
    const int fd = fd_;
    // Cleared before closing, so that the destructor does not close it again when a report below
    // stops the run.
    fd_ = -1;
    // Only a regular file can lose its name: a device, FIFO or pipe has
    // no link count to speak of.
    struct stat status;
    // Has to be asked before the close, while the descriptor still reaches the file.
    const bool unnamed =
        fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 0;
    if (::close(fd) != 0)
      base::stopRun(1, base::systemErrorReport(path_, errno));
    if (unnamed)
      base::stopRun(1, path_ +
                           ": the file was removed while it was written; the output "
                           "is lost\n");
  }
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  // Device and inode together identify a file. A path that cannot be examined gives false.
  return stat(a.c_str(), &first) == 0 && S_ISREG(first.st_mode) &&
         stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

std::string inputFileRefusal(const std::string& path) {
  return path + " is the input file; it is left as it is";
}

}  // namespace dorvane::text
