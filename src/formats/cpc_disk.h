// SPDX-License-Identifier: GPL-3.0-or-later
// Amstrad CPC disk images (.dsk, standard and extended), read through
// libdsk.  The AMSDOS directory names the files; a binary file (one with
// an AMSDOS header of type binary) loads at the address its header gives,
// and each that spans the address of the CPC's database header is a
// program.  From there on a disk is read as a CPC snapshot of the same
// memory would be.  A row of the reader table.
#ifndef DORVANE_FORMATS_CPC_DISK_H_
#define DORVANE_FORMATS_CPC_DISK_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/contents.h"
#include "formats/reader.h"

namespace dorvane::formats {

std::vector<std::string> cpcDiskExtensions();

/// The disk when its contents begin with the signature of either kind of
/// disk image, its directory read; null otherwise.  Fails for a disk that
/// cannot be read, or holds no program.
std::unique_ptr<RecognisedFile> recogniseCpcDisk(Source& source, LoadNotes& notes);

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
