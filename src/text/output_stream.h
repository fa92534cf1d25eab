// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes a program writes, buffered: to a file descriptor (standard
// output, the -O file) or into memory.  A write that fails stops the run at
// once with the system's words for it, instead of going on unheard.
#ifndef DORVANE_TEXT_OUTPUT_STREAM_H_
#define DORVANE_TEXT_OUTPUT_STREAM_H_

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "base/stop.h"

namespace dorvane::text {

class OutputStream {
 public:
  /// Writes to `fd`; `name` ("stdout" or a path) names it in reports.
  OutputStream(int fd, std::string name);
  /// Keeps everything in memory; text() returns it.
  OutputStream();
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  void put(char c) {
    if (used_ == kBufferSize) [[unlikely]]
      drain();
    buffer_[used_++] = c;
  }
  void write(const char* bytes, size_t count);
  void puts(const char* text) { write(text, strlen(text)); }
  /// printf's conversions d, u, x, s and c, with the flags 0 and -, a width
  /// and a precision: the formats of the listing, written straight into
  /// the buffer.
  void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

  /// Writes out what is buffered.  Throws RunStop when that fails.
  void flush();

  /// Everything written, in memory mode.
  const std::string& text();

  /// Set when the file is to be emptied just before its first byte
  /// reaches it, or by finish() if none ever does.
  void emptyBeforeFirstWrite() { emptyPending_ = true; }
  /// The end of a run that went well: flushes, and empties a file that is
  /// still waiting for its first byte.
  void finish();

  /// True once a write has failed: nothing more is written.
  bool failed() const { return failed_; }
  const std::string& name() const { return name_; }
  int fd() const { return fd_; }

 private:
  static const size_t kBufferSize = 1 << 16;

  void drain();
  void emptyFile();
  [[noreturn]] void fail(int err);
  void writeNumber(unsigned long value, bool negative, unsigned base, int width,
                   int precision, bool zeroPad, bool leftAlign);
  void writePadded(const char* text, size_t length, int width, bool leftAlign);

  int fd_ = -1;  // -1: memory
  std::string name_;
  std::string memory_;
  bool emptyPending_ = false;
  bool failed_ = false;
  size_t used_ = 0;
  char buffer_[kBufferSize];
};

/// The end of a run that stopped: what was written before the stop is
/// flushed to `out` (if there is one), then the stop's message goes to
/// `errors`, followed by the report of that flush if it failed, in the
/// words `wording` gives it.  Returns the exit code.
int endStoppedRun(
    const base::RunStop& stop, OutputStream* out, FILE* errors,
    const std::function<std::string(const std::string&)>& wording =
        [](const std::string& report) { return report; });

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_OUTPUT_STREAM_H_
