// SPDX-License-Identifier: GPL-3.0-or-later
// Packed files: gzip, bzip2 and zip are unpacked before any reader sees
// them, each checked against its own checksums, none allowed to grow past
// the cap however small the file, and every failure told as the file being
// corrupt (or too large) in the packing's own name.  The bombs are built
// from one deflated chunk of zeros repeated, so that a gigabyte costs the
// test nothing to make.
#include "formats/unpack.h"

#include <bzlib.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/address_sanitizer.h"
#include "support/child_process.h"
#include "support/fixture.h"
#include "support/spectrum_files.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

const size_t kMiB = 1 << 20;

// ---- Zeros, packed cheaply

// Raw deflate data of `size` zeros: a chunk of 1 MiB, flushed so that it
// ends on a byte and refers to nothing before it, repeated; then the rest
// as a stream of its own, which ends the data.
Bytes deflatedZeros(size_t size) {
  auto pack = [](size_t n, int flush) {
    z_stream stream = {};
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    const Bytes zeros(n, 0);
    Bytes out(deflateBound(&stream, n) + 16);
    stream.next_in = const_cast<Bytef*>(zeros.data());
    stream.avail_in = static_cast<uInt>(n);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, flush);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
  };
  static const Bytes chunk = pack(kMiB, Z_FULL_FLUSH);
  Bytes data;
  for (size_t i = 0; i < size / kMiB; ++i)
    append(data, chunk);
  append(data, pack(size % kMiB, Z_FINISH));
  return data;
}

uint32_t crcOfZeros(size_t size) {
  static const Bytes megabyte(kMiB, 0);
  static const uLong chunk = crc32(0, megabyte.data(), kMiB);
  uLong crc = crc32(0, nullptr, 0);
  for (size_t i = 0; i < size / kMiB; ++i)
    crc = crc32_combine(crc, chunk, kMiB);
  return static_cast<uint32_t>(crc32(crc, megabyte.data(), static_cast<uInt>(size % kMiB)));
}

Bytes gzipOfZeros(size_t size) {
  Bytes file = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3};
  append(file, deflatedZeros(size));
  appendLittle(file, crcOfZeros(size), 4);
  appendLittle(file, static_cast<uint32_t>(size), 4);
  return file;
}

// bzip2 streams may follow one another; a stream of 8 MiB is made once.
Bytes bzip2OfZeros(size_t size) {
  static const Bytes eight = bzip2(Bytes(8 * kMiB, 0));
  Bytes file;
  for (size_t i = 0; i < size / (8 * kMiB); ++i)
    append(file, eight);
  if (size % (8 * kMiB) || file.empty())
    append(file, bzip2(Bytes(size % (8 * kMiB), 0)));
  return file;
}

// A zip of one deflated file of zeros whose directory says `declared`.
Bytes zipOfZeros(size_t size, uint32_t declared) {
  const Bytes data = deflatedZeros(size);
  Bytes zip;
  appendLittle(zip, 0x04034B50, 4);
  for (uint32_t word : {20u, 0u, 8u, 0u, 0u})
    appendLittle(zip, word, 2);
  appendLittle(zip, crcOfZeros(size), 4);
  appendLittle(zip, static_cast<uint32_t>(data.size()), 4);
  appendLittle(zip, declared, 4);
  appendLittle(zip, 8, 2);
  appendLittle(zip, 0, 2);
  const std::string name = "GAME.Z80";
  zip.insert(zip.end(), name.begin(), name.end());
  append(zip, data);
  const uint32_t directory = static_cast<uint32_t>(zip.size());
  appendLittle(zip, 0x02014B50, 4);
  for (uint32_t word : {20u, 20u, 0u, 8u, 0u, 0u})
    appendLittle(zip, word, 2);
  appendLittle(zip, crcOfZeros(size), 4);
  appendLittle(zip, static_cast<uint32_t>(data.size()), 4);
  appendLittle(zip, declared, 4);
  appendLittle(zip, 8, 2);
  for (int i = 0; i < 4; ++i)
    appendLittle(zip, 0, 2);
  appendLittle(zip, 0, 4);
  appendLittle(zip, 0, 4);
  zip.insert(zip.end(), name.begin(), name.end());
  const uint32_t directorySize = static_cast<uint32_t>(zip.size()) - directory;
  appendLittle(zip, 0x06054B50, 4);
  appendLittle(zip, 0, 4);
  appendLittle(zip, 1, 2);
  appendLittle(zip, 1, 2);
  appendLittle(zip, directorySize, 4);
  appendLittle(zip, directory, 4);
  appendLittle(zip, 0, 2);
  return zip;
}

