// SPDX-License-Identifier: GPL-3.0-or-later
// Faults that fuzzing found, each kept with the smallest input that shows
// it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "apps/dorvane/driver.h"
#include "support/child_process.h"
#include "support/cpc_disk_file.h"
#include "support/fixture.h"
#include "support/spectrum_files.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

size_t openDescriptors() {
  size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++n;
  }
  return n;
}

int runInProcess(std::vector<std::string> words, FILE* errors) {
  words.insert(words.begin(), "dorvane");
  std::vector<const char*> argv;
  for (const std::string& word : words)
    argv.push_back(word.c_str());
  argv.push_back(nullptr);
  return runDorvane(static_cast<int>(words.size()), argv.data(),
                    RunStreams{.errors = errors});
}

// A run that stops early must still close what it opened: one process may
// run many times, and each leaked descriptor brings the day nearer when no
// file can be opened at all.
struct StoppedRun {
  const char* name;
  std::vector<uint8_t> (*snapshot)();
};

std::vector<uint8_t> tooShort() {
  return std::vector<uint8_t>(100, 0);
}

std::vector<uint8_t> noSignature() {
  return std::vector<uint8_t>(49179, 0);
}

// The response table's first entry points its list below the window.
std::vector<uint8_t> listingOffTheImage() {
  Fixture f(Machine::Spectrum);
  f.pokeWord(static_cast<uint16_t>(f.layout().responseTable + 2), 0x1000);
  return f.snapshot();
}

// A CPC disk as libdsk writes it: a 256-byte header, then 40 tracks of
// 0x1300 bytes, each a 256-byte header (sectors listed from 0x18, eight
// bytes each) and nine 512-byte sectors.
std::vector<uint8_t> cpcDisk() {
  Fixture f(Machine::Cpc);
  return cpcDiskImage({windowFile("GAME", f.memory())});
}

size_t trackAt(size_t track) {
  return 256 + track * 0x1300;
}

// Both fail once libdsk holds the image: the first when the format is told,
// the second at a sector the directory needs.
std::vector<uint8_t> diskWithoutAmsdosNumbering() {
  std::vector<uint8_t> disk = cpcDisk();
  for (size_t s = 0; s < 9; ++s)
    disk[trackAt(0) + 0x18 + 8 * s + 2] = 0;
  return disk;
}

std::vector<uint8_t> diskWithOneSectorOnItsFirstTrack() {
  std::vector<uint8_t> disk = cpcDisk();
  disk[trackAt(0) + 0x15] = 1;
  return disk;
}

const StoppedRun kStoppedRuns[] = {
    {"WindowCannotBeRead", tooShort},
    {"NoDatabase", noSignature},
    {"ListingLeavesTheImage", listingOffTheImage},
    {"DiskWithoutAmsdosNumbering", diskWithoutAmsdosNumbering},
    {"DiskMissingASectorOfItsDirectory", diskWithOneSectorOnItsFirstTrack},
};

void PrintTo(const StoppedRun& run, std::ostream* os) {
  *os << run.name;
}

class StoppedRunTest : public testing::TestWithParam<StoppedRun> {};

INSTANTIATE_TEST_SUITE_P(Regression, StoppedRunTest,
                         testing::ValuesIn(kStoppedRuns),
                         [](const auto& info) { return info.param.name; });

TEST_P(StoppedRunTest, LeavesNoFileOpen) {
  std::string snapshot = writeFile("game.sna", GetParam().snapshot());
  std::string listing = tempPath("listing.txt");
  FILE* errors = fopen(tempPath("errors.txt").c_str(), "w");
  ASSERT_NE(errors, nullptr);
  const size_t before = openDescriptors();
  for (int run = 0; run < 3; ++run)
    EXPECT_EQ(runInProcess({snapshot, "-O" + listing}, errors), 1);
  const size_t after = openDescriptors();
  fclose(errors);
  EXPECT_EQ(after, before);
}

