// SPDX-License-Identifier: GPL-3.0-or-later
// The plain bytes of a file as every reader of a format sees them: the
// file's own, or what they unpack to, under the name that tells their
// format.
#ifndef DORVANE_FORMATS_CONTENTS_H_
#define DORVANE_FORMATS_CONTENTS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/input_file.h"
#include "formats/unpack.h"

namespace dorvane::formats {

/// Behind the bytes: libspectrum's .z80 reader reads its whole header
/// (up to 87 bytes) before it compares the file's length with it, and
/// then up to 2 bytes of a block's header the file cuts short; no reader
/// of its formats was found to read more than 53 bytes behind a file.
const size_t kInputMargin = 1024;

struct Contents {
  std::string path;  // the file's own, for diagnostics
  // The file's name, less ".gz" or ".bz2" when it was packed with those,
  // or the name of the file taken from a zip archive.
  std::string name;
  // What was unpacked: `size` bytes, then kInputMargin zeros.  A file
  // that was not packed is not copied: `view` points at its own bytes
  // (which must outlive these), with no margin behind them.
  std::vector<uint8_t> bytes;
  const uint8_t* view = nullptr;
  bool viewed = false;  // `view` is in use, even for an empty file's null
  size_t size = 0;
  Packing packing = Packing::None;
  bool tooLarge = false;  // the file was longer than kMaxInputSize
  const uint8_t* data() const { return viewed ? view : bytes.data(); }
  bool packed() const { return packing != Packing::None; }
};

/// Fills `contents` from `file`, unpacking it when its signature says it
/// is packed.  False, with `contents` left as it was, for a file of the
/// 48K .SNA's size that only looks packed; fails (LoadFailure) for any
/// other packed file that cannot be unpacked.
bool contentsOf(const InputFile& file, Contents& contents);

/// `contents` as libspectrum may read them, with the margin behind: the
/// same contents when they have it, else a copy made in `holder`.
const Contents& withReadMargin(const Contents& contents, Contents& holder);

/// A file of exactly the 48K .SNA's size.
bool hasSnaSize(size_t size);

/// True when `name` ends in `suffix` (lower case), whatever the case of
/// its letters.
bool endsWith(const std::string& name, const char* suffix);

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_CONTENTS_H_