const std::vector<std::string> kExtensions = {".z80", ".tap"};

struct Outcome {
  bool ok;
  std::string problem;
  Unpacked unpacked;
};

Outcome unpacked(Packing packing, const Bytes& bytes) {
  Outcome o;
  o.ok = unpack(packing, bytes.data(), bytes.size(), kExtensions, o.unpacked, o.problem);
  return o;
}

// An archive of `count` files, empty but the game's last: from 65,536
// on, its end record counts 0xFFFF and the zip64 end record the rest.
Bytes zipOfManyFiles(size_t count, const Bytes& game) {
  std::vector<ZipEntry> entries;
  for (size_t i = 0; i + 1 < count; ++i)
    entries.push_back(
        {.name = "e" + std::to_string(i) + ".txt", .data = {}, .method = 0});
  entries.push_back({.name = "game.z80", .data = game});
  return zipArchive(entries);
}

// ---- What cannot be unpacked, and what it is called

struct Broken {
  const char* name;
  Packing packing;
  std::function<Bytes()> make;
  const char* problem;
};

void PrintTo(const Broken& b, std::ostream* os) { *os << b.name; }

const Bytes kData(3000, 0x42);

Bytes flipped(Bytes bytes, size_t fromEnd) {
  bytes[bytes.size() - fromEnd] ^= 0x01;
  return bytes;
}

Bytes zipOf(const ZipEntry& entry) {
  return zipArchive({entry});
}

const Broken kBroken[] = {
    {"GzipDataChanged", Packing::Gzip, [] { return flipped(gzip(kData), 100); },
     "corrupt: checksum error in the gzip data"},
    {"GzipCrcChanged", Packing::Gzip, [] { return flipped(gzip(kData), 8); },
     "corrupt: checksum error in the gzip data"},
    {"GzipLengthChanged", Packing::Gzip, [] { return flipped(gzip(kData), 4); },
     "corrupt: checksum error in the gzip data"},
    {"GzipCutShort", Packing::Gzip, [] { return slice(gzip(kData), 0, 2000); },
     "corrupt: the gzip data ends early"},
    {"GzipWithoutItsTrailer", Packing::Gzip,
     [] {
       const Bytes g = gzip(kData);
       return slice(g, 0, g.size() - 8);
     },
     "corrupt: the gzip data ends early"},
    // A stored block's header turned into the reserved block type.
    {"GzipBlockOfNoKind", Packing::Gzip,
     [] {
       Bytes g = gzip(kData);
       g[10] = 0x07;
       return g;
     },
     "corrupt: damage in the gzip data"},
    {"NamedGzipButNotGzip", Packing::Gzip, [] { return Bytes(100, 'x'); },
     "corrupt: damage in the gzip data"},
    {"EmptyGzip", Packing::Gzip, [] { return Bytes{}; },
     "corrupt: the gzip data ends early"},
    {"Bzip2CutShort", Packing::Bzip2,
     [] {
       const Bytes b = bzip2(kData);
       return slice(b, 0, b.size() - 10);
     },
     "corrupt: the bzip2 data ends early"},
    {"Bzip2Changed", Packing::Bzip2, [] { return flipped(bzip2(kData), 20); },
     "corrupt: damage in the bzip2 data"},
    {"ZipDataChanged", Packing::Zip,
     [] {
       Bytes z = zipOf({.name = "GAME.Z80", .data = kData, .method = 0});
       z[100] ^= 0x01;
       return z;
     },
     "corrupt: checksum error in the zip data"},
    {"ZipDeflatedDataChanged", Packing::Zip,
     [] {
       Bytes random(5000);
       for (size_t i = 0; i < random.size(); ++i)
         random[i] = static_cast<uint8_t>(i * 7919 >> 3);
       Bytes z = zipOf({.name = "GAME.Z80", .data = random});
       z[30 + 8 + 200] ^= 0x10;
       return z;
     },
     "corrupt: checksum error in the zip data"},
    {"ZipCutShort", Packing::Zip,
     [] { return slice(zipOf({.name = "GAME.Z80", .data = kData}), 0, 40); },
     "corrupt: the zip data ends early"},
    {"NamedZipButNotZip", Packing::Zip, [] { return Bytes(100, 'x'); },
     "corrupt: damage in the zip data"},
    {"ZipEncrypted", Packing::Zip,
     [] { return zipOf({.name = "GAME.Z80", .data = kData, .flags = 1}); },
     "cannot unpack the zip member \"GAME.Z80\": it is encrypted"},
    {"ZipOfAnotherMethod", Packing::Zip,
     [] { return zipOf({.name = "GAME.Z80", .data = kData, .method = 14}); },
     "cannot unpack the zip member \"GAME.Z80\": its packing method 14 is not "
     "deflate"},
    {"ZipOfNothing", Packing::Zip, [] { return zipArchive({}); },
     "the zip archive holds no file"},
    {"ZipOfFolders", Packing::Zip,
     [] { return zipArchive({{.name = "games/", .data = {}, .method = 0}}); },
     "the zip archive holds no file"},
    {"Zip64RecordMissing", Packing::Zip,
     [] {
       Bytes z = zipOfManyFiles(65536, kData);
       const size_t record = z.size() - 22 - 20 - 56;
       z[record] ^= 0xFF;
       return z;
     },
     "corrupt: damage in the zip data"},
};

