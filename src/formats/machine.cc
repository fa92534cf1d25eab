// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/machine.h"

#include <cstring>

namespace dorvane::formats {

namespace {

// Indexed by Machine.
//
// The Spectrum's text scrolls on from one location to the next over all
// 24 rows: its "Press any key", which stands on the last row, follows
// straight on a description as soon as the screen has filled once.  The
// CPC's text scrolls in the top 23 of its 25 rows and the message takes
// the last, so two blank rows stand before it while the text scrolls.
// The Commodore 64's text scrolls on over all 25 rows, as the Spectrum's
// does, and the message takes the last.
//
// The line input holds 30 characters on the Spectrum, 37 on the CPC and
// 36 on the Commodore 64.  After an empty line the Spectrum and the CPC
// read on after the same prompt; the Commodore 64 shows the empty line
// and prompts again.
const MachineTraits kMachines[] = {
    // A 27-byte register header, then RAM from 0x4000.
    // The state in the printer buffer, below the window.
    {"ZX Spectrum", "spectrum", 0x5C00, 0xA400, "", 0, 0x1C1B, 32, 0, 31, 0xFF, 24, 23,
     false, 30, false, 0x5B00},
    {"Amstrad CPC", "cpc", 0x1B00, 0xA500, "MV - SNA", 9, 0x1C00, 40, 0x1BD1, 0, 0xFF, 23,
     24, true, 37, false, 0x8F5A},
    {"Commodore 64", "c64", 0x0800, 0xA500, "VICE Snapshot File\x1A", 19, 0x0874, 40,
     0x0804, 0, 0x7F, 25, 24, false, 36, true, 0x8930},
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
