// SPDX-License-Identifier: GPL-3.0-or-later
// Spectrum snapshots through libspectrum: the RAM pages that a 48K
// program sees, whatever machine the snapshot was taken on.
#include <cstring>
#include <memory>

#include "formats/notes.h"
#include "formats/spectrum_formats.h"
#include "formats/spectrum_identify.h"
#include "formats/spectrum_library.h"
#include "formats/szx_chunks.h"

namespace dorvane::formats {

namespace {

const uint16_t kPageSize = 0x4000;

struct SnapFree {
  void operator()(libspectrum_snap* snap) const { lib.snap_free(snap); }
};

// The RAM page that a snapshot has paged in at slot * 0x4000 (slot 1 to 3).
int pageInSlot(libspectrum_snap* snap, int slot) {
  const int capabilities = lib.machine_capabilities(lib.snap_machine(snap));
  const uint8_t plus3Port = lib.snap_out_plus3_memoryport(snap);
  if ((capabilities & *lib.capability_plus3_memory) && (plus3Port & 0x01)) {
    // The +2A/+3 all-RAM configurations, by bits 1 and 2 of port 0x1FFD.
    static const int kAllRam[4][4] = {
        {0, 1, 2, 3}, {4, 5, 6, 7}, {4, 5, 6, 3}, {4, 7, 6, 3}};
    return kAllRam[(plus3Port >> 1) & 3][slot];
  }
  static const int kFixed[3] = {0, 5, 2};
  if (slot < 3)
    return kFixed[slot];
  if (capabilities & *lib.capability_128_memory)
    return lib.snap_out_128_memoryport(snap) & 0x07;
  return 0;  // a 48K snapshot keeps 0xC000 to 0xFFFF in page 0
}

}  // namespace

void readSpectrumSnapshot(const Contents& input, const SpectrumFormat& format,
                          uint8_t* memory) {
  const std::string& path = input.path;
  const uint8_t* bytes = input.data();
  size_t size = input.size;
  SzxChunks szx;
  if (format.id == LIBSPECTRUM_ID_SNAPSHOT_SZX) {
    szx = szxChunks(bytes, size, kInputMargin);
    if (!szx.problem.empty())
      failLoading(path,
                  std::string("cannot read the ") + format.name + ": " + szx.problem);
    bytes = szx.bytes.data();
    size = szx.bytes.size() - kInputMargin;
  }
  std::unique_ptr<libspectrum_snap, SnapFree> snap(lib.snap_alloc());
  // Read as the format it was told (and checked) to be.
  libspectrum_error error =
      lib.snap_read(snap.get(), bytes, size, format.id, input.name.c_str());
  if (error != LIBSPECTRUM_ERROR_NONE)
    failSpectrumRead(path, format, error);
  for (int slot = 1; slot <= 3; ++slot) {
    const int page = pageInSlot(snap.get(), slot);
    const libspectrum_byte* ram = lib.snap_pages(snap.get(), page);
    // libspectrum leaves pages out of a truncated file without an error.
    if (!ram)
      failLoading(path, std::string("the ") + format.name + " holds no RAM page " +
                            std::to_string(page) +
                            " (a damaged file, or not a 48K machine)");
    if (blockSize(ram) < kPageSize)
      failLoading(path, std::string("the ") + format.name +
                            " holds only part of RAM page " + std::to_string(page));
    memcpy(memory + slot * kPageSize, ram, kPageSize);
  }
}

}  // namespace dorvane::formats
