// SPDX-License-Identifier: GPL-3.0-or-later
#include "quill/header.h"

namespace dorvane::quill {

namespace {

// A Spectrum database begins 13 bytes after the six colour controls INK,
// PAPER, FLASH, BRIGHT, INVERSE and OVER, each with one parameter byte.
const uint16_t kSignatureDistance = 13;

bool signatureAt(const base::MemoryImage& memory, uint16_t p) {
  for (uint8_t i = 0; i < 6; ++i)
    if (memory.peekByte(static_cast<uint16_t>(p + 2 * i)) != 16 + i)
      return false;
  return true;
}

}  // namespace

std::optional<uint16_t> locateDatabase(formats::Machine machine, const base::MemoryImage& memory) {
  const formats::MachineTraits& traits = traitsOf(machine);
  if (traits.headerAddress != 0)
    return traits.headerAddress;
  // The last candidate is 0xFFF4, so the code 21 at p + 10 never passes
  // 0xFFFE.
  for (uint32_t p = memory.baseAddress; p <= 0xFFF4; ++p)
    if (signatureAt(memory, static_cast<uint16_t>(p)))
      return static_cast<uint16_t>(p + kSignatureDistance);
  return std::nullopt;
}

DatabaseHeader readHeader(const base::MemoryImage& memory, Layout layout,
                          uint16_t headerAddress) {
  const HeaderOffsets& at = traitsOf(layout).header;
  const uint16_t h = headerAddress;
  auto address = [h](int offset) { return static_cast<uint16_t>(h + offset); };
  auto byteAt = [&](int offset) { return memory.peekByte(address(offset)); };
  auto wordAt = [&](int offset) -> uint16_t {
    return offset < 0 ? 0 : memory.peekWord(address(offset));
  };

  DatabaseHeader header;
  header.headerAddress = h;
  header.pointerBase = address(at.pointerBase);
  header.carryLimit = byteAt(0);
  header.objectCount = byteAt(1);
  header.locationCount = byteAt(2);
  header.messageCount = byteAt(3);
  header.systemMessageCount =
      at.systemMessageCount < 0 ? kEarlySystemMessages : byteAt(at.systemMessageCount);
  header.responseTable = wordAt(at.responseTable);
  header.processTable = wordAt(at.processTable);
  header.objectTextTable = wordAt(at.objectTextTable);
  header.locationTextTable = wordAt(at.locationTextTable);
  header.messageTextTable = wordAt(at.messageTextTable);
  // Read in the order the fields lie, so that a header running off the
  // image fails at its first missing byte.
  if (at.systemMessageTable >= 0)
    header.systemMessageTable = wordAt(at.systemMessageTable);
  header.connectionTable = wordAt(at.connectionTable);
  header.vocabulary = wordAt(at.vocabulary);
  header.objectStartTable = wordAt(at.objectStartTable);
  if (at.systemMessageTable < 0) {
    // No pointer table: the system messages follow the 168 bytes of the
    // user-defined graphics.
    header.systemMessageTable =
        static_cast<uint16_t>(memory.peekWord(kUdgVariable) + 168);
  }
  header.objectWordTable = wordAt(at.objectWordTable);
  header.tokenTable = at.tokenTable < 0 ? 0 : address(at.tokenTable);
  return header;
}

}  // namespace dorvane::quill
