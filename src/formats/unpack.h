// SPDX-License-Identifier: GPL-3.0-or-later
// Unpacking compressed files before a reader sees them, within a limit:
// gzip and zip through zlib, bzip2 through libbz2.  Every reader then works
// on plain bytes, and every packing is checked against its own checksums.
#ifndef DORVANE_FORMATS_UNPACK_H_
#define DORVANE_FORMATS_UNPACK_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dorvane::formats {

/// No file a reader takes unpacks to more than this; the count is checked
/// as the bytes come, so a small file that would unpack to gigabytes never
/// gets the memory.
const size_t kMaxUnpackedSize = 64u << 20;

enum class Packing : uint8_t { None, Gzip, Bzip2, Zip };

/// "gzip", "bzip2", "zip"; "" for None.
const char* packingName(Packing packing);

/// The packing whose signature `bytes` begin with.
Packing packingOf(const uint8_t* bytes, size_t size);

struct Unpacked {
  std::vector<uint8_t> bytes;
  std::string memberName;  // zip: the name of the file taken from it
};

/// Unpacks `size` bytes packed with `packing` (not None).  False when they
/// cannot be, with `reason` saying why, as a LoadFailure's reason (notes.h):
/// "corrupt: the gzip data ends early", "too large: the zip data unpacks
/// to more than 64 MiB", "cannot unpack the zip member ...: ...".
///
/// From a zip archive the first file whose name ends in one of
/// `extensions` (lower case, compared without regard to case) is taken, or
/// failing that its first file.
bool unpack(Packing packing, const uint8_t* packed, size_t size,
            const std::vector<std::string>& extensions, Unpacked& out,
            std::string& reason);

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_UNPACK_H_
