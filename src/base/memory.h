// SPDX-License-Identifier: GPL-3.0-or-later
// Emulated memory and the one gate through which everything reads it.
#ifndef DORVANE_BASE_MEMORY_H_
#define DORVANE_BASE_MEMORY_H_

#include <array>
#include <cstdint>
#include <string>

namespace dorvane::base {

/// The largest window of memory that any machine's image keeps.
const int kImageCapacity = 0xA500;

/// Thrown by the gate for an address outside the window.  Whoever knows
/// what the memory holds turns it into a diagnostic.
struct InvalidAddress {
  uint16_t address;
};

[[noreturn]] void refuseAddress(uint16_t address);

/// An address as every report writes it: "0x5c0f".
std::string hexAddress(uint16_t address);

/// A window of a machine's 64K: byte i holds address baseAddress + i.
struct MemoryImage {
  uint16_t baseAddress = 0;
  uint16_t length = 0;
  std::array<uint8_t, kImageCapacity> bytes{};

  /// A window that reaches the top of the address space needs no upper
  /// test, so one comparison serves every machine.
  bool contains(uint16_t address) const {
    return address >= baseAddress && address - baseAddress < length;
  }

  uint8_t peekByte(uint16_t address) const {
    if (!contains(address)) [[unlikely]]
      refuseAddress(address);
    return bytes[address - baseAddress];
  }

  /// Little-endian.  The high byte is read first, so a word that straddles
  /// the end of the window names the address after `address`.
  uint16_t peekWord(uint16_t address) const {
    const uint8_t high = peekByte(static_cast<uint16_t>(address + 1));
    const uint8_t low = peekByte(address);
    return static_cast<uint16_t>(low | high << 8);
  }
};

}  // namespace dorvane::base

#endif  // DORVANE_BASE_MEMORY_H_