class BrokenPacking : public testing::TestWithParam<Broken> {};

INSTANTIATE_TEST_SUITE_P(Unpack, BrokenPacking, testing::ValuesIn(kBroken),
                         [](const auto& info) { return info.param.name; });

TEST_P(BrokenPacking, IsRefusedInThePackingsOwnName) {
  const Outcome o = unpacked(GetParam().packing, GetParam().make());
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.problem, GetParam().problem);
}

// ---- What unpacks

TEST(Unpack, GzipMembersFollowOneAnotherAndTrailingBytesAreIgnored) {
  const Bytes a(1000, 'a'), b(2000, 'b');
  Bytes file = gzip(a);
  append(file, gzip(b));
  append(file, Bytes(7, 0));
  const Outcome o = unpacked(Packing::Gzip, file);
  ASSERT_TRUE(o.ok) << o.problem;
  Bytes both = a;
  append(both, b);
  EXPECT_EQ(o.unpacked.bytes, both);
}

TEST(Unpack, Bzip2StreamsFollowOneAnother) {
  const Bytes a(1000, 'a'), b(2000, 'b');
  Bytes file = bzip2(a);
  append(file, bzip2(b));
  const Outcome o = unpacked(Packing::Bzip2, file);
  ASSERT_TRUE(o.ok) << o.problem;
  Bytes both = a;
  append(both, b);
  EXPECT_EQ(o.unpacked.bytes, both);
}

