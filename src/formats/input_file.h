// SPDX-License-Identifier: GPL-3.0-or-later
// A file read whole, once: every reader of a format works on its bytes,
// and no file stays open behind a run.
#ifndef DORVANE_FORMATS_INPUT_FILE_H_
#define DORVANE_FORMATS_INPUT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dorvane::formats {

/// No snapshot, tape or disk image comes near this; a longer file keeps
/// only its first kMaxInputSize bytes and is marked `tooLarge`.
const size_t kMaxInputSize = 64u << 20;

struct InputFile {
  std::string path;
  std::vector<uint8_t> bytes;
  int readError = 0;      // errno of a read that failed after `bytes`
  bool regular = true;    // a regular file, as opposed to a pipe or device
  bool seekable = true;   // false for pipes, sockets and terminals
  bool tooLarge = false;
};

/// Opens and reads `path`; fails (LoadFailure, notes.h) with the system's
/// reason when it cannot be opened.  A failed read is kept in readError, not reported:
/// the reader of the format knows where it needed the bytes.
InputFile readInputFile(const std::string& path);

/// The same for bytes already in memory, under a name (tests, fuzzers).
InputFile inputFromBytes(const std::string& path, std::vector<uint8_t> bytes);

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_INPUT_FILE_H_
