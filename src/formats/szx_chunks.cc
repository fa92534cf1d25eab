// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/szx_chunks.h"

#include <array>
#include <cstring>

#include "base/bytes.h"

namespace dorvane::formats {

namespace {

const size_t kHeaderSize = 8;       // "ZXST", version, machine, flags
const size_t kChunkHeaderSize = 8;  // an id of four characters, its length

// The chunks libspectrum inflates without a bound.
const char* const kUnboundedChunks[] = {"B128", "OPUS", "PLSD", "IF1\0", "ROM\0",
                                        "DIDE", "DMMC", "SNET", "MFCE"};

// Compares exactly four bytes, since an id in the file has no terminator; shorter ids in the table
// are therefore padded with a zero.
bool unbounded(const uint8_t* id) {
  for (const char* chunk : kUnboundedChunks)
    if (memcmp(id, chunk, 4) == 0)
      return true;
  return false;
}

}  // namespace

SzxChunks szxChunks(const uint8_t* bytes, size_t size, size_t margin) {
  SzxChunks result;
  std::vector<uint8_t>& kept = result.bytes;
  kept.reserve(size + margin);
  // A file shorter than the header is copied whole, and the loop then finds nothing left.
  const size_t header = size < kHeaderSize ? size : kHeaderSize;
  kept.insert(kept.end(), bytes, bytes + header);
  std::array<bool, 256> pageSeen{};
  size_t at = header;
  while (size - at >= kChunkHeaderSize) {
    const uint8_t* chunk = bytes + at;
    const uint32_t length = base::littleEndian(chunk + 4, 4);
    // Subtracting on this side cannot wrap, as the loop has checked for 8 bytes: with 30 left, a
    // length of 22 fits and 23 stops the walk.
    if (length > size - at - kChunkHeaderSize)
      break;  // libspectrum's to refuse
    const size_t whole = kChunkHeaderSize + length;
    if (memcmp(chunk, "RAMP", 4) == 0 && length >= 3) {
      const uint8_t page = chunk[kChunkHeaderSize + 2];
      if (pageSeen[page]) {
        result.problem = "it holds RAM page " + std::to_string(page) + " twice";
        // Here `bytes` is still partial and has no margin, so `problem` must be looked at first.
        return result;
      }
      pageSeen[page] = true;
    }
    if (!unbounded(chunk))
      kept.insert(kept.end(), chunk, chunk + whole);
    at += whole;
  }
  // The tail is either under 8 bytes or starts at the chunk that overruns.
  kept.insert(kept.end(), bytes + at, bytes + size);
  // The margin counts in the vector's size.
  kept.resize(kept.size() + margin, 0);
  return result;
}

}  // namespace dorvane::formats
