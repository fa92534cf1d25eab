// SPDX-License-Identifier: GPL-3.0-or-later
// Where a program's output goes: standard output, or a file the user
// names.  The file is opened before the work begins, so that an unwritable
// path fails first; whether an existing file is emptied then or only at
// its first byte is the program's choice.  No temporary file and no
// rename, so that a path naming a symbolic link, a device or a FIFO is
// written through.  A regular file that loses its last name while it is
// written (its folder removed) takes the output with it: the close says
// so, rather than let the run end as if it had been kept.
#ifndef DORVANE_TEXT_OUTPUT_FILE_H_
#define DORVANE_TEXT_OUTPUT_FILE_H_

#include <cstdint>
#include <memory>
#include <string>

#include "text/output_stream.h"

namespace dorvane::text {

/// When an existing file loses what it held.
enum class Emptying : uint8_t {
  AtOpen,       // at once
  AtFirstByte,  // just before its first byte, or at close() when none
                // comes: a run that stops before writing leaves it as it was
};

class OutputFile {
 public:
  OutputFile() = default;
  /// Closes a file still open without a word: the run has stopped, and
  /// its own report is the one that counts.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  /// Standard output, or the descriptor given in its place; "stdout" in
  /// reports.
  void openStandard(int fd);
  /// `path`, created when missing; stops the run with the system's words
  /// when it cannot be opened.
  void open(const std::string& path, Emptying emptying);
  /// As open(), but returns the error (0 when opened) instead of stopping.
  int tryOpen(const std::string& path, Emptying emptying);

  /// The stream opened; null before.
  OutputStream* stream() const { return stream_.get(); }
  /// The descriptor of the file opened by open(); -1 on standard output.
  int fileDescriptor() const { return fd_; }

  /// Writes out what is buffered, empties a file still waiting for its
  /// first byte, and closes the file, so that a failure to close is
  /// reported: each failure stops the run, as does a file that no longer
  /// has a name.
  void close();

 private:
  std::unique_ptr<OutputStream> stream_;
  int fd_ = -1;
  std::string path_;
};

/// True when `a` is a regular file and `b` names that same file, by any
/// path: a symbolic or a hard link to it, "./" in it.
bool sameFile(const std::string& a, const std::string& b);

/// What every program says when an output path names its input:
/// "GAME is the input file; it is left as it is".
std::string inputFileRefusal(const std::string& path);

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_OUTPUT_FILE_H_
