// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/unpack.h"

#include <bzlib.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "base/bytes.h"

namespace dorvane::formats {

namespace {

const std::string kTooLarge =
    "unpacks to more than " + std::to_string(kMaxUnpackedSize >> 20) + " MiB";

// ---- Output within the cap
//
// The decompressors are given room for one byte past the cap: a stream
// that fills it is too large, and one that ends exactly at the cap is not.
class Sink {
 public:
  explicit Sink(std::vector<uint8_t>& out) : out_(out) { out_.clear(); }

  // False when the cap is passed.
  bool makeRoom() {
    if (produced_ > kMaxUnpackedSize)
      return false;
    if (produced_ == out_.size())
      out_.resize(std::min(std::max<size_t>(2 * out_.size(), 1 << 16),
                           kMaxUnpackedSize + 1));
    return true;
  }
  uint8_t* next() { return out_.data() + produced_; }
  size_t room() const { return out_.size() - produced_; }
  void advance(size_t n) { produced_ += n; }
  size_t produced() const { return produced_; }
  void finish() { out_.resize(produced_); }

 private:
  std::vector<uint8_t>& out_;
  size_t produced_ = 0;
};

// zlib and libbz2 count in unsigned int; a chunk of input or output is
// never more than this.
unsigned chunk(size_t n) {
  return static_cast<unsigned>(std::min<size_t>(n, 1u << 30));
}

bool corrupt(std::string& reason, const char* packing, const char* what) {
  reason = std::string("corrupt: ") + what + " " + packing + " data";
  return false;
}

bool endsEarly(std::string& reason, const char* packing) {
  reason = std::string("corrupt: the ") + packing + " data ends early";
  return false;
}

bool tooLarge(std::string& reason, const char* packing) {
  reason = std::string("too large: the ") + packing + " data " + kTooLarge;
  return false;
}

// ---- gzip and deflate, through zlib

enum class Inflated { End, Truncated, TooLarge, Checksum, Damaged, Memory };

// Inflates one stream from `in`: a gzip member (whose CRC-32 and length
// zlib checks) or raw deflate data.  `used` tells how much input it took.
Inflated inflateStream(const uint8_t* in, size_t size, bool gzip, Sink& sink,
                       size_t& used) {
  z_stream stream = {};
  if (inflateInit2(&stream, gzip ? 16 + MAX_WBITS : -MAX_WBITS) != Z_OK)
    return Inflated::Memory;
  stream.next_in = const_cast<Bytef*>(in);
  size_t left = size;
  stream.avail_in = chunk(left);
  left -= stream.avail_in;
  Inflated result = Inflated::Truncated;
  for (;;) {
    if (!sink.makeRoom()) {
      result = Inflated::TooLarge;
      break;
    }
    stream.next_out = sink.next();
    stream.avail_out = chunk(sink.room());
    const uInt room = stream.avail_out;
    const int status = inflate(&stream, Z_NO_FLUSH);
    sink.advance(room - stream.avail_out);
    if (status == Z_STREAM_END) {
      result = sink.produced() > kMaxUnpackedSize ? Inflated::TooLarge
                                                  : Inflated::End;
      break;
    }
    if (status == Z_DATA_ERROR) {
      // zlib's own words for the two checks of a member's trailer.
      const char* message = stream.msg ? stream.msg : "";
      result = strcmp(message, "incorrect data check") == 0 ||
                       strcmp(message, "incorrect length check") == 0
                   ? Inflated::Checksum
                   : Inflated::Damaged;
      break;
    }
    if (status == Z_MEM_ERROR) {
      result = Inflated::Memory;
      break;
    }
    if (status == Z_NEED_DICT) {
      result = Inflated::Damaged;
      break;
    }
    if (stream.avail_in == 0) {
      if (left == 0 && stream.avail_out > 0)
        break;  // everything given and room left: the input ended early
      const uInt more = chunk(left);
      stream.avail_in = more;
      left -= more;
    }
  }
  used = size - left - stream.avail_in;
  inflateEnd(&stream);
  return result;
}

bool reportInflated(Inflated result, const char* packing, std::string& reason) {
  switch (result) {
    case Inflated::End:
      return true;
    case Inflated::Truncated: return endsEarly(reason, packing);
    case Inflated::TooLarge: return tooLarge(reason, packing);
    case Inflated::Checksum: return corrupt(reason, packing, "checksum error in the");
    case Inflated::Memory:
      reason = std::string("not enough memory to unpack the ") + packing + " data";
      return false;
    case Inflated::Damaged:
      break;
  }
  return corrupt(reason, packing, "damage in the");
}

bool hasGzipSignature(const uint8_t* bytes, size_t size) {
  return size >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

// A gzip file may hold several members one after another, as `cat a.gz
// b.gz` makes.  Whatever follows the last one is ignored, as gzip itself
// ignores it (with a warning); a member's own damage is caught by its
// checksum.
bool gunzip(const uint8_t* packed, size_t size, Unpacked& out, std::string& reason) {
  Sink sink(out.bytes);
  size_t at = 0;
  do {
    size_t used = 0;
    if (!reportInflated(inflateStream(packed + at, size - at, true, sink, used), "gzip",
                        reason))
      return false;
    at += used;
  } while (hasGzipSignature(packed + at, size - at));
  sink.finish();
  return true;
}

// ---- bzip2

enum class Bunzipped { End, Truncated, TooLarge, Damaged, Memory };

// Running out of input ends the stream here, where libbz2 would wait for
// more for ever.
Bunzipped bunzipStream(const uint8_t* in, size_t size, Sink& sink,
                       size_t& used) {
  bz_stream stream = {};
  if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK)
    return Bunzipped::Memory;
  stream.next_in = const_cast<char*>(reinterpret_cast<const char*>(in));
  size_t left = size;
  stream.avail_in = chunk(left);
  left -= stream.avail_in;
  Bunzipped result = Bunzipped::Truncated;
  for (;;) {
    if (!sink.makeRoom()) {
      result = Bunzipped::TooLarge;
      break;
    }
    stream.next_out = reinterpret_cast<char*>(sink.next());
    stream.avail_out = chunk(sink.room());
    const unsigned room = stream.avail_out;
    const int status = BZ2_bzDecompress(&stream);
    sink.advance(room - stream.avail_out);
    if (status == BZ_STREAM_END) {
      result = sink.produced() > kMaxUnpackedSize ? Bunzipped::TooLarge
                                                  : Bunzipped::End;
      break;
    }
    if (status == BZ_MEM_ERROR) {
      result = Bunzipped::Memory;
      break;
    }
    if (status != BZ_OK) {
      result = Bunzipped::Damaged;
      break;
    }
    if (stream.avail_in == 0) {
      if (left == 0 && stream.avail_out > 0)
        break;
      const unsigned more = chunk(left);
      stream.avail_in = more;
      left -= more;
    }
  }
  used = size - left - stream.avail_in;
  BZ2_bzDecompressEnd(&stream);
  return result;
}

bool hasBzip2Signature(const uint8_t* bytes, size_t size) {
  return size >= 3 && memcmp(bytes, "BZh", 3) == 0;
}

// Parallel compressors write one bzip2 stream after another.
bool bunzip(const uint8_t* packed, size_t size, Unpacked& out, std::string& reason) {
  Sink sink(out.bytes);
  size_t at = 0;
  do {
    size_t used = 0;
    switch (bunzipStream(packed + at, size - at, sink, used)) {
      case Bunzipped::End:
        break;
      case Bunzipped::Truncated: return endsEarly(reason, "bzip2");
      case Bunzipped::TooLarge: return tooLarge(reason, "bzip2");
      case Bunzipped::Memory:
        reason = "not enough memory to unpack the bzip2 data";
        return false;
      case Bunzipped::Damaged: return corrupt(reason, "bzip2", "damage in the");
    }
    at += used;
  } while (hasBzip2Signature(packed + at, size - at));
  sink.finish();
  return true;
}

// ---- zip
//
// The central directory at the end of the archive names its files; each
// one's data lies behind its local header.  Only what one file needs is
// read: stored or deflated data, no encryption.  Of the zip64 extensions
// only the end record is read, which an archive of more than 65,535 files
// has (the end record then counts 0xFFFF); files of sizes that need the
// others are far beyond the cap.

const uint32_t kLocalHeader = 0x04034B50;
const uint32_t kDirectoryEntry = 0x02014B50;
const uint32_t kDirectoryEnd = 0x06054B50;
const uint32_t kZip64End = 0x06064B50;
const uint32_t kZip64Locator = 0x07064B50;
const size_t kDirectoryEndSize = 22;
const size_t kZip64EndSize = 56;
const size_t kZip64LocatorSize = 20;
const size_t kDirectoryEntrySize = 46;
const size_t kLocalHeaderSize = 30;

struct ZipBytes {
  const uint8_t* bytes;
  size_t size;
  bool has(size_t at, size_t n) const { return at <= size && n <= size - at; }
  uint16_t word(size_t at) const {
    return static_cast<uint16_t>(base::littleEndian(bytes + at, 2));
  }
  uint32_t dword(size_t at) const { return base::littleEndian(bytes + at, 4); }
  uint64_t qword(size_t at) const {
    return static_cast<uint64_t>(dword(at)) | static_cast<uint64_t>(dword(at + 4)) << 32;
  }
};

struct ZipMember {
  std::string name;
  uint16_t flags, method;
  uint32_t crc, packedSize, size, localHeader;
};

// The end record lies behind the directory, followed only by a comment of
// at most 65535 bytes.
bool findDirectoryEnd(const ZipBytes& zip, size_t& at) {
  if (zip.size < kDirectoryEndSize)
    return false;
  const size_t last = zip.size - kDirectoryEndSize;
  const size_t first = last > 0xFFFF ? last - 0xFFFF : 0;
  for (size_t i = last + 1; i-- > first;)
    if (zip.dword(i) == kDirectoryEnd) {
      at = i;
      return true;
    }
  return false;
}

bool readDirectory(const ZipBytes& zip, std::vector<ZipMember>& members,
                   std::string& reason) {
  size_t end;
  if (!findDirectoryEnd(zip, end))
    return zip.has(0, 4) && zip.dword(0) == kLocalHeader
               ? endsEarly(reason, "zip")
               : corrupt(reason, "zip", "damage in the");
  uint64_t count = zip.word(end + 10);
  uint64_t start = zip.dword(end + 16);
  // A zip64 end record, found through the locator right before the end
  // record, holds the count and the offset in full.
  if (end >= kZip64LocatorSize && zip.dword(end - kZip64LocatorSize) == kZip64Locator) {
    const uint64_t record = zip.qword(end - kZip64LocatorSize + 8);
    if (record > zip.size || !zip.has(record, kZip64EndSize) ||
        zip.dword(record) != kZip64End)
      return corrupt(reason, "zip", "damage in the");
    count = zip.qword(record + 32);
    start = zip.qword(record + 48);
  }
  size_t at = start > zip.size ? zip.size : static_cast<size_t>(start);
  // Each entry is checked to be there, so a count far beyond them ends at
  // the first that is not.
  for (uint64_t i = 0; i < count; ++i) {
    if (!zip.has(at, kDirectoryEntrySize) || zip.dword(at) != kDirectoryEntry)
      return corrupt(reason, "zip", "damage in the");
    ZipMember m;
    m.flags = zip.word(at + 8);
    m.method = zip.word(at + 10);
    m.crc = zip.dword(at + 16);
    m.packedSize = zip.dword(at + 20);
    m.size = zip.dword(at + 24);
    m.localHeader = zip.dword(at + 42);
    const size_t nameLength = zip.word(at + 28);
    const size_t entryLength =
        kDirectoryEntrySize + nameLength + zip.word(at + 30) + zip.word(at + 32);
    if (!zip.has(at, entryLength))
      return corrupt(reason, "zip", "damage in the");
    m.name.assign(reinterpret_cast<const char*>(zip.bytes + at + 46), nameLength);
    members.push_back(std::move(m));
    at += entryLength;
  }
  return true;
}

bool endsInOneOf(const std::string& name, const std::vector<std::string>& extensions) {
  for (const std::string& extension : extensions) {
    if (name.size() < extension.size())
      continue;
    bool same = true;
    for (size_t i = 0; i < extension.size() && same; ++i) {
      char c = name[name.size() - extension.size() + i];
      if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c - 'A' + 'a');
      same = c == extension[i];
    }
    if (same)
      return true;
  }
  return false;
}

bool isFolder(const ZipMember& m) {
  return !m.name.empty() && m.name.back() == '/';
}

const ZipMember* chooseMember(const std::vector<ZipMember>& members,
                              const std::vector<std::string>& extensions) {
  for (const ZipMember& m : members)
    if (!isFolder(m) && endsInOneOf(m.name, extensions))
      return &m;
  for (const ZipMember& m : members)
    if (!isFolder(m))
      return &m;
  return nullptr;
}

bool cannotUnpack(std::string& reason, const ZipMember& m, const std::string& why) {
  reason = "cannot unpack the zip member \"" + m.name + "\": " + why;
  return false;
}

bool unzip(const uint8_t* packed, size_t size, const std::vector<std::string>& extensions,
           Unpacked& out, std::string& reason) {
  const ZipBytes zip{packed, size};
  std::vector<ZipMember> members;
  if (!readDirectory(zip, members, reason))
    return false;
  const ZipMember* m = chooseMember(members, extensions);
  if (!m) {
    reason = "the zip archive holds no file";
    return false;
  }
  if (m->flags & 0x0001)
    return cannotUnpack(reason, *m, "it is encrypted");
  if (m->method != 0 && m->method != 8)
    return cannotUnpack(
        reason, *m,
        "its packing method " + std::to_string(m->method) + " is not deflate");
  if (m->size == 0xFFFFFFFF || m->packedSize == 0xFFFFFFFF)
    return tooLarge(reason, "zip");
  const size_t local = m->localHeader;
  if (!zip.has(local, kLocalHeaderSize) || zip.dword(local) != kLocalHeader)
    return corrupt(reason, "zip", "damage in the");
  const size_t data =
      local + kLocalHeaderSize + zip.word(local + 26) + zip.word(local + 28);
  if (!zip.has(data, m->packedSize))
    return endsEarly(reason, "zip");
  if (m->size > kMaxUnpackedSize)
    return tooLarge(reason, "zip");

  out.memberName = m->name;
  if (m->method == 0) {
    if (m->packedSize != m->size)
      return corrupt(reason, "zip", "damage in the");
    out.bytes.assign(packed + data, packed + data + m->size);
  } else {
    Sink sink(out.bytes);
    size_t used = 0;
    if (!reportInflated(inflateStream(packed + data, m->packedSize, false, sink, used),
                        "zip", reason))
      return false;
    sink.finish();
  }
  // Deflate data carries no check of its own: the directory's is the one.
  if (out.bytes.size() != m->size ||
      crc32(0, out.bytes.data(), static_cast<uInt>(out.bytes.size())) != m->crc)
    return corrupt(reason, "zip", "checksum error in the");
  return true;
}

}  // namespace

