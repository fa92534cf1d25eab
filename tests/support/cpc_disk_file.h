// SPDX-License-Identifier: GPL-3.0-or-later
// Writes Amstrad CPC disk images through libdsk, as a CPC would: AMSDOS
// files in the directory of a data- or system-format disk, binary files
// behind their 128-byte AMSDOS header.
#ifndef DORVANE_TESTS_SUPPORT_CPC_DISK_FILE_H_
#define DORVANE_TESTS_SUPPORT_CPC_DISK_FILE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "support/layers.h"

namespace dorvane::support {

struct AmsdosFile {
  std::string name;       // up to 8 letters
  std::string extension;  // up to 3
  std::vector<uint8_t> bytes;
  // With a header the file is binary (type 2), or protected binary (3), or
  // whatever `type` says; without one it is an ASCII file as AMSDOS writes
  // them.
  bool header = true;
  uint8_t type = 2;
  uint16_t loadAddress = 0;
  uint8_t user = 0;
};

enum class DiskKind { Standard, Extended };
enum class DiskFormat { Data, System };

/// The image of a fresh disk holding `files` in directory order, of the
/// format's 40 cylinders or of `cylinders`.  Throws when they do not fit.
std::vector<uint8_t> cpcDiskImage(const std::vector<AmsdosFile>& files,
                                  DiskKind kind = DiskKind::Standard,
                                  DiskFormat format = DiskFormat::Data,
                                  unsigned cylinders = 0);

/// The 128-byte AMSDOS header of `file`, its checksum filled in.
std::vector<uint8_t> amsdosHeader(const AmsdosFile& file);

/// A binary file that loads the CPC's memory window (0x1B00 to 0xBFFF) of
/// the 64K `memory`.
AmsdosFile windowFile(const std::string& name,
                      const std::vector<uint8_t>& memory);

}  // namespace dorvane::support

#endif  // DORVANE_TESTS_SUPPORT_CPC_DISK_FILE_H_