TEST(Unpack, ZipGivesItsFirstFileOfAKnownKind) {
  const Bytes game(4000, 0x17), text(50, 't');
  const struct {
    const char* name;
    std::vector<ZipEntry> entries;
    std::string member;
  } cases[] = {
      {"a known name wins over order",
       {{.name = "README.TXT", .data = text}, {.name = "games/", .data = {}, .method = 0},
        {.name = "games/Game.Z80", .data = game}, {.name = "other.tap", .data = text}},
       "games/Game.Z80"},
      {"otherwise the first file", {{.name = "games/", .data = {}, .method = 0},
                                    {.name = "GAME", .data = game, .method = 0},
                                    {.name = "README.TXT", .data = text}},
       "GAME"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = unpacked(Packing::Zip, zipArchive(c.entries));
    ASSERT_TRUE(o.ok) << o.problem;
    EXPECT_EQ(o.unpacked.memberName, c.member);
    EXPECT_EQ(o.unpacked.bytes, game);
  }
}

// The count in the end record is two bytes: of 65,535 files it is the
// count, of more it is 0xFFFF, and reading that many entries left the
// game out (the first file was taken instead: "unpacks to 0").
TEST(Unpack, ZipOfManyFilesGivesTheOneOfAKnownKind) {
  const Bytes game(4000, 0x17);
  for (size_t count : {65535, 65536, 70001}) {
    SCOPED_TRACE(count);
    const Outcome o = unpacked(Packing::Zip, zipOfManyFiles(count, game));
    ASSERT_TRUE(o.ok) << o.problem;
    EXPECT_EQ(o.unpacked.memberName, "game.z80");
    EXPECT_EQ(o.unpacked.bytes, game);
  }
}

TEST(Unpack, PackingsAreKnownByTheirSignatures) {
  const struct {
    Bytes start;
    Packing packing;
  } cases[] = {
      {{0x1F, 0x8B, 8}, Packing::Gzip},     {{'B', 'Z', 'h', '9'}, Packing::Bzip2},
      {{'P', 'K', 3, 4}, Packing::Zip},     {{'P', 'K', 5, 6}, Packing::Zip},
      {{0x1F}, Packing::None},              {{'B', 'Z'}, Packing::None},
      {{'P', 'K', 1, 2}, Packing::None},    {{}, Packing::None},
  };
  for (const auto& c : cases)
    EXPECT_EQ(packingOf(c.start.data(), c.start.size()), c.packing);
}

// ---- The cap, exactly

struct Capped {
  const char* name;
  Packing packing;
  std::function<Bytes(size_t)> make;
  const char* problem;
  bool capFits = true;  // the file of exactly the cap unpacks
};

void PrintTo(const Capped& c, std::ostream* os) { *os << c.name; }

const Capped kCapped[] = {
    {"Gzip", Packing::Gzip, gzipOfZeros,
     "too large: the gzip data unpacks to more than 64 MiB"},
    {"Bzip2", Packing::Bzip2, bzip2OfZeros,
     "too large: the bzip2 data unpacks to more than 64 MiB"},
    {"Zip", Packing::Zip,
     [](size_t size) { return zipOfZeros(size, static_cast<uint32_t>(size)); },
     "too large: the zip data unpacks to more than 64 MiB"},
    // The directory may lie: the bytes are counted as they come.
    {"ZipThatUnderstatesItsSize", Packing::Zip,
     [](size_t size) { return zipOfZeros(size, 1000); },
     "too large: the zip data unpacks to more than 64 MiB", false},
};

class CappedPacking : public testing::TestWithParam<Capped> {};

INSTANTIATE_TEST_SUITE_P(Unpack, CappedPacking, testing::ValuesIn(kCapped),
                         [](const auto& info) { return info.param.name; });

TEST_P(CappedPacking, UnpacksUpToTheCapAndNotAByteMore) {
  const Capped& c = GetParam();
  if (c.capFits) {
    const Outcome whole = unpacked(c.packing, c.make(kMaxUnpackedSize));
    ASSERT_TRUE(whole.ok) << whole.problem;
    EXPECT_EQ(whole.unpacked.bytes.size(), kMaxUnpackedSize);
  }
  const Outcome over = unpacked(c.packing, c.make(kMaxUnpackedSize + 1));
  EXPECT_FALSE(over.ok);
  EXPECT_EQ(over.problem, c.problem);
}

// ---- End to end

// The issue's own case: a gzipped snapshot whose data was damaged where
// deflate does not notice lists a changed text, unless the checksum is
// checked.
TEST(UnpackRun, DamagedDataIsRefusedByItsChecksum) {
  Fixture f(Machine::Spectrum);
  Bytes sna = f.snapshot();
  sna[23] = 0x00;  // a stack pointer in RAM, which libspectrum wants
  sna[24] = 0x5B;
  const struct {
    const char* file;
    Bytes bytes;
    const char* message;
  } cases[] = {
      {"game.sna.gz", flipped(gzip(sna), 20000), "corrupt: checksum error in the gzip data"},
      {"game.zip", [&] {
         Bytes z = zipArchive({{.name = "GAME.SNA", .data = sna, .method = 0}});
         z[20000] ^= 0x01;
         return z;
       }(),
       "corrupt: checksum error in the zip data"},
      {"game.sna.gz", slice(gzip(sna), 0, 30000), "corrupt: the gzip data ends early"},
      {"game.zip", slice(zipArchive({{.name = "GAME.SNA", .data = sna}}), 0, 300),
       "corrupt: the zip data ends early"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const std::string path = writeFile(c.file, c.bytes);
    const RunResult r = runDorvane({path});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, path + ": " + c.message + "\n");
    EXPECT_EQ(r.exitCode, 1);
  }
}

// Unpacked by us, a zip may hold any format we read, not only those with
// a signature.
TEST(UnpackRun, AZippedTapeListsAsItsSnapshot) {
  Fixture f(Machine::Spectrum);
  const std::string zip = writeFile(
      "game.zip", zipArchive({{.name = "README.TXT", .data = Bytes(40, 'r')},
                              {.name = "GAME.TAP", .data = tapFile(wholeWindowTape(f.memory()))}}));
  const RunResult sna = runDorvane({f.write()});
  const RunResult r = runDorvane({zip});
  EXPECT_EQ(r.out, sna.out);
  EXPECT_EQ(r.err, "TAP tape read.\n" + sna.err);
  EXPECT_EQ(r.exitCode, 0);
}

#ifndef DORVANE_UNDER_ASAN
std::string findProgram(const std::string& name) {
  const char* path = getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t at = 0; at <= dirs.size();) {
    const size_t end = std::min(dirs.find(':', at), dirs.size());
    const std::string candidate = dirs.substr(at, end - at) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0)
      return candidate;
    at = end + 1;
  }
  return "";
}

