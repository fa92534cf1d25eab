// SPDX-License-Identifier: GPL-3.0-or-later
// Amstrad CPC disk images, written with libdsk as a CPC would have written
// them: each game file must list and play exactly as the CPC snapshot of
// the same memory, whatever else the disk holds; a disk without a game, a
// protected file and a damaged image must each end with a message that
// names the file and the problem.
#include "formats/cpc_disk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "apps/common/load_notes.h"
#include "base/stop.h"
#include "formats/formats.h"
#include "formats/input_file.h"
#include "quill/layout.h"
#include "support/child_process.h"
#include "support/cpc_disk_file.h"
#include "support/expected_text.h"
#include "support/fixture.h"
#include "support/in_process.h"
#include "support/real_games.h"
#include "support/spectrum_files.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

Fixture cpcGame(const std::string& place) {
  Fixture f(Machine::Cpc);
  f.locations = {"You are in the " + place + " hall.",
                 "You are in the " + place + " corridor.",
                 "You are in the " + place + " cellar."};
  f.build();
  return f;
}

AmsdosFile textFile() {
  AmsdosFile file;
  file.name = "README";
  file.extension = "TXT";
  file.header = false;
  file.bytes = Bytes(700, 'x');
  return file;
}

// A binary that is no game: a screen, or a loader below the database.
AmsdosFile binaryAt(const std::string& name, uint16_t address, size_t length) {
  AmsdosFile file;
  file.name = name;
  file.extension = "BIN";
  file.loadAddress = address;
  file.bytes = Bytes(length, 0x5A);
  return file;
}

// The game from `from` to the end of the CPC's window, as a game's binary
// that carries its interpreter in front of the database would.
AmsdosFile gameFrom(const std::string& name, Fixture& f, uint16_t from) {
  AmsdosFile file = windowFile(name, f.memory());
  file.loadAddress = from;
  file.bytes.assign(f.memory().begin() + from, f.memory().begin() + 0xC000);
  return file;
}

// As the programs load it.
LoadedImage load(const std::string& path, int program = 1) {
  Notes notes;
  return loadProgram(readInputFile(path), LoadChoice{.program = program}, notes.file());
}

std::string stopMessage(const std::function<void()>& work) {
  try {
    work();
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.exitCode, 1);
    return stop.message;
  }
  return "";
}

// ---- Every kind of disk lists as the snapshot

struct Disk {
  const char* name;
  const char* fileName;
  std::function<Bytes(Fixture&)> make;
  const char* format;
};

void PrintTo(const Disk& d, std::ostream* os) { *os << d.name; }

const Disk kDisks[] = {
    {.name = "StandardData",
     .fileName = "game.dsk",
     .make = [](Fixture& f) { return cpcDiskImage({windowFile("GAME", f.memory())}); },
     .format = "CPC disk"},
    {.name = "ExtendedData",
     .fileName = "game.dsk",
     .make =
         [](Fixture& f) {
           return cpcDiskImage({windowFile("GAME", f.memory())}, DiskKind::Extended);
         },
     .format = "extended CPC disk"},
    {.name = "StandardSystem",
     .fileName = "game.dsk",
     .make =
         [](Fixture& f) {
           return cpcDiskImage({windowFile("GAME", f.memory())}, DiskKind::Standard,
                               DiskFormat::System);
         },
     .format = "CPC disk"},
    {.name = "ExtendedSystem",
     .fileName = "GAME.DSK",
     .make =
         [](Fixture& f) {
           return cpcDiskImage({windowFile("GAME", f.memory())}, DiskKind::Extended,
                               DiskFormat::System);
         },
     .format = "extended CPC disk"},
    // Loaded below the window, the bytes there are simply not kept.
    {.name = "GameLoadedBelowTheWindow",
     .fileName = "game.dsk",
     .make = [](Fixture& f) { return cpcDiskImage({gameFrom("GAME", f, 0x0E48)}); },
     .format = "CPC disk"},
    // Other files around the game are no programs.
    {.name = "AmongOtherFiles",
     .fileName = "game.dsk",
     .make =
         [](Fixture& f) {
           return cpcDiskImage({textFile(), binaryAt("SCREEN", 0xC000, 4096),
                                binaryAt("LOADER", 0x8000, 300),
                                windowFile("GAME", f.memory())});
         },
     .format = "CPC disk"},
    {.name = "Gzipped",
     .fileName = "game.dsk.gz",
     .make =
         [](Fixture& f) { return gzip(cpcDiskImage({windowFile("GAME", f.memory())})); },
     .format = "CPC disk"},
    // The disk's name picks it out of the archive, behind a file of no kind.
    {.name = "ZippedBehindAnotherFile",
     .fileName = "game.zip",
     .make =
         [](Fixture& f) {
           return zipArchive({{.name = "README.TXT", .data = Bytes(30, 'r')},
                              {.name = "GAME.DSK",
                               .data = cpcDiskImage({windowFile("GAME", f.memory())})}});
         },
     .format = "CPC disk"},
};

