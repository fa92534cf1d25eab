// SPDX-License-Identifier: GPL-3.0-or-later
// Amstrad CPC disk images (.dsk, standard and extended), read through
// libdsk.  The AMSDOS directory names the files; a binary file (one with
// an AMSDOS header of type binary) loads at the address its header gives,
// and each that spans the address of the CPC's database header is a
// program.  From there on a disk is read as a CPC snapshot of the same
// memory would be.
#ifndef DORVANE_FORMATS_CPC_DISK_H_
#define DORVANE_FORMATS_CPC_DISK_H_

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "formats/contents.h"
#include "formats/formats.h"

namespace dorvane::formats {

/// True when the contents begin with the signature of either kind of
/// disk image.
bool isCpcDisk(const Contents& contents);

/// The chosen program of the disk.  Writes "CPC disk read." to `notes`,
/// and the programs when there are several.
LoadedImage loadCpcDisk(const Contents& contents, FILE* notes,
                        const LoadChoice& choice);

Catalogue cpcDiskCatalogue(const Contents& contents);

// ---- The AMSDOS pieces, for the tests

/// What the 128-byte header in front of an AMSDOS file says, when its
/// checksum holds.
struct AmsdosHeader {
  uint8_t type;  // bits 1 to 3 the kind (1 binary), bit 0 protection
  uint16_t loadAddress;
  uint32_t length;
  bool binary() const { return ((type >> 1) & 7) == 1; }
  bool isProtected() const { return type & 1; }
};

std::optional<AmsdosHeader> amsdosHeaderOf(const uint8_t* record);

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_CPC_DISK_H_
