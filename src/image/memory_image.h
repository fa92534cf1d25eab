// The emulated memory of the loaded snapshot and the two reads through
// which every other part of the program sees it.
#ifndef DORVANE_IMAGE_MEMORY_IMAGE_H_
#define DORVANE_IMAGE_MEMORY_IMAGE_H_

#include <cstdint>
#include <cstdio>

enum class Machine : uint8_t { Spectrum = 0, Cpc = 1, C64 = 2 };

// The largest window of the three machines.
const int kImageCapacity = 0xA500;

struct MemoryImage {
  Machine machine = Machine::Spectrum;
  uint16_t baseAddress = 0x5C00;
  uint16_t length = 0xA400;
  uint8_t bytes[kImageCapacity] = {};
};

extern MemoryImage image;

/// Opens `path`, recognises the machine, reads its memory window into
/// `image` and may set dbVersion.  Returns the open file (closed by the
/// driver); on failure closes it and stops the run.
FILE* loadSnapshot(const char* path);

/// Writes the invalid-address diagnostic for `address` and stops the run.
[[noreturn]] void invalidAddress(uint16_t address);

/// True when `address` lies inside the window.  The Spectrum window reaches
/// the top of the address space, so one test serves all three machines.
inline bool inImage(uint16_t address) {
  return address >= image.baseAddress &&
         address - image.baseAddress < image.length;
}

/// The byte at an emulated address; stops the run outside the window.
inline uint8_t peekByte(uint16_t address) {
  if (!inImage(address))
    invalidAddress(address);
  return image.bytes[address - image.baseAddress];
}

/// The little-endian word at `address`.  The high byte is read first, so a
/// word that straddles the end names the address after `address`.
inline uint16_t peekWord(uint16_t address) {
  uint8_t high = peekByte(static_cast<uint16_t>(address + 1));
  uint8_t low = peekByte(address);
  return static_cast<uint16_t>(low | high << 8);
}

#endif  // DORVANE_IMAGE_MEMORY_IMAGE_H_
