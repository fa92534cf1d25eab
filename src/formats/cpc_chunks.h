// SPDX-License-Identifier: GPL-3.0-or-later
// The memory of a version 3 CPC snapshot.
//
// Every version has a 256-byte header: "MV - SNA", the version at 0x10,
// and at 0x6B the size in kilobytes of the memory stored plainly behind
// the header.  Versions 1 and 2 end there.  Version 3 may store that
// size as 0 and follow the header (and any plain memory) with chunks,
// each a 4-byte name and a little-endian 4-byte length: "MEM0" holds the
// base 64K, MEM1 to MEM8 the expansion banks, and other chunks (BRKS,
// DSCA, CPC+, ...) may stand among them.  MEM0 is run-length coded with
// the control byte 0xE5: "E5 n b" is n copies of b, "E5 00" a single
// 0xE5, any other byte itself.  Where a file has both a plain copy and a
// MEM0 chunk, the chunk is the memory.
#ifndef DORVANE_FORMATS_CPC_CHUNKS_H_
#define DORVANE_FORMATS_CPC_CHUNKS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dorvane::formats {

struct CpcMemory {
  enum class Verdict : uint8_t {
    Plain,    // the memory is the plain copy behind the header
    Chunked,  // `ram` holds the 64K of MEM0
    Broken,   // `problem` says why the memory cannot be had
  };
  Verdict verdict = Verdict::Plain;
  bool version3 = false;  // the chunks were looked for
  std::vector<uint8_t> ram;
  std::string problem;  // words that follow "path: "
};

/// The memory of the `size` bytes at `bytes`, which begin with the CPC
/// signature.  Plain for versions 1 and 2, and where no chunk with a
/// printable name follows the plain copy; for version 3 Chunked when a MEM0 chunk decodes
/// to exactly 64K, Broken when a chunk runs past the end of the file, when MEM0 decodes
/// to more or less than 64K, or when there is neither a plain copy nor a
/// MEM0 chunk.
CpcMemory readCpcMemory(const uint8_t* bytes, size_t size);

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_CPC_CHUNKS_H_