class EveryDisk : public testing::TestWithParam<Disk> {};

INSTANTIATE_TEST_SUITE_P(CpcDisk, EveryDisk, testing::ValuesIn(kDisks),
                         [](const auto& info) { return info.param.name; });

TEST_P(EveryDisk, ListsAndPlaysLikeTheCpcSnapshotOfTheSameMemory) {
  Fixture f = cpcGame("granite");
  const std::string snapshot = f.write();
  const std::string disk = writeFile(GetParam().fileName, GetParam().make(f));
  for (const ListingMode& mode : kListingModes) {
    SCOPED_TRACE(mode.name);
    const RunResult sna = runDorvane(cat({snapshot}, mode.options), mode.input);
    ASSERT_EQ(sna.exitCode, 0) << sna.err;
    ASSERT_EQ(sna.err, announcement(Machine::Cpc));
    const RunResult r = runDorvane(cat({disk}, mode.options), mode.input);
    EXPECT_EQ(r.out, sna.out);
    EXPECT_EQ(r.err, std::string(GetParam().format) + " read.\n");
    EXPECT_EQ(r.exitCode, 0);
  }
}

// ---- Several games on a disk

TEST(CpcDisk, EachGameFileIsAProgramInDirectoryOrder) {
  Fixture first = cpcGame("amber"), second = cpcGame("beryl");
  const std::string disk = writeFile(
      "games.dsk",
      cpcDiskImage({textFile(), windowFile("FIRST", first.memory()),
                    binaryAt("LOADER", 0x8000, 300), gameFrom("SECOND", second, 0x1000)}));
  const Catalogue catalogue = catalogueOf(readInputFile(disk));
  EXPECT_EQ(catalogue.machine, Machine::Cpc);
  EXPECT_EQ(catalogue.format, "CPC disk");
  ASSERT_EQ(catalogue.programs.size(), 2u);
  EXPECT_EQ(catalogue.programs[0].name, "FIRST.BIN");
  EXPECT_EQ(catalogue.programs[1].name, "SECOND.BIN");

  const LoadedImage image = load(disk, 2);
  EXPECT_EQ(image.program, 2);
  EXPECT_EQ(image.programs.size(), 2u);
  EXPECT_EQ(listingOf(image, Layout::Later, true),
            listingOf(load(second.write()), Layout::Later, true));

  const RunResult sna = runDorvane({first.write()});
  const RunResult r = runDorvane({disk});
  EXPECT_EQ(r.out, sna.out);
  EXPECT_EQ(r.err,
            "CPC disk read.\n"
            "Program 1 of 2 read: \"FIRST.BIN\".\n"
            "Program 2: \"SECOND.BIN\" (read it with --program 2 of dorvane-play "
            "or dorvane-export).\n");
  EXPECT_EQ(r.exitCode, 0);

  EXPECT_EQ(stopMessage([&] { load(disk, 3); }),
            disk + ": there is no program 3; the CPC disk holds 2:\n"
                   "  program 1: \"FIRST.BIN\"\n"
                   "  program 2: \"SECOND.BIN\"\n");
}

// ---- Disks that hold no game, or one that cannot be read

struct Unreadable {
  const char* name;
  std::function<Bytes()> make;
  std::string message;  // behind "path: "
};

void PrintTo(const Unreadable& u, std::ostream* os) { *os << u.name; }

