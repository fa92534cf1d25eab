// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/vice_modules.h"

#include <algorithm>
#include <cstring>

#include "base/bytes.h"

namespace dorvane::formats {

namespace {

// Walks a snapshot's modules from the front, each one's stored size giving the start of the next,
// until C64MEM turns up and its RAM can be located in the file. The walk keeps its offset within
// the file, so the bytes left never wrap below zero. An input with no module at the start yields
// an empty result, while a fault met after that ends the walk with a message.
const size_t kFileHeader = 37;
const char kVersionChunk[] = "VICE Version\x1A";
const size_t kVersionChunkSize = 21;
const size_t kModuleHeader = 22;
const size_t kNameSize = 16;
// The CPU port's two bytes, EXROM and GAME.
const size_t kBeforeRam = 4;
const size_t kRamSize = 0x10000;

// A space does not count, so a name field holding one fails the zero check in moduleName and comes
// back as "".
bool printable(uint8_t c) {
  return c > ' ' && c < 127;
}

// A module's name: printable characters, then zeros to the end of the
// field; "" when the field is no such name.
std::string moduleName(const uint8_t* field) {
  size_t n = 0;
  while (n < kNameSize && printable(field[n]))
    ++n;
  for (size_t i = n; i < kNameSize; ++i)
    if (field[i] != 0)
      return "";
  return std::string(reinterpret_cast<const char*>(field), n);
}

bool allZero(const uint8_t* bytes, size_t count) {
  return std::all_of(bytes, bytes + count, [](uint8_t b) { return b == 0; });
}

ViceChain broken(std::string problem) {
  ViceChain chain;
  chain.verdict = ViceChain::Verdict::Broken;
  chain.problem = "the VICE snapshot's modules cannot be followed: " + std::move(problem);
  return chain;
}

}  // namespace

ViceChain walkViceModules(const uint8_t* bytes, size_t size, size_t ramNeeded) {
  ViceChain chain;
  if (size < kFileHeader)
    return chain;
  size_t at = kFileHeader;
  chain.kind = "VICE snapshot";
  // The signature's closing NUL is left out of the comparison: 13 bytes are matched, and the
  // version bytes start right behind them.
  if (size - at >= kVersionChunkSize &&
      memcmp(bytes + at, kVersionChunk, sizeof kVersionChunk - 1) == 0) {
    const uint8_t* version = bytes + at + sizeof kVersionChunk - 1;
    chain.kind = "VICE " + std::to_string(version[0]) + "." + std::to_string(version[1]) +
                 " snapshot";
    at += kVersionChunkSize;
  }
  // Where a module would begin there is none: the oldest layout, or a
  // file written by hand.
  if (size - at < kModuleHeader || moduleName(bytes + at).empty())
    return ViceChain{};

  int modules = 0;
  while (at < size) {
    const size_t left = size - at;
    if (left < kModuleHeader) {
      // Fewer than 22 zero bytes at the end pass as padding, but the result is still Broken, since
      // C64MEM would have returned earlier; only the message differs.
      if (allZero(bytes + at, left))
        break;
      return broken(std::to_string(left) + " bytes at offset " + std::to_string(at) +
                    " after the last module are no module");
    }
    const std::string name = moduleName(bytes + at);
    if (name.empty())
      return broken("the module at offset " + std::to_string(at) + " has no name");
    // The size sits at offset 18, behind the name and two version bytes.
    const uint32_t length = base::littleEndian(bytes + at + kNameSize + 2, 4);
    const std::string where = "module " + name + " at offset " + std::to_string(at);
    if (length < kModuleHeader)
      return broken(where + " gives its size as " + std::to_string(length) +
                    ", less than its own 22-byte header");
    if (length > left)
      return broken(where + " is " + std::to_string(length) +
                    " bytes long, but the file has " + std::to_string(left) +
                    " bytes left");
    ++modules;
    if (name == "C64MEM") {
      // The test comes first because the subtraction is unsigned and would wrap for a length of 22
      // to 25. A length of 65562 gives exactly 65536 bytes; anything longer is capped there.
      const size_t ram = length < kModuleHeader + kBeforeRam
                             ? 0
                             : std::min(kRamSize, length - kModuleHeader - kBeforeRam);
      if (ram < ramNeeded)
        return broken(where + " holds " + std::to_string(ram) +
                      " bytes of RAM; the game's " + "memory reaches " +
                      std::to_string(ramNeeded));
      chain.verdict = ViceChain::Verdict::Found;
      chain.ramOffset = at + kModuleHeader + kBeforeRam;
      chain.ramLength = ram;
      return chain;
    }
    // Since length is at most left, this lands on size at the furthest.
    at += length;
  }
  return broken("none of its " + std::to_string(modules) +
                " modules is C64MEM, which holds a C64's memory");
}

}  // namespace dorvane::formats