const char* packingName(Packing packing) {
  switch (packing) {
    case Packing::Gzip: return "gzip";
    case Packing::Bzip2: return "bzip2";
    case Packing::Zip: return "zip";
    case Packing::None: break;
  }
  return "";
}

Packing packingOf(const uint8_t* bytes, size_t size) {
  if (hasGzipSignature(bytes, size))
    return Packing::Gzip;
  if (hasBzip2Signature(bytes, size))
    return Packing::Bzip2;
  // An empty archive is only its directory's end.
  if (size >= 4 && (memcmp(bytes, "PK\x03\x04", 4) == 0 ||
                    memcmp(bytes, "PK\x05\x06", 4) == 0))
    return Packing::Zip;
  return Packing::None;
}

bool unpack(Packing packing, const uint8_t* packed, size_t size,
            const std::vector<std::string>& extensions, Unpacked& out,
            std::string& reason) {
  out = Unpacked{};
  switch (packing) {
    case Packing::Gzip: return gunzip(packed, size, out, reason);
    case Packing::Bzip2: return bunzip(packed, size, out, reason);
    case Packing::Zip: return unzip(packed, size, extensions, out, reason);
    case Packing::None:
      break;
  }
  reason = "not packed";
  return false;
}

}  // namespace dorvane::formats
