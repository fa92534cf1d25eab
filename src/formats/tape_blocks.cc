// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/tape_blocks.h"

#include "base/bytes.h"

namespace dorvane::formats {

namespace {

// How libspectrum 1.5.0 steps over a .tzx block, by its type: a fixed part
// behind the type byte, the count among it, then the count times the size
// of an item.  It steps by what it reads rather than by the lengths the
// format gives: over 4 bytes of a stop-the-tape block and 5 of a signal
// level block whatever their length fields say, and over a select or an
// archive info block entry by entry (kEntries).  Blocks of the types it
// does not read end its reading, and so this walk.
struct TzxBlock {
  uint8_t type;
  uint8_t fixed;       // bytes behind the type byte, the count among them
  uint8_t countAt;     // where in the fixed part the count lies
  uint8_t countBytes;  // 0: the block is the fixed part alone
  uint8_t itemSize;
};

const uint8_t kGeneralisedData = 0x19;
const uint32_t kGeneralisedDataHeader = 14;  // a pause, then each table's counts
const uint8_t kGlue = 0x5A;  // between two tapes made one: no block of its own

const TzxBlock kTzxBlocks[] = {
    {0x10, 0x04, 0x02, 2, 1},  // standard speed data
    {0x11, 0x12, 0x0F, 3, 1},  // turbo speed data
    {0x12, 0x04, 0, 0, 0},     // pure tone
    {0x13, 0x01, 0x00, 1, 2},  // pulse sequence
    {0x14, 0x0A, 0x07, 3, 1},  // pure data
    {0x15, 0x08, 0x05, 3, 1},  // direct recording
    {0x19, 0x04, 0x00, 4, 1},  // generalised data
    {0x20, 0x02, 0, 0, 0},     // pause
    {0x21, 0x01, 0x00, 1, 1},  // group start
    {0x22, 0x00, 0, 0, 0},     // group end
    {0x23, 0x02, 0, 0, 0},     // jump
    {0x24, 0x02, 0, 0, 0},     // loop start
    {0x25, 0x00, 0, 0, 0},     // loop end
    {0x2A, 0x04, 0, 0, 0},     // stop the tape on a 48K machine
    {0x2B, 0x05, 0, 0, 0},     // signal level
    {0x30, 0x01, 0x00, 1, 1},  // text
    {0x31, 0x02, 0x01, 1, 1},  // message
    {0x33, 0x01, 0x00, 1, 3},  // hardware type
    {0x35, 0x14, 0x10, 4, 1},  // custom info
    {kGlue, 0x09, 0, 0, 0},
};

// Blocks of entries, each a fixed part and a string of a length byte and
// that many letters, behind a length word and a count byte.  Only the
// select block's length word is checked against what is left.
struct TzxEntries {
  uint8_t type;
  uint8_t entryFixed;
  bool lengthChecked;
};

const TzxEntries kEntries[] = {
    {0x28, 2, true},   // select: an offset per entry
    {0x32, 1, false},  // archive info: an id per entry
};

const size_t kTzxHeaderSize = 10;

// The block of entries at `at` (its type byte left behind), `left` bytes
// being left: its `length`, or false when libspectrum would refuse it.
bool entriesLength(const TzxEntries& kind, const uint8_t* at, size_t left,
                   size_t& length) {
  if (left < 3 || (kind.lengthChecked && base::littleEndian(at, 2) > left - 2))
    return false;
  length = 3;
  for (size_t entry = 0; entry < at[2]; ++entry) {
    if (left - length < kind.entryFixed + 1u)
      return false;
    length += kind.entryFixed;
    const size_t letters = at[length];
    length += 1;
    if (left - length < letters)
      return false;
    length += letters;
  }
  return true;
}

// The block of type `type` at `at` (its type byte left behind), `left`
// bytes being left: its `length`, or false when libspectrum would not
// read it.
bool tzxBlockLength(uint8_t type, const uint8_t* at, size_t left, size_t& length) {
  for (const TzxEntries& kind : kEntries)
    if (kind.type == type)
      return entriesLength(kind, at, left, length);
  for (const TzxBlock& block : kTzxBlocks) {
    if (block.type != type)
      continue;
    if (left < block.fixed)
      return false;
    length = block.fixed;
    if (block.countBytes) {
      const uint64_t items = base::littleEndian(at + block.countAt, block.countBytes);
      if (items * block.itemSize > left - length)
        return false;
      length += static_cast<size_t>(items * block.itemSize);
    }
    return true;
  }
  return false;
}

// The size of a generalised data block's body (from its pause on) that
// exactly holds its pilot and data symbol tables and their two streams,
// counted in 64 bits as libspectrum reads them: a table has the symbols
// its byte says, or 256 for 0 when its stream has any, each an edge byte
// and a word per pulse; a pilot stream entry is a symbol byte and a
// repeat word; a data symbol takes the fewest bits that number the table's
// symbols.  libspectrum checks the block against none of this: its
// bookkeeping adds each table read to what is left.
uint64_t generalisedDataSize(const uint8_t* body) {
  const uint64_t pilotStream = base::littleEndian(body + 2, 4);
  const uint64_t pilotPulses = body[6];
  const uint64_t dataStream = base::littleEndian(body + 8, 4);
  const uint64_t dataPulses = body[12];
  auto symbols = [](uint8_t count, uint64_t stream) -> uint64_t {
    return count == 0 && stream ? 256 : count;
  };
  const uint64_t pilotSymbols = symbols(body[7], pilotStream);
  const uint64_t dataSymbols = symbols(body[13], dataStream);
  uint64_t bits = 0;
  while ((uint64_t{1} << bits) < dataSymbols)
    ++bits;
  return 14 + (pilotStream ? pilotSymbols * (1 + 2 * pilotPulses) : 0) + 3 * pilotStream +
         (dataStream ? dataSymbols * (1 + 2 * dataPulses) : 0) +
         (bits * dataStream + 7) / 8;
}

}  // namespace

TapeBlocks walkTapeBlocks(const uint8_t* bytes, size_t size, bool tzx) {
  TapeBlocks blocks;
  size_t at = tzx ? kTzxHeaderSize : 0;
  while (at < size && blocks.count <= kMaxTapeBlocks) {
    size_t length;  // of the whole block from `at`
    if (tzx) {
      const uint8_t type = bytes[at];
      size_t body;
      if (!tzxBlockLength(type, bytes + at + 1, size - at - 1, body))
        break;
      length = 1 + body;
      if (type == kGlue) {
        at += length;
        continue;
      }
      ++blocks.count;
      if (type == kGeneralisedData) {
        const uint32_t declared = base::littleEndian(bytes + at + 1, 4);
        if (declared < kGeneralisedDataHeader)
          break;  // refused by libspectrum itself
        const uint64_t needed = generalisedDataSize(bytes + at + 5);
        if (needed != declared) {
          blocks.damagedBlock = blocks.count;
          blocks.damagedNeeds = needed;
          blocks.damagedHolds = declared;
          break;
        }
      }
    } else {
      if (size - at < 2)
        break;
      length = 2 + base::littleEndian(bytes + at, 2);
      ++blocks.count;
      if (length > size - at)
        break;
    }
    at += length;
  }
  return blocks;
}

}  // namespace dorvane::formats