const Unreadable kUnreadable[] = {
    {.name = "OnlyAnAsciiFile",
     .make = [] { return cpcDiskImage({textFile()}); },
     .message = "the CPC disk holds no binary file\n"},
    {.name = "Empty",
     .make = [] { return cpcDiskImage({}); },
     .message = "the CPC disk holds no binary file\n"},
    {.name = "NoBinaryOverTheDatabase",
     .make =
         [] {
           return cpcDiskImage({binaryAt("SCREEN", 0xC000, 4096),
                                binaryAt("LOADER", 0x1BD2, 300)});
         },
     .message = "no binary file on the CPC disk holds a Quill database (none "
                "loads over 1bd1)\n"},
    // A protected file is stored encrypted: only running it decodes it.
    {.name = "ProtectedGame",
     .make =
         [] {
           Fixture f = cpcGame("onyx");
           AmsdosFile game = windowFile("LOCKED", f.memory());
           game.type = 3;
           return cpcDiskImage({game});
         },
     .message = "LOCKED.BIN is a protected AMSDOS file: its bytes are encrypted, "
                "and only running it on a CPC decodes them; save a CPC snapshot "
                "of the loaded game instead\n"},
    {.name = "CutShort",
     .make =
         [] {
           Fixture f = cpcGame("onyx");
           return slice(cpcDiskImage({windowFile("GAME", f.memory())}), 0, 5000);
         },
     .message = "cannot read the CPC disk: its track 0 is cut short\n"},
    // The directory names a block past the end of a 180K disk.
    {.name = "BlockBeyondTheDisk",
     .make =
         [] {
           Fixture f = cpcGame("onyx");
           Bytes disk = cpcDiskImage({windowFile("GAME", f.memory())});
           // The directory comes first on the disk, before the file's own
           // header that begins alike: user, name, extension.
           const std::string entry = std::string(1, '\0') + "GAME    BIN";
           const auto at = std::search(disk.begin(), disk.end(), entry.begin(), entry.end());
           at[16] = 200;
           return disk;
         },
     .message = "GAME.BIN on the CPC disk names block 200, which lies beyond the "
                "disk\n"},
};

class UnreadableDisk : public testing::TestWithParam<Unreadable> {};

INSTANTIATE_TEST_SUITE_P(CpcDisk, UnreadableDisk, testing::ValuesIn(kUnreadable),
                         [](const auto& info) { return info.param.name; });

TEST_P(UnreadableDisk, EndsWithAMessageNamingTheFileAndTheProblem) {
  const std::string disk = writeFile("game.dsk", GetParam().make());
  const RunResult r = runDorvane({disk});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, disk + ": " + GetParam().message);
  EXPECT_EQ(r.exitCode, 1);
}

// A header that announces more than the file holds: what is there loads,
// and the user hears of it.
TEST(CpcDisk, AFileShorterThanItsHeaderSaysLoadsWhatThereIs) {
  Fixture f = cpcGame("slate");
  AmsdosFile game = windowFile("GAME", f.memory());
  Bytes disk = cpcDiskImage({game});
  const Bytes written = amsdosHeader(game);
  game.bytes.resize(game.bytes.size() + 5000, 0);
  const Bytes longer = amsdosHeader(game);
  const auto at = std::search(disk.begin(), disk.end(), written.begin(), written.end());
  ASSERT_NE(at, disk.end());
  std::copy(longer.begin(), longer.end(), at);
  const std::string path = writeFile("game.dsk", disk);
  const RunResult sna = runDorvane({f.write()});
  const RunResult r = runDorvane({path});
  EXPECT_EQ(r.out, sna.out);
  EXPECT_EQ(r.err, path + ": GAME.BIN holds 42240 bytes where its header announces "
                          "47240; loading what there is\nCPC disk read.\n");
  EXPECT_EQ(r.exitCode, 0);
}

