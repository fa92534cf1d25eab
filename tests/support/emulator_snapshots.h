// SPDX-License-Identifier: GPL-3.0-or-later
// Snapshot files as today's emulators write them, around a fixture's 64K:
// VICE files with a module chain, version 3 CPC files with chunks.  Each
// piece can be bent, so that a test builds the hostile file it needs.
#ifndef DORVANE_TESTS_SUPPORT_EMULATOR_SNAPSHOTS_H_
#define DORVANE_TESTS_SUPPORT_EMULATOR_SNAPSHOTS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/layers.h"

namespace dorvane::support {

struct ViceModule {
  std::string name;
  std::vector<uint8_t> payload;       // behind the 22-byte header
  std::optional<uint32_t> sizeField;  // unset: 22 + the payload's size
};

struct ViceFile {
  std::string machine = "C64SC";
  // VICE 2.4.30 and later write their version: {3, 7} is "VICE 3.7".
  std::optional<std::pair<uint8_t, uint8_t>> viceVersion;
  std::vector<ViceModule> modules;
  std::vector<uint8_t> trailer;  // after the last module
};

/// The C64MEM module of `memory` (64K): port, direction, EXROM, GAME, the
/// RAM, then `extra` bytes as newer releases add.
ViceModule c64MemModule(const std::vector<uint8_t>& memory, size_t extra = 0);
/// A main CPU module of `size` bytes in all.
ViceModule cpuModule(size_t size);

std::vector<uint8_t> viceBytes(const ViceFile& file);

struct CpcChunk {
  std::string name;  // four characters
  std::vector<uint8_t> data;
  std::optional<uint32_t> lengthField;  // unset: the data's size
};

struct CpcVersion3File {
  std::vector<uint8_t> plain;  // a whole number of kilobytes, behind the header
  std::vector<CpcChunk> chunks;
};

/// `memory` run-length coded as MEM0 holds it.
std::vector<uint8_t> encodeMem0(const std::vector<uint8_t>& memory);

std::vector<uint8_t> cpcVersion3Bytes(const CpcVersion3File& file);

}  // namespace dorvane::support

#endif  // DORVANE_TESTS_SUPPORT_EMULATOR_SNAPSHOTS_H_
