// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "formats/notes.h"

namespace dorvane::formats {

namespace {

struct Descriptor {
  int fd;
  ~Descriptor() { close(fd); }
};

}  // namespace

InputFile readInputFile(const std::string& path) {
  InputFile file;
  file.path = path;
  Descriptor in{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0)
    failLoadingWith(path, errno);
  struct stat status;
  if (fstat(in.fd, &status) == 0)
    file.regular = S_ISREG(status.st_mode);
  file.seekable = lseek(in.fd, 0, SEEK_CUR) >= 0;

  std::vector<uint8_t>& bytes = file.bytes;
  // One byte past the limit tells a file of exactly that size from a
  // longer one.
  const size_t limit = kMaxInputSize + 1;
  // Read straight into place, with no buffer between: a regular file into
  // its size and a byte more, to see that it ends there; a pipe, or a file
  // that has grown since, into room that doubles.
  size_t room = 1 << 16;
  if (file.regular && status.st_size > 0)
    room = static_cast<size_t>(status.st_size) < kMaxInputSize
               ? static_cast<size_t>(status.st_size) + 1
               : limit;
  size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (got == limit)
        break;
      bytes.resize(std::min(limit, got == 0 ? room : got * 2));
    }
    const ssize_t n = read(in.fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      file.readError = errno;
      break;
    }
    if (n == 0)
      break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  if (got == limit) {
    bytes.pop_back();
    file.tooLarge = true;
  }
  return file;
}

InputFile inputFromBytes(const std::string& path, std::vector<uint8_t> bytes) {
  InputFile file;
  file.path = path;
  file.bytes = std::move(bytes);
  if (file.bytes.size() > kMaxInputSize) {
    file.bytes.resize(kMaxInputSize);
    file.tooLarge = true;
  }
  return file;
}

}  // namespace dorvane::formats