#endif

// Small files that would take gigabytes: each ends with its message within
// 512 MB of address space (a tape of the most blocks allowed, within 100),
// never with an abort.
TEST(UnpackRun, HostileFilesStayWithinHalfAGigabyte) {
#ifdef DORVANE_UNDER_ASAN
  GTEST_SKIP() << "AddressSanitizer maps more address space than the limit allows";
#else
  const std::string prlimit = findProgram("prlimit");
  if (prlimit.empty())
    GTEST_SKIP() << "prlimit (Debian: util-linux) is not installed";
  // 1.4 million one-byte blocks: once some 2.3 GB.
  Bytes tiny;
  for (int i = 0; i < 1400000; ++i)
    append(tiny, {0x01, 0x00, 0xFF});
  Bytes texts(Bytes{'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20});
  for (int i = 0; i < 70000; ++i)
    append(texts, {0x30, 0x00});
  // As many one-byte blocks as a tape may hold: read, they take some 20 MB,
  // where a 1K margin on every block of libspectrum's took 150.
  Bytes most;
  for (int i = 0; i < 65536; ++i)
    append(most, {0x01, 0x00, 0xFF});
  const struct {
    const char* file;
    Bytes bytes;
    const char* message;
    const char* limit = "--as=536870912";
  } cases[] = {
      {"most.tap", most,
       "the tape holds no standard CODE block (header and data); the game may load "
       "with a custom loader",
       "--as=104857600"},
      {"tiny.tap", tiny, "too large: the TAP tape holds more than 65536 blocks"},
      {"tiny.tap.gz", gzip(tiny), "too large: the TAP tape holds more than 65536 blocks"},
      {"texts.tzx", texts, "too large: the TZX tape holds more than 65536 blocks"},
      {"bomb.z80.gz", gzipOfZeros(1024 * kMiB),
       "too large: the gzip data unpacks to more than 64 MiB"},
      {"bomb.tzx.bz2", bzip2OfZeros(1024 * kMiB),
       "too large: the bzip2 data unpacks to more than 64 MiB"},
      {"bomb.zip", zipOfZeros(1024 * kMiB, 1000),
       "too large: the zip data unpacks to more than 64 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = writeFile(c.file, c.bytes);
    ChildSetup setup;
    setup.program = prlimit;
    setup.argv0 = "prlimit";
    setup.args = {c.limit, DORVANE_BINARY, path};
    const RunResult r = runChild(setup);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, path + ": " + c.message + "\n");
    EXPECT_EQ(r.exitCode, 1);
  }
#endif
}

}  // namespace