// libdsk 1.5.9 trusts a disk image's headers: it copies a sector by the
// size its header claims (found with a size code of 229 and with 255
// sectors on a track, each reading past libdsk's own track buffer),
// divides by the first track's sector count, prints "Track-Info block 5
// not found" on standard error itself, and cannot read an unformatted
// track.  Such images never reach it, and each is refused in one line.
struct UntrustedDisk {
  const char* name;
  void (*damage)(std::vector<uint8_t>& disk);
  const char* problem;
};

void PrintTo(const UntrustedDisk& d, std::ostream* os) {
  *os << d.name;
}

const UntrustedDisk kUntrustedDisks[] = {
    {"SectorOfSizeCode229",
     [](std::vector<uint8_t>& d) { d[trackAt(17) + 0x18 + 8 * 3 + 3] = 229; },
     "its track 17 claims a sector of size code 229"},
    {"TrackOf255Sectors", [](std::vector<uint8_t>& d) { d[trackAt(24) + 0x15] = 255; },
     "its track 24 claims 255 sectors"},
    {"SectorsBeyondTheTrack",
     [](std::vector<uint8_t>& d) { d[trackAt(3) + 0x18 + 8 * 8 + 3] = 3; },
     "its track 3 claims more sector data than it holds"},
    {"FirstTrackWithoutSectors", [](std::vector<uint8_t>& d) { d[trackAt(0) + 0x15] = 0; },
     "its track 0 holds no sectors"},
    {"TrackHeaderMisspelt", [](std::vector<uint8_t>& d) { d[trackAt(5) + 11] = 0; },
     "its track 5 lacks its Track-Info header"},
    {"LastTrackCutShort", [](std::vector<uint8_t>& d) { d.resize(d.size() - 1); },
     "its track 39 is cut short"},
};

class UntrustedDiskTest : public testing::TestWithParam<UntrustedDisk> {};

INSTANTIATE_TEST_SUITE_P(Regression, UntrustedDiskTest, testing::ValuesIn(kUntrustedDisks),
                         [](const auto& info) { return info.param.name; });

TEST_P(UntrustedDiskTest, IsRefusedBeforeLibdskReadsIt) {
  std::vector<uint8_t> disk = cpcDisk();
  GetParam().damage(disk);
  const std::string path = writeFile("game.dsk", disk);
  RunResult r = runDorvane({path});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, path + ": cannot read the CPC disk: " + GetParam().problem + "\n");
  EXPECT_EQ(r.exitCode, 1);
}

// An extended image may leave tracks unformatted: at its end (as many
// 42-track images do) they are left off, elsewhere refused.
TEST(Regression, UnformattedTracksOfAnExtendedDisk) {
  Fixture f(Machine::Cpc);
  const std::vector<uint8_t> disk =
      cpcDiskImage({windowFile("GAME", f.memory())}, DiskKind::Extended);
  std::vector<uint8_t> longer = disk;
  longer[0x30] = 42;  // tracks 40 and 41 listed with size 0
  const RunResult sna = runDorvane({f.write()});
  RunResult r = runDorvane({writeFile("game.dsk", longer)});
  EXPECT_EQ(r.out, sna.out);
  EXPECT_EQ(r.err, "extended CPC disk read.\n");
  EXPECT_EQ(r.exitCode, 0);

  std::vector<uint8_t> gap = disk;
  gap.erase(gap.begin() + static_cast<long>(trackAt(5)),
            gap.begin() + static_cast<long>(trackAt(6)));
  gap[0x34 + 5] = 0;
  const std::string path = writeFile("game.dsk", gap);
  r = runDorvane({path});
  EXPECT_EQ(r.err, path + ": cannot read the CPC disk: its track 5 is unformatted, "
                          "which libdsk cannot read\n");
  EXPECT_EQ(r.exitCode, 1);
}

// A packed file that ends before its bzip2 stream does must be refused,
// not unpacked for ever: the first such file the fuzzer found was empty.
struct CutShortBzip2 {
  const char* name;
  const char* file;
  std::vector<uint8_t> bytes;
};

