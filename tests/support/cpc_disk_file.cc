// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/cpc_disk_file.h"

#include <cstddef>
#include <cstring>
#include <stdexcept>

#include <libdsk.h>

#include "formats/machine.h"
#include "support/temp_files.h"

namespace dorvane::support {

namespace {

// Lays out a CPC disk in memory, has libdsk write it to a temporary file and returns that file's
// bytes. cpcDiskImage gives each file the next free blocks after the directory and records them in
// directory entries, with amsdosHeader supplying the first record of a file that has a header. The
// layout is finished before libdsk creates the image, so files that do not fit throw before then.
// windowFile prepares one such file from a memory dump.
const size_t kSectorSize = 512;
const size_t kBlockSize = 1024;
const size_t kRecordSize = 128;
const size_t kEntrySize = 32;
const size_t kDirectoryBlocks = 2;
const size_t kBlocksPerEntry = 16;

// Turns a libdsk error code into an exception that names the failed step.
void check(dsk_err_t error, const char* what) {
  if (error != DSK_ERR_OK)
    throw std::runtime_error(std::string("libdsk: ") + what + ": " +
                             dsk_strerror(error));
}

// Writes exactly `width` bytes: longer text is cut, and `to` must already reach `at + width`.
void padded(std::vector<uint8_t>& to, size_t at, const std::string& text,
            size_t width) {
  for (size_t i = 0; i < width; ++i)
    to[at + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : ' ';
}

}  // namespace

// Fields not set here stay zero. The length goes in little-endian, twice in 16 bits and once in
// 24: 0xA500 is stored as 00 A5 and as 00 A5 00.
std::vector<uint8_t> amsdosHeader(const AmsdosFile& file) {
  std::vector<uint8_t> h(kRecordSize, 0);
  h[0] = file.user;
  padded(h, 1, file.name, 8);
  padded(h, 9, file.extension, 3);
  const size_t length = file.bytes.size();
  h[18] = file.type;
  h[19] = static_cast<uint8_t>(length);
  h[20] = static_cast<uint8_t>(length >> 8);
  h[21] = static_cast<uint8_t>(file.loadAddress);
  h[22] = static_cast<uint8_t>(file.loadAddress >> 8);
  h[23] = 0xFF;
  h[24] = static_cast<uint8_t>(length);
  h[25] = static_cast<uint8_t>(length >> 8);
  h[26] = static_cast<uint8_t>(file.loadAddress);
  h[27] = static_cast<uint8_t>(file.loadAddress >> 8);
  h[64] = static_cast<uint8_t>(length);
  h[65] = static_cast<uint8_t>(length >> 8);
  h[66] = static_cast<uint8_t>(length >> 16);
  // The sum covers bytes 0 to 66, so they must all be set by now. It is at most 67 * 255 = 17085
  // and fits two bytes.
  unsigned sum = 0;
  for (size_t i = 0; i < 67; ++i)
    sum += h[i];
  h[67] = static_cast<uint8_t>(sum);
  h[68] = static_cast<uint8_t>(sum >> 8);
  return h;
}

// `memory` must reach the end of the window, since the range is not checked.
AmsdosFile windowFile(const std::string& name, const std::vector<uint8_t>& memory) {
  const MachineTraits& cpc = traitsOf(Machine::Cpc);
  AmsdosFile file;
  file.name = name;
  file.extension = "BIN";
  file.loadAddress = cpc.windowBase;
  file.bytes.assign(memory.begin() + cpc.windowBase,
                    memory.begin() + cpc.windowBase + cpc.windowLength);
  return file;
}

std::vector<uint8_t> cpcDiskImage(const std::vector<AmsdosFile>& files,
                                  DiskKind kind, DiskFormat format,
                                  unsigned cylinders) {
  DSK_GEOMETRY geometry;
  check(dg_stdformat(&geometry, format == DiskFormat::Data ? FMT_CPCDATA : FMT_CPCSYS,
                     nullptr, nullptr),
        "geometry");
  // Zero keeps the format's own count.
  if (cylinders)
    geometry.dg_cylinders = cylinders;
  const size_t systemTracks = format == DiskFormat::Data ? 0 : 2;
  const size_t sectorsPerTrack = geometry.dg_sectors;
  const size_t totalSectors = geometry.dg_cylinders * sectorsPerTrack;
  std::vector<uint8_t> disk(totalSectors * kSectorSize, 0xE5);
  const size_t dataStart = systemTracks * sectorsPerTrack * kSectorSize;
  // With 40 cylinders of 9 sectors, the data format has 360 * 512 / 1024 = 180 blocks and the
  // system format 171.
  const size_t blocks = (disk.size() - dataStart) / kBlockSize;

  std::vector<uint8_t> directory(kDirectoryBlocks * kBlockSize, 0xE5);
  size_t entry = 0;
  // The directory itself takes blocks 0 and 1.
  size_t nextBlock = kDirectoryBlocks;
  for (const AmsdosFile& file : files) {
    std::vector<uint8_t> bytes = file.header ? amsdosHeader(file) : std::vector<uint8_t>{};
    bytes.insert(bytes.end(), file.bytes.begin(), file.bytes.end());
    const size_t records = (bytes.size() + kRecordSize - 1) / kRecordSize;
    // Files fill whole records; text is padded with 0x1A, the CP/M end-of-file character.
    bytes.resize(records * kRecordSize, file.header ? 0 : 0x1A);
    const size_t fileBlocks = (bytes.size() + kBlockSize - 1) / kBlockSize;
    // One entry covers 16 blocks, and an empty file still gets an entry.
    for (size_t extent = 0; extent * kBlocksPerEntry < fileBlocks || extent == 0; ++extent) {
      if (entry * kEntrySize >= directory.size())
        throw std::runtime_error("the directory is full");
      uint8_t* e = directory.data() + entry++ * kEntrySize;
      memset(e, 0, kEntrySize);
      e[0] = file.user;
      for (size_t i = 0; i < 8; ++i)
        e[1 + i] = i < file.name.size() ? static_cast<uint8_t>(file.name[i]) : ' ';
      for (size_t i = 0; i < 3; ++i)
        e[9 + i] = i < file.extension.size() ? static_cast<uint8_t>(file.extension[i]) : ' ';
      e[12] = static_cast<uint8_t>(extent % 32);
      e[14] = static_cast<uint8_t>(extent / 32);
      // A headerless file of 20000 bytes has 157 records: 128 in its first entry, 29 in its
      // second.
      const size_t left = records - std::min(records, extent * 128);
      e[15] = static_cast<uint8_t>(std::min<size_t>(left, 128));
      for (size_t b = 0; b < kBlocksPerEntry; ++b) {
        const size_t index = extent * kBlocksPerEntry + b;
        if (index >= fileBlocks)
          break;
        // An entry holds block numbers as single bytes, so 255 is the limit however large the disk
        // is.
        if (nextBlock >= blocks || nextBlock > 255)
          throw std::runtime_error("the files do not fit on the disk");
        e[16 + b] = static_cast<uint8_t>(nextBlock);
        const size_t from = index * kBlockSize;
        // A partly filled last block keeps 0xE5 in its remainder.
        const size_t n = std::min(kBlockSize, bytes.size() - from);
        memcpy(disk.data() + dataStart + nextBlock * kBlockSize, bytes.data() + from, n);
        ++nextBlock;
      }
    }
  }
  memcpy(disk.data() + dataStart, directory.data(), directory.size());

  const std::string path = tempPath(kind == DiskKind::Standard ? "disk.dsk" : "disk.edsk");
  DSK_PDRIVER drive = nullptr;
  check(dsk_creat(&drive, path.c_str(), kind == DiskKind::Standard ? "dsk" : "edsk",
                  nullptr),
        "create");
  // Tracks must be formatted before their sectors can be written.
  for (dsk_pcyl_t cylinder = 0; cylinder < geometry.dg_cylinders; ++cylinder)
    check(dsk_apform(drive, &geometry, cylinder, 0, 0xE5), "format");
  for (size_t sector = 0; sector < totalSectors; ++sector)
    check(dsk_lwrite(drive, &geometry, disk.data() + sector * kSectorSize, sector),
          "write");
  // Closing completes the file, so it has to come before the read.
  check(dsk_close(&drive), "close");
  const std::string image = readFile(path);
  return std::vector<uint8_t>(image.begin(), image.end());
}

}  // namespace dorvane::support
