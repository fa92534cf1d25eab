// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/cpc_disk.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

// libdsk.h uses size_t without declaring it: <cstddef> comes first.
#include <libdsk.h>

#include "base/bytes.h"
#include "formats/dsk_check.h"
#include "formats/programs.h"

namespace dorvane::formats {

namespace {

const uint32_t kMemorySize = 0x10000;
const size_t kSectorSize = 512;
const size_t kBlockSize = 1024;  // two sectors
const size_t kRecordSize = 128;  // CP/M counts files in these
const size_t kDirectoryEntries = 64;
const size_t kEntrySize = 32;
const size_t kDirectoryBlocks = kDirectoryEntries * kEntrySize / kBlockSize;
const size_t kBlocksPerEntry = 16;  // one byte each: disks of under 256K
const size_t kHeaderChecksumAt = 67;

// ---- The image, handed to libdsk
//
// libdsk opens images by name.  The bytes are the ones already read (and
// unpacked, and checked: dsk_check.h), so they go to a file in memory that
// it opens by its /proc name: the disk is read once, and what was checked
// is what it reads.

// libdsk keeps state for the whole process (its report hook, the disk
// geometries it sets up once): one call into it at a time, on whichever
// thread.  Between calls it keeps nothing but each drive's own, as with
// several disks open on one thread, so the checks, the copies and the
// reading of the games run on every thread.
std::mutex libdskLock;

// Each owner closes what it holds, also when a later step of opening
// throws: a constructor that throws runs no destructor of its own.
struct MemoryFile {
  int fd = -1;
  ~MemoryFile() {
    if (fd >= 0)
      close(fd);
  }
};

struct Drive {
  DSK_PDRIVER handle = nullptr;
  ~Drive() {
    if (handle) {
      std::lock_guard<std::mutex> hold(libdskLock);
      dsk_close(&handle);
    }
  }
};

class DiskImage {
 public:
  DiskImage(const Contents& contents, const char* driver) : path_(contents.path) {
    const DskCheck checked = checkDsk(contents.data(), contents.size);
    if (!checked.reason.empty())
      failLoading(path_, "cannot read the CPC disk: " + checked.reason);
    const std::vector<uint8_t>& image = checked.image;
    file_.fd = memfd_create("cpc-disk", MFD_CLOEXEC);
    if (file_.fd < 0)
      failLoadingWith(path_, errno);
    for (size_t done = 0; done < image.size();) {
      const ssize_t n = write(file_.fd, image.data() + done, image.size() - done);
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
        failLoadingWith(path_, n < 0 ? errno : ENOSPC);
      done += static_cast<size_t>(n);
    }
    const std::string name = "/proc/self/fd/" + std::to_string(file_.fd);
    // The driver is named: left to itself libdsk would try every format it
    // knows, floppy drives and remote disks among them.
    dsk_err_t error, probe = DSK_ERR_OK;
    {
      std::lock_guard<std::mutex> hold(libdskLock);
      error = dsk_open(&drive_.handle, name.c_str(), driver, nullptr);
      if (error == DSK_ERR_OK)
        probe = dsk_getgeom(drive_.handle, &geometry_);
    }
    if (error != DSK_ERR_OK)
      fail("cannot read the CPC disk", error);
    if (probe != DSK_ERR_OK)
      fail("cannot tell the CPC disk's format", probe);
  }
  DiskImage(const DiskImage&) = delete;
  DiskImage& operator=(const DiskImage&) = delete;

  const DSK_GEOMETRY& geometry() const { return geometry_; }

  void readSector(size_t logical, uint8_t* into) {
    dsk_err_t error;
    {
      std::lock_guard<std::mutex> hold(libdskLock);
      error =
          dsk_lread(drive_.handle, &geometry_, into, static_cast<dsk_lsect_t>(logical));
    }
    if (error != DSK_ERR_OK)
      fail("cannot read sector " + std::to_string(logical) + " of the CPC disk",
           error);
  }

  [[noreturn]] void fail(const std::string& what, dsk_err_t error) const {
    failLoading(path_, what + ": " + wordsFor(error));
  }