void PrintTo(const CutShortBzip2& c, std::ostream* os) {
  *os << c.name;
}

const CutShortBzip2 kCutShortBzip2[] = {
    {"Empty", "game.tap.bz2", {}},
    {"StreamHeaderAndBlockStart", "game.sna.bz2",
     {'B', 'Z', 'h', '9', '1', 'A', 'Y', '&', 'S', 'Y', 0x12, 0x34, 0x56, 0x78}},
};

class CutShortBzip2Test : public testing::TestWithParam<CutShortBzip2> {};

INSTANTIATE_TEST_SUITE_P(Regression, CutShortBzip2Test,
                         testing::ValuesIn(kCutShortBzip2),
                         [](const auto& info) { return info.param.name; });

TEST_P(CutShortBzip2Test, IsRefusedWithADiagnostic) {
  std::string path = writeFile(GetParam().file, GetParam().bytes);
  RunResult r = runDorvane({path});
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, path + ": corrupt: the bzip2 data ends early\n");
}

// A .z80 file of 35 bytes whose one compressed block unpacks to far less
// than 48K.  libspectrum hands back a short page for it; the file must be
// refused with one line, nothing read past the page and nothing leaked
// (the sanitized flavour reports either on standard error).
TEST(Regression, DamagedZ80IsRefusedInOneLine) {
  const std::vector<uint8_t> z80 = {
      0x00, 0x00, 0xbe, 0xb2, 0xaf, 0x16, 0xb4, 0x01, 0x00, 0x00, 0x00, 0x00,
      0xff, 0xff, 0xff, 0x0f, 0xff, 0x00, 0xed, 0xff, 0x00, 0xaf, 0x15, 0xb3,
      0xbe, 0xb2, 0xaf, 0x16, 0xb4, 0x01, 0x00, 0x00, 0xed, 0xed, 0x00};
  std::string path = writeFile("game.z80", z80);
  RunResult r = runDorvane({path, "-L"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind(path + ": cannot read the Z80 snapshot: ", 0), 0u)
      << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

// The ROM page of an Interface 1, or the ROM and RAM page of a +D, is
// copied 16K long out of whatever its block unpacked to: a short one made
// libspectrum read up to 16K past it (SEGV in the image target, 35 reads
// past the block under valgrind from one 7-byte block, while the run ended
// well).  It never reaches libspectrum.
struct ShortRomPage {
  const char* name;
  uint8_t hardware;
  uint8_t mgt;
  uint16_t extra;  // the header's version: 23 for 2, 54 for 3
  std::vector<uint8_t> packed;
};

void PrintTo(const ShortRomPage& c, std::ostream* os) {
  *os << c.name;
}

const ShortRomPage kShortRomPages[] = {
    {"PlusD", 3, 16, 54, {1, 2, 3, 4}},
    {"Interface1", 1, 0, 54, {1, 2, 3, 4}},
    {"Interface1OfVersion2", 1, 0, 23, {}},
};

class ShortRomPageTest : public testing::TestWithParam<ShortRomPage> {};

INSTANTIATE_TEST_SUITE_P(Regression, ShortRomPageTest, testing::ValuesIn(kShortRomPages),
                         [](const auto& info) { return info.param.name; });

TEST_P(ShortRomPageTest, IsRefusedBeforeLibspectrumCopiesIt) {
  Fixture f(Machine::Spectrum);
  std::vector<uint8_t> z80 =
      z80Header(GetParam().hardware, GetParam().mgt, GetParam().extra);
  append(z80, z80Pages48k(f.memory()));
  append(z80, z80Block(1, GetParam().packed));
  const std::string path = writeFile("game.z80", z80);
  RunResult r = runDorvane({path});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, path +
                       ": cannot read the Z80 snapshot: its block of page 1 unpacks to " +
                       std::to_string(GetParam().packed.size()) + " bytes, not 16384\n");
  EXPECT_EQ(r.exitCode, 1);
}

}  // namespace
