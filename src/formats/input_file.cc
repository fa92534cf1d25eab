// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
  if (file.regular && status.st_size > 0) {
    // Straight into place, with no buffer between: a byte more than its
    // size, so that a file that has grown since is read on below.
    const size_t expected = static_cast<size_t>(status.st_size) < kMaxInputSize
                                ? static_cast<size_t>(status.st_size) + 1
                                : limit;
    bytes.resize(expected);
    size_t got = 0;
    while (got < expected) {
      const ssize_t n = read(in.fd, bytes.data() + got, expected - got);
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
    if (file.readError || got < expected)
      return file;
    if (got == limit) {
      bytes.pop_back();
      file.tooLarge = true;
      return file;
    }
  }
  uint8_t chunk[1 << 16];
  for (;;) {
    const size_t room = limit - bytes.size();
    ssize_t n = read(in.fd, chunk, room < sizeof chunk ? room : sizeof chunk);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      file.readError = errno;
      break;
    }
    if (n == 0)
      break;
    bytes.insert(bytes.end(), chunk, chunk + n);
    if (bytes.size() == limit) {
      bytes.pop_back();
      file.tooLarge = true;
      break;
    }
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
