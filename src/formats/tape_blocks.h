// SPDX-License-Identifier: GPL-3.0-or-later
// A tape's blocks counted from its bytes alone, before libspectrum builds
// a structure for each: its cost is per block, whatever the block holds.
#ifndef DORVANE_FORMATS_TAPE_BLOCKS_H_
#define DORVANE_FORMATS_TAPE_BLOCKS_H_

#include <cstddef>
#include <cstdint>

namespace dorvane::formats {

/// More blocks than any tape of a game needs: a C90 cassette of standard
/// blocks holds a few hundred, and custom loaders with their pulse and
/// turbo blocks some thousands.  libspectrum needs some 230 bytes for
/// each, so this bounds its structures near 15 MiB.
const size_t kMaxTapeBlocks = 65536;

/// The blocks of a .tap, or of a .tzx behind its 10-byte header (`tzx`),
/// as far as they can be told apart; counting stops at kMaxTapeBlocks + 1,
/// at a block that runs past the end, and (.tzx) at a block type the
/// format does not define.
size_t countTapeBlocks(const uint8_t* bytes, size_t size, bool tzx);

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_TAPE_BLOCKS_H_
