// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/machine.h"

#include <cstring>

namespace dorvane::formats {

namespace {

// Indexed by Machine.
const MachineTraits kMachines[] = {
    // A 27-byte register header, then RAM from 0x4000.
    {"ZX Spectrum", "spectrum", 0x5C00, 0xA400, "", 0, 0x1C1B, 32, 0, 31, 0xFF},
    {"Amstrad CPC", "cpc", 0x1B00, 0xA500, "MV - SNA", 9, 0x1C00, 40, 0x1BD1, 0, 0xFF},
    {"Commodore 64", "c64", 0x0800, 0xA500, "VICE Snapshot File\x1A", 19, 0x0874, 40,
     0x0804, 0, 0x7F},
};

}  // namespace

const MachineTraits& traitsOf(Machine machine) {
  return kMachines[static_cast<int>(machine)];
}

Machine machineBySignature(const uint8_t* bytes, size_t size) {
  // The two cannot both match: they differ in their first byte.
  const Machine kSigned[] = {Machine::Cpc, Machine::C64};
  for (Machine machine : kSigned) {
    const MachineTraits& traits = traitsOf(machine);
    if (size >= traits.signatureLength &&
        memcmp(bytes, traits.snapshotSignature, traits.signatureLength) == 0)
      return machine;
  }
  return Machine::Spectrum;
}

}  // namespace dorvane::formats