 private:
  static std::string wordsFor(dsk_err_t error) {
    switch (error) {
      // The image lies in memory: a failed read of it is its end, reached
      // early, whatever errno is left over.
      case DSK_ERR_SYSERR:
      case DSK_ERR_NOTME:
      case DSK_ERR_BADFMT:
      case DSK_ERR_CORRUPT:
        return "the image is damaged or cut short";
      case DSK_ERR_NOMEM:
        return "not enough memory";
      case DSK_ERR_NOADDR:
      case DSK_ERR_NODATA:
        return "the sector is missing";
      case DSK_ERR_DATAERR:
        return "the sector is recorded as unreadable";
      default:
        break;
    }
    std::lock_guard<std::mutex> hold(libdskLock);
    std::string text = dsk_strerror(error);
    if (!text.empty() && text.back() == '.')
      text.pop_back();
    return text;
  }

  std::string path_;
  MemoryFile file_;
  Drive drive_;
  DSK_GEOMETRY geometry_{};
};

// ---- The AMSDOS file system
//
// Three formats, told by the number of a track's first sector: data (0xC1,
// no system tracks), system (0x41, two system tracks before the directory)
// and the rarely seen IBM format (0x01, one).  Each is 512-byte sectors
// and 1K blocks, the directory in the first two blocks.

struct DirectoryEntry {
  uint8_t user;
  std::string name;  // "NAME.EXT", without the padding or attribute bits
  int extent;
  uint8_t records;
  uint8_t blocks[kBlocksPerEntry];
};

struct DiskFile {
  std::string name;
  std::vector<DirectoryEntry> extents;  // in order of their number
};

std::string fileName(const uint8_t* entry) {
  auto part = [entry](int from, int count) {
    std::string text;
    for (int i = from; i < from + count; ++i) {
      const char c = static_cast<char>(entry[i] & 0x7F);
      text += c >= 32 && c < 127 ? c : '?';
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  };
  const std::string extension = part(9, 3);
  return part(1, 8) + (extension.empty() ? "" : "." + extension);
}

class AmsdosDisk {
 public:
  explicit AmsdosDisk(const Contents& contents)
      : path_(contents.path), image_(contents, driverOf(contents)) {
    const DSK_GEOMETRY& g = image_.geometry();
    if (g.dg_secsize != kSectorSize)
      failLoading(path_,
                  "the CPC disk is in no AMSDOS format: its sectors are not of 512 "
                  "bytes");
    if (g.dg_secbase != 0xC1 && g.dg_secbase != 0x41 && g.dg_secbase != 0x01)
      failLoading(path_,
                  "the CPC disk is in no AMSDOS format: its sectors are numbered neither "
                  "from 0xc1 (data), 0x41 (system) nor 0x01 (IBM)");
    const size_t systemTracks =
        g.dg_secbase == 0xC1 ? 0 : g.dg_secbase == 0x41 ? 2 : 1;
    firstSector_ = systemTracks * g.dg_sectors;
    const size_t tracks = static_cast<size_t>(g.dg_cylinders) * g.dg_heads;
    const size_t sectors = tracks > systemTracks ? (tracks - systemTracks) * g.dg_sectors : 0;
    blocks_ = sectors * kSectorSize / kBlockSize;
    if (blocks_ <= kDirectoryBlocks)
      failLoading(path_, "the CPC disk has no room for files");
    readDirectory();
  }

  const std::vector<DiskFile>& files() const { return files_; }

  /// The file's first record, where an AMSDOS header would be; empty for
  /// a file without one.
  std::vector<uint8_t> firstRecord(const DiskFile& file) {
    const DirectoryEntry& first = file.extents.front();
    if (first.extent != 0 || first.records == 0 || first.blocks[0] == 0)
      return {};
    const std::vector<uint8_t> block = readBlock(file, first.blocks[0]);
    return std::vector<uint8_t>(block.begin(), block.begin() + kRecordSize);
  }

  /// The whole file, as its directory entries say.
  std::vector<uint8_t> contentsOf(const DiskFile& file) {
    std::vector<uint8_t> bytes;
    int expected = 0;
    for (const DirectoryEntry& entry : file.extents) {
      if (entry.extent != expected++)
        failLoading(path_, "the directory of the CPC disk lacks part of " + file.name);
      const size_t length = std::min<size_t>(entry.records, 128) * kRecordSize;
      for (size_t b = 0; b * kBlockSize < length; ++b) {
        const std::vector<uint8_t> block = readBlock(file, entry.blocks[b]);
        const size_t take = std::min(kBlockSize, length - b * kBlockSize);
        bytes.insert(bytes.end(), block.begin(), block.begin() + take);
      }
    }
    return bytes;
  }

 private:
  static const char* driverOf(const Contents& contents) {
    return memcmp(contents.data(), "EXTENDED", 8) == 0 ? "edsk" : "dsk";
  }

  std::vector<uint8_t> readBlock(const DiskFile& file, uint8_t number) {
    if (number < kDirectoryBlocks || number >= blocks_)
      failLoading(path_, file.name + " on the CPC disk names block " +
                             std::to_string(number) + ", which " +
                             (number < kDirectoryBlocks ? "holds the directory"
                                                        : "lies beyond the disk"));
    return readBlockAt(number);
  }

  std::vector<uint8_t> readBlockAt(size_t number) {
    std::vector<uint8_t> block(kBlockSize);
    const size_t sector = firstSector_ + number * (kBlockSize / kSectorSize);
    image_.readSector(sector, block.data());
    image_.readSector(sector + 1, block.data() + kSectorSize);
    return block;
  }

  // Files in the order their first entry comes in the directory; 0xE5 marks
  // an entry never used or erased, users above 15 hold no file.
  void readDirectory() {
    std::map<std::pair<uint8_t, std::string>, size_t> byKey;
    for (size_t b = 0; b < kDirectoryBlocks; ++b) {
      const std::vector<uint8_t> block = readBlockAt(b);
      for (size_t at = 0; at < kBlockSize; at += kEntrySize) {
        const uint8_t* raw = block.data() + at;
        if (raw[0] > 15)
          continue;
        DirectoryEntry entry;
        entry.user = raw[0];
        entry.name = fileName(raw);
        entry.extent = raw[12] + 32 * (raw[14] & 0x3F);
        entry.records = raw[15];
        memcpy(entry.blocks, raw + 16, kBlocksPerEntry);
        const auto key = std::make_pair(entry.user, entry.name);
        auto found = byKey.find(key);
        if (found == byKey.end()) {
          found = byKey.emplace(key, files_.size()).first;
          files_.push_back(DiskFile{entry.name, {}});
        }
        files_[found->second].extents.push_back(entry);
      }
    }
    for (DiskFile& file : files_)
      std::stable_sort(file.extents.begin(), file.extents.end(),
                       [](const DirectoryEntry& a, const DirectoryEntry& b) {
                         return a.extent < b.extent;
                       });
  }

  std::string path_;
  DiskImage image_;
  size_t firstSector_ = 0;
  size_t blocks_ = 0;
  std::vector<DiskFile> files_;
};

// ---- Programs

// A CPC database's header lies at a fixed address, so a file that holds
// one loads over it.
bool spansDatabase(const AmsdosHeader& header) {
  const uint32_t at = traitsOf(Machine::Cpc).headerAddress;
  return header.loadAddress <= at && at - header.loadAddress < header.length;
}

struct DiskProgram {
  ProgramEntry entry;
  size_t file;  // in AmsdosDisk::files()
  AmsdosHeader header;
};

struct DiskPrograms {
  std::vector<DiskProgram> programs;
  std::vector<ProgramEntry> entries;
  bool anyBinary = false;
};

DiskPrograms findPrograms(AmsdosDisk& disk) {
  DiskPrograms found;
  for (size_t i = 0; i < disk.files().size(); ++i) {
    const std::vector<uint8_t> record = disk.firstRecord(disk.files()[i]);
    if (record.empty())
      continue;
    const std::optional<AmsdosHeader> header = amsdosHeaderOf(record.data());
    if (!header || !header->binary())
      continue;
    found.anyBinary = true;
    if (!spansDatabase(*header))
      continue;
    const ProgramEntry entry{static_cast<int>(found.programs.size()) + 1,
                             disk.files()[i].name};
    found.programs.push_back(DiskProgram{entry, i, *header});
    found.entries.push_back(entry);
  }
  return found;
}

std::string formatOf(const Contents& contents) {
  return memcmp(contents.data(), "EXTENDED", 8) == 0 ? "extended CPC disk"
                                                     : "CPC disk";
}

// Either kind of disk image, by its signature.
bool isCpcDisk(const Contents& contents) {
  return contents.size >= 16 && (memcmp(contents.data(), "MV - CPC", 8) == 0 ||
                                 memcmp(contents.data(), "EXTENDED CPC DSK", 16) == 0);
}

// Fails for a disk without a program.
void requirePrograms(const Contents& contents, const DiskPrograms& found) {
  if (!found.programs.empty())
    return;
  char address[8];
  snprintf(address, sizeof address, "%04x", traitsOf(Machine::Cpc).headerAddress);
  failLoading(contents.path, found.anyBinary
                                 ? std::string("no binary file on the CPC disk holds a "
                                               "Quill database (none loads over ") +
                                       address + ")"
                                 : std::string("the CPC disk holds no binary file"));
}

// The disk, its directory read and its programs found.
class CpcDisk : public RecognisedFile {
 public:
  explicit CpcDisk(const Contents& contents) : path_(contents.path), disk_(contents) {
    found_ = findPrograms(disk_);
    requirePrograms(contents, found_);
    catalogue = {Machine::Cpc, formatOf(contents), found_.entries};
  }

  void load(int number, LoadNotes& notes, LoadedImage& image) override {
    const DiskProgram& program = found_.programs[number - 1];
    const DiskFile& file = disk_.files()[program.file];
    if (program.header.isProtected())
      failLoading(path_, file.name +
                             " is a protected AMSDOS file: its bytes are encrypted, and "
                             "only running it on a CPC decodes them; save a CPC snapshot "
                             "of the loaded game instead");

    const std::vector<uint8_t> bytes = disk_.contentsOf(file);
    const size_t held = bytes.size() > kRecordSize ? bytes.size() - kRecordSize : 0;
    if (held < program.header.length)
      notes.push_back({LoadNote::Kind::Short, file.name, held, program.header.length});
    std::vector<uint8_t> memory(kMemorySize, 0);
    const size_t count = std::min<size_t>(held, program.header.length);
    // Bytes beyond 0xFFFF are lost, as the firmware's load would wrap.
    for (size_t i = 0; i < count && program.header.loadAddress + i < kMemorySize; ++i)
      memory[program.header.loadAddress + i] = bytes[kRecordSize + i];
    notes.push_back({LoadNote::Kind::Read, catalogue.format});
    fillWindow(Machine::Cpc, memory.data(), image.memory);
  }

 private:
  std::string path_;
  AmsdosDisk disk_;
  DiskPrograms found_;
};

}  // namespace

std::optional<AmsdosHeader> amsdosHeaderOf(const uint8_t* record) {
  uint16_t sum = 0;
  for (size_t i = 0; i < kHeaderChecksumAt; ++i)
    sum = static_cast<uint16_t>(sum + record[i]);
  if (sum != base::littleEndian(record + kHeaderChecksumAt, 2))
    return std::nullopt;
  AmsdosHeader header;
  header.type = record[18];
  header.loadAddress = static_cast<uint16_t>(base::littleEndian(record + 21, 2));
  // The 24-bit length, or where a tool left that empty the logical one.
  header.length = base::littleEndian(record + 64, 3);
  if (header.length == 0)
    header.length = base::littleEndian(record + 24, 2);
  return header;
}

std::vector<std::string> cpcDiskExtensions() {
  return {".dsk"};
}

std::unique_ptr<RecognisedFile> recogniseCpcDisk(Source& source, LoadNotes&) {
  const Contents& contents = *source.contents();
  if (!isCpcDisk(contents))
    return nullptr;
  return std::make_unique<CpcDisk>(contents);
}

}  // namespace dorvane::formats
