// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/snapshot.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "base/stop.h"
#include "formats/machine.h"
#include "formats/spectrum_library.h"

namespace dorvane::exports {

namespace {

// RAM follows the 16K ROM; a byte at address a has the index a - kRamStart in the vector
// snapshotMemory builds.
const uint16_t kRamStart = 0x4000;
const uint16_t kAttributes = 0x5800;
const uint16_t kPrinterBuffer = 0x5B00;
const uint32_t kPageSize = 0x4000;

// EI; HALT; JR back to the EI: the machine idles, taking its interrupts.
const uint8_t kWaitCode[] = {0xFB, 0x76, 0x18, 0xFC};

// Frees through the library's function table, so it may run only once openSpectrumLibrary has
// succeeded.
struct SnapFree {
  void operator()(libspectrum_snap* snap) const { formats::lib.snap_free(snap); }
};

libspectrum_id_t libraryId(SnapshotKind kind) {
  switch (kind) {
    case SnapshotKind::Z80: return LIBSPECTRUM_ID_SNAPSHOT_Z80;
    case SnapshotKind::Szx: return LIBSPECTRUM_ID_SNAPSHOT_SZX;
    case SnapshotKind::Sna: return LIBSPECTRUM_ID_SNAPSHOT_SNA;
  }
  return LIBSPECTRUM_ID_UNKNOWN;
}

// The registers of a machine that waits in the loop: the ROM's interrupt
// routine needs IY on the system variables, and the calculator H'L' as
// the ROM leaves it.
void setRegisters(libspectrum_snap* snap) {
  formats::lib.snap_set_pc(snap, kWaitLoop);
  // snapshotMemory puts the loop's address at this place, so a return taken from here leads back
  // into the loop.
  formats::lib.snap_set_sp(snap, kWaitStack);
  formats::lib.snap_set_iy(snap, 0x5C3A);
  formats::lib.snap_set_hl_(snap, 0x2758);
  formats::lib.snap_set_i(snap, 0x3F);
  // In mode 1 an interrupt calls the ROM routine at 0x0038, the one that needs IY as set above.
  formats::lib.snap_set_im(snap, 1);
  formats::lib.snap_set_iff1(snap, 1);
  formats::lib.snap_set_iff2(snap, 1);
  formats::lib.snap_set_out_ula(snap, 7);  // white border
}

}  // namespace

std::optional<SnapshotKind> snapshotKindOf(const std::string& path) {
  const size_t dot = path.rfind('.');
  // A slash after the last dot means the dot belongs to a directory: "games.d/quest" has no
  // extension, while "quest.SNA" goes on and matches "sna".
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
    return std::nullopt;
  std::string extension = path.substr(dot + 1);
  for (char& c : extension)
    c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  if (extension == "z80")
    return SnapshotKind::Z80;
  if (extension == "szx")
    return SnapshotKind::Szx;
  if (extension == "sna")
    return SnapshotKind::Sna;
  return std::nullopt;
}

std::vector<uint8_t> snapshotMemory(const formats::LoadedImage& image) {
  // 0xC000 bytes, exactly the three pages of 0x4000 that writeSnapshot cuts it into.
  std::vector<uint8_t> ram(0x10000 - kRamStart, 0);
  // 0x38 is paper 7 with ink 0, black on white, over the 768 attribute cells from 0x5800 to
  // 0x5AFF.
  std::fill(ram.begin() + (kAttributes - kRamStart),
            ram.begin() + (kPrinterBuffer - kRamStart), 0x38);
  std::copy(std::begin(kWaitCode), std::end(kWaitCode),
            ram.begin() + (kWaitLoop - kRamStart));
  // Low byte first, as the Z80 pops an address.
  ram[kWaitStack - kRamStart] = kWaitLoop & 0xFF;
  ram[kWaitStack + 1 - kRamStart] = kWaitLoop >> 8;
  const base::MemoryImage& m = image.memory;
  // Copied last, so the game's own bytes win wherever they overlap the attributes, the loop or its
  // stack.
  std::copy(m.bytes.begin(), m.bytes.begin() + m.length,
            ram.begin() + (m.baseAddress - kRamStart));
  return ram;
}

std::vector<uint8_t> writeSnapshot(const formats::LoadedImage& image, SnapshotKind kind,
                                   const std::string& path) {
  if (image.machine != formats::Machine::Spectrum)
    base::stopRun(1, path + ": the game is for the " +
                   std::string(traitsOf(image.machine).name) +
                   "; snapshot writes ZX Spectrum snapshots only\n");
  std::string problem;
  if (!formats::openSpectrumLibrary(problem))
    base::stopRun(1, path + ": writing a snapshot needs libspectrum (" +
                   formats::kSpectrumLibraryName + "): " + problem + "\n");
  const std::vector<uint8_t> ram = snapshotMemory(image);
  // Declared before `snap`, so the snapshot is freed while the session still stands.
  formats::SpectrumLibrarySession session;
  std::unique_ptr<libspectrum_snap, SnapFree> snap(formats::lib.snap_alloc());
  formats::lib.snap_set_machine(snap.get(), LIBSPECTRUM_MACHINE_48);
  // A 48K machine's RAM is pages 5, 2 and 0, from 0x4000 up.
  const int pages[3] = {5, 2, 0};
  for (int slot = 0; slot < 3; ++slot) {
    // Allocated by the library because the snapshot takes the page over and snap_free releases it.
    // Slot 1, for example, is page 2 and holds 0x8000 to 0xBFFF.
    auto* page = static_cast<libspectrum_byte*>(formats::lib.malloc_n(kPageSize, 1));
    memcpy(page, ram.data() + slot * kPageSize, kPageSize);
    formats::lib.snap_set_pages(snap.get(), pages[slot], page);
  }
  setRegisters(snap.get());
  // Null and zero tell the library to allocate the buffer itself, so it must also be freed by the
  // library.
  libspectrum_byte* buffer = nullptr;
  size_t length = 0;
  int lost = 0;
  const libspectrum_error error = formats::lib.snap_write(
      &buffer, &length, &lost, snap.get(), libraryId(kind), nullptr, 0);
  std::vector<uint8_t> bytes;
  // Copied out before the buffer is freed, and the buffer is freed before the error is reported,
  // so both outcomes release it.
  if (error == LIBSPECTRUM_ERROR_NONE)
    bytes.assign(buffer, buffer + length);
  formats::lib.free(buffer);
  if (error != LIBSPECTRUM_ERROR_NONE)
    base::stopRun(1, path + ": libspectrum could not write the snapshot: " +
                   formats::libraryDetail(error) + "\n");
  return bytes;
}

}  // namespace dorvane::exports
