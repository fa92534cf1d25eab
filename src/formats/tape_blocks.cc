// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/tape_blocks.h"

#include "base/bytes.h"

namespace dorvane::formats {

namespace {

// How a .tzx block's length is told, by its type: a fixed part, then
// optionally a count found in the fixed part times the size of an item.
struct TzxBlock {
  uint8_t type;
  uint8_t fixed;        // bytes behind the type byte, the count among them
  uint8_t countAt;      // where in the fixed part the count lies
  uint8_t countBytes;   // 0: the block is the fixed part alone
  uint8_t itemSize;
};

const TzxBlock kTzxBlocks[] = {
    {0x10, 0x04, 0x02, 2, 1},  // standard speed data
    {0x11, 0x12, 0x0F, 3, 1},  // turbo speed data
    {0x12, 0x04, 0, 0, 0},     // pure tone
    {0x13, 0x01, 0x00, 1, 2},  // pulse sequence
    {0x14, 0x0A, 0x07, 3, 1},  // pure data
    {0x15, 0x08, 0x05, 3, 1},  // direct recording
    {0x16, 0x04, 0x00, 4, 1},  // C64 ROM data, long deprecated
    {0x17, 0x04, 0x00, 4, 1},  // C64 turbo data, likewise
    {0x18, 0x04, 0x00, 4, 1},  // CSW recording
    {0x19, 0x04, 0x00, 4, 1},  // generalised data
    {0x20, 0x02, 0, 0, 0},     // pause
    {0x21, 0x01, 0x00, 1, 1},  // group start
    {0x22, 0x00, 0, 0, 0},     // group end
    {0x23, 0x02, 0, 0, 0},     // jump
    {0x24, 0x02, 0, 0, 0},     // loop start
    {0x25, 0x00, 0, 0, 0},     // loop end
    {0x26, 0x02, 0x00, 2, 2},  // call sequence
    {0x27, 0x00, 0, 0, 0},     // return
    {0x28, 0x02, 0x00, 2, 1},  // select
    {0x2A, 0x04, 0x00, 4, 1},  // stop the tape on a 48K machine
    {0x2B, 0x04, 0x00, 4, 1},  // signal level
    {0x30, 0x01, 0x00, 1, 1},  // text
    {0x31, 0x02, 0x01, 1, 1},  // message
    {0x32, 0x02, 0x00, 2, 1},  // archive info
    {0x33, 0x01, 0x00, 1, 3},  // hardware type
    {0x34, 0x08, 0, 0, 0},     // emulation info, deprecated
    {0x35, 0x14, 0x10, 4, 1},  // custom info
    {0x40, 0x04, 0x01, 3, 1},  // snapshot
    {0x5A, 0x09, 0, 0, 0},     // glue between two tapes
};

const TzxBlock* tzxBlock(uint8_t type) {
  for (const TzxBlock& block : kTzxBlocks)
    if (block.type == type)
      return &block;
  return nullptr;
}

const size_t kTzxHeaderSize = 10;

}  // namespace

size_t countTapeBlocks(const uint8_t* bytes, size_t size, bool tzx) {
  size_t count = 0;
  size_t at = tzx ? kTzxHeaderSize : 0;
  while (at < size && count <= kMaxTapeBlocks) {
    size_t length;  // of the whole block from `at`
    if (tzx) {
      const TzxBlock* block = tzxBlock(bytes[at]);
      if (!block || size - at - 1 < block->fixed)
        break;
      length = 1 + block->fixed;
      if (block->countBytes)
        length += static_cast<size_t>(
                      base::littleEndian(bytes + at + 1 + block->countAt, block->countBytes)) *
                  block->itemSize;
    } else {
      if (size - at < 2)
        break;
      length = 2 + base::littleEndian(bytes + at, 2);
    }
    ++count;
    if (length > size - at)
      break;
    at += length;
  }
  return count;
}

}  // namespace dorvane::formats