// Cut anywhere or with bytes changed, a disk ends the run with one line
// naming it, or lists; never with a crash (the sanitized flavour runs its
// own binary here).
TEST(CpcDisk, DamagedImagesNeverCrash) {
  Fixture f = cpcGame("flint");
  const Bytes whole = cpcDiskImage({textFile(), windowFile("GAME", f.memory())});
  std::vector<size_t> cuts = {16, 255, 256, 257, 300, 511, 512, 4000, 5000};
  for (size_t step = 1; step < 8; ++step)
    cuts.push_back(whole.size() * step / 8);
  for (size_t cut : cuts) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    const std::string path = writeFile("game.dsk", slice(whole, 0, cut));
    const RunResult r = runDorvane({path});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.err.rfind(path + ": ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
  uint32_t seed = 4321;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Bytes damaged = whole;
    // The disk's header, the first tracks' headers and the directory.
    for (int i = 0; i < 4; ++i) {
      const size_t track = (next() >> 8) % 3;
      const size_t at = track == 0 ? (next() >> 8) % 2048 : 256 + track * 0x1300 + (next() >> 8) % 256;
      damaged[at] = static_cast<uint8_t>(next() >> 16);
    }
    const std::string path = writeFile("game.dsk", damaged);
    const RunResult r = runDorvane({path});
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.err;
    // Every line is ours: one naming the file, the format read, or (when
    // the signature is hit and the file is read as a .SNA) the second line
    // of the .SNA reader's report.
    for (size_t at = 0; at < r.err.size();) {
      const size_t end = r.err.find('\n', at);
      const std::string line = r.err.substr(at, end - at);
      EXPECT_TRUE(line.rfind(path, 0) == 0 || line == "CPC disk read." ||
                  line.rfind("know it is, you have found a bug", 0) == 0)
          << r.err;
      at = end == std::string::npos ? r.err.size() : end + 1;
    }
  }
}

// ---- AMSDOS headers

TEST(CpcDisk, AnAmsdosHeaderCountsOnlyWhenItsChecksumHolds) {
  AmsdosFile file = binaryAt("GAME", 0x1234, 0x3000);
  Bytes header = amsdosHeader(file);
  const std::optional<AmsdosHeader> read = amsdosHeaderOf(header.data());
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->binary());
  EXPECT_FALSE(read->isProtected());
  EXPECT_EQ(read->loadAddress, 0x1234);
  EXPECT_EQ(read->length, 0x3000u);
  header[5] ^= 1;
  EXPECT_FALSE(amsdosHeaderOf(header.data()));
  // Some tools leave the 24-bit length empty; the logical one serves.
  file.type = 3;
  header = amsdosHeader(file);
  header[64] = header[65] = header[66] = 0;
  unsigned sum = 0;
  for (int i = 0; i < 67; ++i)
    sum += header[i];
  header[67] = static_cast<uint8_t>(sum);
  header[68] = static_cast<uint8_t>(sum >> 8);
  const std::optional<AmsdosHeader> logical = amsdosHeaderOf(header.data());
  ASSERT_TRUE(logical);
  EXPECT_EQ(logical->length, 0x3000u);
  EXPECT_TRUE(logical->isProtected());
}

// ---- The real game

// "Jason and the Argonauts" is kept as the snapshot of its binary loaded
// from disk at 0x0E48: on a disk, that binary must list as the snapshot.
TEST(CpcDiskReal, JasonOnADiskListsAsItsSnapshot) {
  const std::string snapshot = realGame("cpc-jason.sna");
  if (snapshot.empty())
    GTEST_SKIP() << missingRealGame("cpc-jason.sna");
  const std::string bytes = readFile(snapshot);
  // A CPC snapshot holds its memory from offset 256.
  const Bytes memory(bytes.begin() + 256, bytes.begin() + 256 + 0xC000);
  AmsdosFile game;
  game.name = "JASON";
  game.extension = "BIN";
  game.loadAddress = 0x0E48;
  game.bytes.assign(memory.begin() + 0x0E48, memory.end());
  const std::string disk = writeFile("jason.dsk", cpcDiskImage({game}));
  for (const Args& options : {Args{}, Args{"-V"}}) {
    const RunResult sna = runDorvane(cat({snapshot}, options));
    ASSERT_EQ(sna.exitCode, 0) << sna.err;
    const RunResult r = runDorvane(cat({disk}, options));
    EXPECT_EQ(r.out, sna.out);
    EXPECT_EQ(r.err, "CPC disk read.\n");
  }
}

}  // namespace
