// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the database in a memory image and reading its header.
#ifndef DORVANE_QUILL_HEADER_H_
#define DORVANE_QUILL_HEADER_H_

#include <cstdint>
#include <optional>

#include "base/memory.h"
#include "formats/machine.h"
#include "quill/layout.h"

namespace dorvane::quill {

struct DatabaseHeader {
  uint16_t headerAddress = 0;
  uint16_t pointerBase = 0;
  uint8_t carryLimit = 0;
  uint8_t objectCount = 0;
  uint8_t locationCount = 0;
  uint8_t messageCount = 0;
  uint8_t systemMessageCount = 0;
  uint16_t responseTable = 0;
  uint16_t processTable = 0;
  uint16_t objectTextTable = 0;
  uint16_t locationTextTable = 0;
  uint16_t messageTextTable = 0;
  // Later layouts: a pointer table.  Early ones: system message 0 itself.
  uint16_t systemMessageTable = 0;
  uint16_t connectionTable = 0;
  uint16_t vocabulary = 0;
  uint16_t objectStartTable = 0;
  uint16_t objectWordTable = 0;
  uint16_t tokenTable = 0;
};

/// The Spectrum system variable UDG: the address of the 21 user-defined
/// graphics, behind which an early database keeps its system messages.
const uint16_t kUdgVariable = 23675;

/// An early database has 32 system messages and no count for them.
const uint8_t kEarlySystemMessages = 32;

/// The address of the header: fixed on the CPC and the Commodore 64; on the
/// Spectrum right behind the lowest signature (the six colour controls INK
/// to OVER, each with a parameter), or nothing when there is none.
std::optional<uint16_t> locateDatabase(formats::Machine machine, const base::MemoryImage& memory);

/// Reads every field at once from the layout's offsets.
DatabaseHeader readHeader(const base::MemoryImage& memory, Layout layout,
                          uint16_t headerAddress);

}  // namespace dorvane::quill

#endif  // DORVANE_QUILL_HEADER_H_
