// SPDX-License-Identifier: GPL-3.0-or-later
// A tape's blocks walked from its bytes alone, as libspectrum's readers
// step through them, before it builds a structure for each: its cost is
// per block, whatever the block holds, and one kind of block it cannot
// read safely unless the block is whole.
#ifndef DORVANE_FORMATS_TAPE_BLOCKS_H_
#define DORVANE_FORMATS_TAPE_BLOCKS_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace dorvane::formats {

/// More blocks than any tape of a game needs: a C90 cassette of standard
/// blocks holds a few hundred, and custom loaders with their pulse and
/// turbo blocks some thousands.  libspectrum needs some 230 bytes for
/// each, so this bounds its structures near 15 MiB.
const size_t kMaxTapeBlocks = 65536;

struct TapeBlocks {
  // As far as they can be told apart: counting stops at kMaxTapeBlocks +
  // 1, at a block that runs past the end, and (.tzx) at a block that
  // libspectrum 1.5.0 would refuse to read, or of a type it does not read.
  size_t count = 0;
  // A .tzx block of generalised data whose symbol tables and streams do
  // not fill it exactly: libspectrum's reader of those reads as far past
  // the block as their counts say (gigabytes, for counts that overflow its
  // 32-bit sums).  Its number (from 1, as the tape's blocks are counted)
  // and what it holds; 0 when there is none.
  size_t damagedBlock = 0;
  uint64_t damagedNeeds = 0, damagedHolds = 0;
};

/// The blocks of a .tap, or of a .tzx behind its 10-byte header (`tzx`).
TapeBlocks walkTapeBlocks(const uint8_t* bytes, size_t size, bool tzx);

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_TAPE_BLOCKS_H_
