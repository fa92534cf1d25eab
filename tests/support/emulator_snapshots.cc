// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/emulator_snapshots.h"

#include <stdexcept>

namespace dorvane::support {

namespace {

// Assembles emulator snapshot files in memory, with multi-byte numbers little-endian. A caller
// fills a ViceFile or a CpcVersion3File, for which c64MemModule, cpuModule and encodeMem0 make
// typical contents, and viceBytes or cpcVersion3Bytes writes the header and then the modules or
// chunks in their given order. Sizes are computed from the data unless the caller sets one, which
// is written unchanged even if it disagrees.
void put32(std::vector<uint8_t>& to, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    to.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Pads with zeros, and throws rather than cut a name short.
void putPadded(std::vector<uint8_t>& to, const std::string& text, size_t width) {
  if (text.size() > width)
    throw std::invalid_argument("a name too long for its field: " + text);
  to.insert(to.end(), text.begin(), text.end());
  to.insert(to.end(), width - text.size(), 0);
}

}  // namespace

// For 64K and no extra bytes the payload is 4 + 65536 bytes, so viceBytes writes a size of 65562.
ViceModule c64MemModule(const std::vector<uint8_t>& memory, size_t extra) {
  ViceModule module{"C64MEM", {0x37, 0x2F, 1, 1}, std::nullopt};
  module.payload.insert(module.payload.end(), memory.begin(), memory.end());
  module.payload.insert(module.payload.end(), extra, 0);
  return module;
}

// `size` includes the module header and must be at least 22, or the unsigned subtraction wraps.
ViceModule cpuModule(size_t size) {
  return {"MAINCPU", std::vector<uint8_t>(size - 22, 0), std::nullopt};
}

std::vector<uint8_t> viceBytes(const ViceFile& file) {
  std::vector<uint8_t> bytes;
  const std::string magic = "VICE Snapshot File\x1A";
  bytes.insert(bytes.end(), magic.begin(), magic.end());
  bytes.push_back(2);  // the snapshot format's version: 2.0
  bytes.push_back(0);
  putPadded(bytes, file.machine, 16);
  if (file.viceVersion) {
    const std::string chunk = "VICE Version\x1A";
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    bytes.push_back(file.viceVersion->first);
    bytes.push_back(file.viceVersion->second);
    bytes.push_back(0);
    bytes.push_back(0);
    put32(bytes, 43000);  // the revision
  }
  for (const ViceModule& module : file.modules) {
    putPadded(bytes, module.name, 16);
    bytes.push_back(0);
    bytes.push_back(1);
    put32(bytes,
          module.sizeField.value_or(static_cast<uint32_t>(22 + module.payload.size())));
    bytes.insert(bytes.end(), module.payload.begin(), module.payload.end());
  }
  bytes.insert(bytes.end(), file.trailer.begin(), file.trailer.end());
  return bytes;
}

std::vector<uint8_t> encodeMem0(const std::vector<uint8_t>& memory) {
  std::vector<uint8_t> coded;
  for (size_t i = 0; i < memory.size();) {
    size_t run = 1;
    // The count has to fit one byte: 300 zeros become E5 FF 00 and E5 2D 00.
    while (i + run < memory.size() && run < 255 && memory[i + run] == memory[i])
      ++run;
    const uint8_t value = memory[i];
    // Shorter runs stay plain because three coded bytes would save nothing. 0xE5 is the escape
    // byte, so it is coded at any length: E5 00 for one, E5 02 E5 for two.
    if (run >= 3 || value == 0xE5) {
      if (value == 0xE5 && run == 1) {
        coded.insert(coded.end(), {0xE5, 0x00});
      } else {
        coded.insert(coded.end(), {0xE5, static_cast<uint8_t>(run), value});
      }
      i += run;
    } else {
      coded.push_back(value);
      ++i;
    }
  }
  return coded;
}

std::vector<uint8_t> cpcVersion3Bytes(const CpcVersion3File& file) {
  if (file.plain.size() % 1024 != 0)
    throw std::invalid_argument("a plain copy of whole kilobytes");
  std::vector<uint8_t> bytes(256, 0);
  const std::string magic = "MV - SNA";
  std::copy(magic.begin(), magic.end(), bytes.begin());
  bytes[0x10] = 3;
  const size_t kilobytes = file.plain.size() / 1024;
  // The size is in kilobytes, low byte first: 64K gives 40 00.
  bytes[0x6B] = static_cast<uint8_t>(kilobytes & 0xFF);
  bytes[0x6C] = static_cast<uint8_t>(kilobytes >> 8);
  bytes.insert(bytes.end(), file.plain.begin(), file.plain.end());
  for (const CpcChunk& chunk : file.chunks) {
    putPadded(bytes, chunk.name, 4);
    put32(bytes, chunk.lengthField.value_or(static_cast<uint32_t>(chunk.data.size())));
    bytes.insert(bytes.end(), chunk.data.begin(), chunk.data.end());
  }
  return bytes;
}

}  // namespace dorvane::support
