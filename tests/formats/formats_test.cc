// SPDX-License-Identifier: GPL-3.0-or-later
// Snapshots and tapes in the formats other than the 48K .SNA must list and
// play exactly like the .SNA of the same memory; files of those formats
// that are damaged must end with a diagnostic, and everything else must
// still be read as before.  The files are written with libspectrum itself,
// or by hand where it cannot write the format.
#include "formats/formats.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <libspectrum.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "apps/dorvane/driver.h"
#include "formats/input_file.h"
#include "formats/spectrum_library.h"
#include "support/child_process.h"
#include "support/expected_text.h"
#include "support/fixture.h"
#include "support/spectrum_files.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

const uint16_t kPage = 0x4000;

// ---- The two databases every conversion is checked with

struct Database {
  const char* name;
  bool later;
  uint16_t headerAddress;
};

// The early one lies low in page 5; the later one straddles 0x8000 to
// 0xFFFF with its graphics at the top, so that a wrong page at 0xC000
// shows in the listing.
const Database kDatabases[] = {
    {"early", false, 0x6000},
    {"later", true, 0xBF80},
};

Fixture fixtureFor(const Database& database) {
  Fixture f(Machine::Spectrum, database.later);
  f.headerAddress = database.headerAddress;
  f.build();
  return f;
}

// ---- Snapshots through libspectrum

struct Paging {
  uint8_t pages[3];  // the RAM pages at 0x4000, 0x8000 and 0xC000
  uint8_t port128;
  uint8_t portPlus3;
};

const Paging k48kPaging = {{5, 2, 0}, 0, 0};

// Every page the memory does not fill holds this, so that reading the
// wrong page spoils the database.
const uint8_t kDecoy = 0xA5;

Bytes writeSnapshot(const Bytes& memory, libspectrum_machine machine,
                    libspectrum_id_t id, int flags, const Paging& paging) {
  initSpectrumLibrary();
  libspectrum_snap* snap = libspectrum_snap_alloc();
  libspectrum_snap_set_machine(snap, machine);
  for (int page = 0; page < 8; ++page) {
    libspectrum_byte* ram = libspectrum_new(libspectrum_byte, kPage);
    memset(ram, kDecoy, kPage);
    libspectrum_snap_set_pages(snap, page, ram);
  }
  for (int slot = 0; slot < 3; ++slot)
    memcpy(libspectrum_snap_pages(snap, paging.pages[slot]),
           memory.data() + kPage * (slot + 1), kPage);
  libspectrum_snap_set_out_128_memoryport(snap, paging.port128);
  libspectrum_snap_set_out_plus3_memoryport(snap, paging.portPlus3);
  libspectrum_snap_set_sp(snap, 0xFF00);
  libspectrum_byte* buffer = nullptr;
  size_t length = 0;
  int lost = 0;
  libspectrum_error error = libspectrum_snap_write(&buffer, &length, &lost,
                                                   snap, id, nullptr, flags);
  libspectrum_snap_free(snap);
  EXPECT_EQ(error, LIBSPECTRUM_ERROR_NONE);
  Bytes file(buffer, buffer + length);
  libspectrum_free(buffer);
  return file;
}

// .snp: the 48K from 0x4000, then 31 bytes of registers.
Bytes snpFile(const Bytes& memory) {
  Bytes file = slice(memory, kPage, 0xC000);
  file.resize(file.size() + 31, 0);
  return file;
}

// ---- Comparing with the .SNA

std::vector<std::string> argsFor(const std::string& path, const ListingMode& mode,
                                 bool later) {
  std::vector<std::string> args = {path};
  if (later)
    args.push_back("-L");
  args.insert(args.end(), mode.options.begin(), mode.options.end());
  return args;
}

// `path` must give the .SNA's output in every mode, and the .SNA's
// standard error behind the line that names the format.
void expectListsLikeSna(const std::string& path, const std::string& snaPath,
                        bool later, const std::string& announcement) {
  for (const ListingMode& mode : kListingModes) {
    SCOPED_TRACE(mode.name);
    RunResult sna = runDorvane(argsFor(snaPath, mode, later), mode.input);
    ASSERT_EQ(sna.exitCode, 0) << sna.err;
    ASSERT_FALSE(sna.out.empty());
    RunResult other = runDorvane(argsFor(path, mode, later), mode.input);
    EXPECT_EQ(other.out, sna.out);
    EXPECT_EQ(other.err, announcement + sna.err);
    EXPECT_EQ(other.exitCode, 0);
  }
}

// ---- Every format, both databases, every mode

struct Conversion {
  const char* name;
  const char* fileName;
  const char* announcement;
  Bytes (*make)(Fixture&);
};

void PrintTo(const Conversion& c, std::ostream* os) { *os << c.name; }

Bytes z80Of(Fixture& f) {
  return writeSnapshot(f.memory(), LIBSPECTRUM_MACHINE_48,
                       LIBSPECTRUM_ID_SNAPSHOT_Z80, 0, k48kPaging);
}

const Conversion kConversions[] = {
    {"Z80", "game.z80", "Z80 snapshot read.\n", z80Of},
    {"Z80Uncompressed", "game.z80", "Z80 snapshot read.\n",
     [](Fixture& f) {
       return writeSnapshot(f.memory(), LIBSPECTRUM_MACHINE_48,
                            LIBSPECTRUM_ID_SNAPSHOT_Z80,
                            LIBSPECTRUM_FLAG_SNAPSHOT_NO_COMPRESSION,
                            k48kPaging);
     }},
    {"Z80UpperCaseName", "GAME.Z80", "Z80 snapshot read.\n", z80Of},
    {"Z80Of128kBank3", "game.z80", "Z80 snapshot read.\n",
     [](Fixture& f) {
       return writeSnapshot(f.memory(), LIBSPECTRUM_MACHINE_128,
                            LIBSPECTRUM_ID_SNAPSHOT_Z80, 0, {{5, 2, 3}, 3, 0});
     }},
    {"Szx", "game.szx", "SZX snapshot read.\n",
     [](Fixture& f) {
       return writeSnapshot(f.memory(), LIBSPECTRUM_MACHINE_48,
                            LIBSPECTRUM_ID_SNAPSHOT_SZX, 0, k48kPaging);
     }},
    {"SzxOf128kBank7Uncompressed", "game.szx", "SZX snapshot read.\n",
     [](Fixture& f) {
       return writeSnapshot(f.memory(), LIBSPECTRUM_MACHINE_128,
                            LIBSPECTRUM_ID_SNAPSHOT_SZX,
                            LIBSPECTRUM_FLAG_SNAPSHOT_NO_COMPRESSION,
                            {{5, 2, 7}, 7, 0});
     }},
    // Port 0x1FFD = 7: the all-RAM configuration 4, 7, 6, 3.
    {"SzxOfPlus3AllRam", "game.szx", "SZX snapshot read.\n",
     [](Fixture& f) {
       return writeSnapshot(f.memory(), LIBSPECTRUM_MACHINE_PLUS3,
                            LIBSPECTRUM_ID_SNAPSHOT_SZX, 0, {{7, 6, 3}, 0, 7});
     }},
    // The signature is enough, whatever the name.
    {"SzxWithoutExtension", "game", "SZX snapshot read.\n",
     [](Fixture& f) {
       return writeSnapshot(f.memory(), LIBSPECTRUM_MACHINE_48,
                            LIBSPECTRUM_ID_SNAPSHOT_SZX, 0, k48kPaging);
     }},
    {"SnaOf128kBank1", "game.sna", "SNA snapshot read.\n",
     [](Fixture& f) {
       return writeSnapshot(f.memory(), LIBSPECTRUM_MACHINE_128,
                            LIBSPECTRUM_ID_SNAPSHOT_SNA, 0, {{5, 2, 1}, 1, 0});
     }},
    {"Snp", "game.snp", "SNP snapshot read.\n",
     [](Fixture& f) { return snpFile(f.memory()); }},
    {"GzippedZ80", "game.z80.gz", "Z80 snapshot read.\n",
     [](Fixture& f) { return gzip(z80Of(f)); }},
    // libspectrum wants the stack pointer of a 48K .sna in RAM, where the
    // snapshot's PC sits; below the window it changes nothing we read.
    {"GzippedSna", "game.sna.gz", "SNA snapshot read.\n",
     [](Fixture& f) {
       Bytes sna = f.snapshot();
       sna[23] = 0x00;
       sna[24] = 0x5B;
       return gzip(sna);
     }},
    {"ZippedZ80", "game.zip", "Z80 snapshot read.\n",
     [](Fixture& f) {
       return zipArchive({{.name = "README.TXT", .data = Bytes(30, 'r')},
                          {.name = "GAME.Z80", .data = z80Of(f)}});
     }},
    // Behind a file of no kind we read, each reader's own name is what
    // picks its file out of an archive.
    {"ZippedSzx", "game.zip", "SZX snapshot read.\n",
     [](Fixture& f) {
       return zipArchive(
           {{.name = "README.TXT", .data = Bytes(30, 'r')},
            {.name = "game.szx",
             .data = writeSnapshot(f.memory(), LIBSPECTRUM_MACHINE_48,
                                   LIBSPECTRUM_ID_SNAPSHOT_SZX, 0, k48kPaging)}});
     }},
    {"ZippedSnp", "game.zip", "SNP snapshot read.\n",
     [](Fixture& f) {
       return zipArchive({{.name = "README.TXT", .data = Bytes(30, 'r')},
                          {.name = "GAME.SNP", .data = snpFile(f.memory())}});
     }},
    {"ZippedSna", "game.zip", "SNA snapshot read.\n",
     [](Fixture& f) {
       Bytes sna = f.snapshot();
       sna[23] = 0x00;  // the stack in RAM, as for GzippedSna
       sna[24] = 0x5B;
       return zipArchive({{.name = "README.TXT", .data = Bytes(30, 'r')},
                          {.name = "GAME.SNA", .data = sna}});
     }},
    {"ZippedTzx", "game.zip", "TZX tape read.\n",
     [](Fixture& f) {
       return zipArchive(
           {{.name = "README.TXT", .data = Bytes(30, 'r')},
            {.name = "GAME.TZX", .data = tzxFile(wholeWindowTape(f.memory()))}});
     }},
    {"Tap", "game.tap", "TAP tape read.\n",
     [](Fixture& f) { return tapFile(wholeWindowTape(f.memory())); }},
    {"Bzip2edTap", "game.tap.bz2", "TAP tape read.\n",
     [](Fixture& f) { return bzip2(tapFile(wholeWindowTape(f.memory()))); }},
    {"ZippedTapStored", "GAME.ZIP", "TAP tape read.\n",
     [](Fixture& f) {
       return zipArchive({{.name = "game.tap",
                           .data = tapFile(wholeWindowTape(f.memory())),
                           .method = 0}});
     }},
    {"GzippedTzx", "game.tzx.gz", "TZX tape read.\n",
     [](Fixture& f) { return gzip(tzxFile(wholeWindowTape(f.memory()))); }},
    // Metadata between a header and its data does not part them.
    {"TzxWithComments", "game.tzx", "TZX tape read.\n",
     [](Fixture& f) {
       std::vector<TapeBlock> blocks = wholeWindowTape(f.memory());
       blocks.insert(blocks.begin() + 3, {TapeBlock::Comment, {'h', 'i'}});
       blocks.insert(blocks.begin(), {TapeBlock::Comment, {'Q'}});
       return tzxFile(blocks);
     }},
};

class EveryConversion : public testing::TestWithParam<Conversion> {};

INSTANTIATE_TEST_SUITE_P(Formats, EveryConversion,
                         testing::ValuesIn(kConversions),
                         [](const auto& info) { return info.param.name; });

TEST_P(EveryConversion, ListsAndPlaysLikeTheSnaOfTheSameMemory) {
  for (const Database& database : kDatabases) {
    SCOPED_TRACE(database.name);
    Fixture f = fixtureFor(database);
    const std::string sna = f.write();
    const std::string path = writeFile(GetParam().fileName, GetParam().make(f));
    expectListsLikeSna(path, sna, database.later, GetParam().announcement);
  }
}

// A snapshot keeps the bytes at the state address, below the window; a
// tape, which loads a program, keeps none.
TEST_P(EveryConversion, KeepsASnapshotsStateBlockAndNoneOfATape) {
  Fixture f(Machine::Spectrum, true);
  // Below the stack, whose word a .SNA's PC is.
  for (uint16_t at = 0x5B00; at < 0x5BC8; ++at)
    f.poke(at, static_cast<uint8_t>(at * 7 + 3));
  const std::string path = writeFile(GetParam().fileName, GetParam().make(f));
  const LoadedImage image = loadImage(readInputFile(path));
  if (image.format.ends_with(" tape")) {
    EXPECT_FALSE(image.stateBlock);
    return;
  }
  ASSERT_TRUE(image.stateBlock) << image.format;
  EXPECT_TRUE(std::equal(image.stateBlock->begin(), image.stateBlock->end(),
                         f.memory().begin() + 0x5B00));
}

// ---- Tapes: where the blocks go, over what memory

// A later database with its graphics left where a fresh machine points UDG:
// loading only the database and the graphics must give the .SNA's listing,
// graphics dump included.
TEST(FormatsTape, MemoryNoBlockLoadsIsAFreshMachineWithUdgAtFf58) {
  Fixture f(Machine::Spectrum, true);
  const FixtureLayout& l = f.layout();
  const Bytes& m = f.memory();
  const uint16_t from = l.signature;
  const std::string tap = writeFile(
      "game.tap", tapFile(basicLoader() + codeBlock(m, from, l.end - from) +
                          codeBlock(m, 0xFF58, 168)));
  expectListsLikeSna(tap, f.write(), true, "TAP tape read.\n");
}

// The program goes to PROG, 23755, however the tape says nothing of where:
// here the database rides in the program block itself.
TEST(FormatsTape, BasicProgramLoadsAtProg) {
  Fixture f(Machine::Spectrum, true);
  f.headerAddress = 23755 + 13 + 2;
  const FixtureLayout& l = f.layout();
  const Bytes& m = f.memory();
  const uint16_t length = static_cast<uint16_t>(l.end - 23755);
  const std::string tap = writeFile(
      "game.tap", tapFile(std::vector<TapeBlock>{headerBlock(0, length, 10, length),
                                                     dataBlock(slice(m, 23755, length))} +
                          codeBlock(m, 0xFF58, 168)));
  expectListsLikeSna(tap, f.write(), true, "TAP tape read.\n");
}

// Blocks load in tape order, a later one over an earlier one; a CODE block
// running past 0xFFFF loses the rest, as the ROM's loads wrap into ROM.
TEST(FormatsTape, LaterBlocksOverwriteAndLoadsStopAtTheTopOfMemory) {
  Fixture f(Machine::Spectrum, true);
  const FixtureLayout& l = f.layout();
  const Bytes& m = f.memory();
  const uint16_t from = l.signature;
  const uint16_t length = static_cast<uint16_t>(l.end - from);
  const Bytes garbage(length, 0x3C);
  Bytes pastTheTop = slice(m, 0xFF58, 168);
  pastTheTop.resize(168 + 300, 0x77);
  const std::string tzx = writeFile(
      "game.tzx",
      tzxFile(std::vector<TapeBlock>{headerBlock(3, length, from, 32768),
                                     dataBlock(garbage)} +
              codeBlock(m, from, length) +
              std::vector<TapeBlock>{
                  headerBlock(3, static_cast<uint16_t>(pastTheTop.size()), 0xFF58,
                         32768),
                  dataBlock(pastTheTop)}));
  expectListsLikeSna(tzx, f.write(), true, "TZX tape read.\n");
}

// A damaged block is still loaded, as the ROM leaves in memory what it
// read, but the user hears of it.
TEST(FormatsTape, DamagedBlockIsLoadedWithAWarning) {
  Fixture f(Machine::Spectrum, false);
  Bytes tap = tapFile(wholeWindowTape(f.memory()));
  tap.back() ^= 0x01;  // the checksum of the CODE data block
  const std::string path = writeFile("game.tap", tap);
  RunResult sna = runDorvane({f.write()});
  RunResult r = runDorvane({path});
  EXPECT_EQ(r.out, sna.out);
  EXPECT_EQ(r.err, path + ": tape block 4 fails its checksum; loading it anyway\n"
                   "TAP tape read.\n" + sna.err);
  EXPECT_EQ(r.exitCode, 0);
}

// The checksum is every byte of the block XORed, whatever its length and
// wherever the damage: one bit changed in any byte of blocks of 1 to 20
// bytes of data is caught, and an undamaged block passes.
TEST(FormatsTape, ChecksumCatchesADamagedByteAnywhereInTheBlock) {
  Fixture f(Machine::Spectrum, false);
  const Bytes& m = f.memory();
  for (uint16_t length = 1; length <= 20; ++length) {
    const std::vector<TapeBlock> blocks =
        codeBlock(m, 0x5C00, 0xA400) + codeBlock(m, 0xFF00, length);
    const Bytes whole = tapFile(blocks);
    // The last block's data and checksum, behind its flag.
    const size_t first = whole.size() - (length + 1);
    for (size_t at = first; at <= whole.size(); ++at) {
      SCOPED_TRACE("data of " + std::to_string(length) + ", byte " +
                   std::to_string(at - first));
      Bytes tap = whole;
      if (at < whole.size())
        tap[at] ^= 0x10;
      const LoadedImage image = loadImage(inputFromBytes("game.tap", tap));
      const bool damaged = at < whole.size();
      const LoadNote checksum{LoadNote::Kind::Checksum, "tape block 4"};
      EXPECT_EQ(std::count(image.notes.begin(), image.notes.end(), checksum),
                damaged ? 1 : 0);
    }
  }
}

// The ROM loads as many bytes as the header announces; the rest of a
// longer block must not spoil what an earlier block loaded behind it.
TEST(FormatsTape, LongerDataBlockLoadsOnlyWhatItsHeaderAnnounces) {
  Fixture f(Machine::Spectrum, false);
  const Bytes& m = f.memory();
  const uint16_t split = 0x6100;  // inside the database
  Bytes front = slice(m, 0x5C00, split - 0x5C00);
  front.resize(front.size() + 50, 0x3C);
  const std::string path = writeFile(
      "game.tap",
      tapFile(codeBlock(m, split, 0x10000 - split) +
              std::vector<TapeBlock>{
                  headerBlock(3, split - 0x5C00, 0x5C00, 32768),
                  dataBlock(front)}));
  RunResult sna = runDorvane({f.write()});
  ASSERT_EQ(sna.exitCode, 0) << sna.err;
  RunResult r = runDorvane({path});
  EXPECT_EQ(r.out, sna.out);
  EXPECT_EQ(r.err, path + ": tape block 4 holds 1330 bytes where its header "
                          "announces 1280; loading what there is\n"
                          "TAP tape read.\n" + sna.err);
  EXPECT_EQ(r.exitCode, 0);
}

// ---- Tapes without a standard CODE block

struct CodelessTape {
  const char* name;
  std::vector<TapeBlock> (*blocks)(const Bytes& memory);
};

void PrintTo(const CodelessTape& c, std::ostream* os) { *os << c.name; }

const CodelessTape kCodelessTapes[] = {
    {"OnlyABasicProgram", [](const Bytes&) { return basicLoader(); }},
    {"CustomLoaderBlocks",
     [](const Bytes& m) {
       return basicLoader() +
              std::vector<TapeBlock>{dataBlock(slice(m, 0x5C00, 0xA400),
                                          TapeBlock::Turbo)};
     }},
    // The header's data comes at turbo speed; the ROM block after it has
    // no header of its own.
    {"HeaderFollowedByCustomData",
     [](const Bytes& m) {
       return basicLoader() +
              std::vector<TapeBlock>{headerBlock(3, 0xA400, 0x5C00, 32768),
                                     dataBlock(slice(m, 0x5C00, 0xA400),
                                          TapeBlock::Turbo),
                                     dataBlock(slice(m, 0x5C00, 0xA400))};
     }},
    {"HeaderAtTheEnd",
     [](const Bytes&) {
       return basicLoader() +
              std::vector<TapeBlock>{headerBlock(3, 0xA400, 0x5C00, 32768)};
     }},
    {"Empty", [](const Bytes&) { return std::vector<TapeBlock>{}; }},
};

class EveryCodelessTape : public testing::TestWithParam<CodelessTape> {};

INSTANTIATE_TEST_SUITE_P(Formats, EveryCodelessTape,
                         testing::ValuesIn(kCodelessTapes),
                         [](const auto& info) { return info.param.name; });

TEST_P(EveryCodelessTape, EndsWithTheNoCodeBlockDiagnostic) {
  Fixture f(Machine::Spectrum, false);
  const std::string path =
      writeFile("game.tzx", tzxFile(GetParam().blocks(f.memory())));
  RunResult r = runDorvane({path});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, path +
                       ": the tape holds no standard CODE block (header and "
                       "data); the game may load with a custom loader\n");
  EXPECT_EQ(r.exitCode, 1);
}

TEST(FormatsTape, TapWithOnlyABasicProgramEndsTheSameWay) {
  const std::string path = writeFile("game.tap", tapFile(basicLoader()));
  RunResult r = runDorvane({path});
  EXPECT_EQ(r.err, path +
                       ": the tape holds no standard CODE block (header and "
                       "data); the game may load with a custom loader\n");
  EXPECT_EQ(r.exitCode, 1);
}

// What loading found before it failed comes with the failure, and every
// program tells it first.
TEST(FormatsTape, WhatWasFoundBeforeAFailureIsToldFirstByEveryProgram) {
  Bytes tap = tapFile(basicLoader());
  tap.back() ^= 0x01;  // the checksum of the program's data, block 2
  const std::string path = writeFile("game.tap", tap);
  const std::string reason =
      "the tape holds no standard CODE block (header and data); the game may load "
      "with a custom loader";
  try {
    loadImage(readInputFile(path));
    ADD_FAILURE() << "the tape loaded";
  } catch (const dorvane::formats::LoadFailure& failure) {
    EXPECT_EQ(failure.subject, path);
    EXPECT_EQ(failure.reason, reason);
    EXPECT_EQ(failure.notes, (LoadNotes{{LoadNote::Kind::Checksum, "tape block 2"}}));
  }
  // The lister's words are its own; the others speak by name.
  const struct {
    const char* program;
    const char* argv0;
    std::vector<std::string> args;
    std::string speaker;
  } runs[] = {
      {DORVANE_BINARY, "dorvane", {path}, ""},
      {DORVANE_PLAY_BINARY, "dorvane-play", {path}, "dorvane-play: "},
      {DORVANE_EXPORT_BINARY, "dorvane-export", {"json", path}, "dorvane-export: "},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.argv0);
    const RunResult r =
        runChild({.args = run.args, .program = run.program, .argv0 = run.argv0});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, run.speaker + path +
                         ": tape block 2 fails its checksum; loading it anyway\n" +
                         run.speaker + path + ": " + reason + "\n");
    EXPECT_EQ(r.exitCode, 1);
  }
}

// ---- Damaged files

// One line that names the file, in our words rather than libspectrum's
// ("libspectrum error: ..." and its function names).
void expectOneLineDiagnostic(const RunResult& r, const std::string& start) {
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  ASSERT_GE(r.err.size(), start.size()) << r.err;
  EXPECT_EQ(r.err.substr(0, start.size()), start) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  EXPECT_EQ(r.err.find("libspectrum"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("_read"), std::string::npos) << r.err;
}

struct Damageable {
  const char* name;
  const char* fileName;
  Bytes (*make)(Fixture&);
};

void PrintTo(const Damageable& d, std::ostream* os) { *os << d.name; }

const Damageable kDamageable[] = {
    {"Z80", "game.z80", z80Of},
    {"Z80Of128k", "game.z80",
     [](Fixture& f) {
       return writeSnapshot(f.memory(), LIBSPECTRUM_MACHINE_128,
                            LIBSPECTRUM_ID_SNAPSHOT_Z80, 0, {{5, 2, 3}, 3, 0});
     }},
    {"Szx", "game.szx",
     [](Fixture& f) {
       return writeSnapshot(f.memory(), LIBSPECTRUM_MACHINE_48,
                            LIBSPECTRUM_ID_SNAPSHOT_SZX, 0, k48kPaging);
     }},
    {"Tap", "game.tap",
     [](Fixture& f) { return tapFile(wholeWindowTape(f.memory())); }},
    {"Tzx", "game.tzx",
     [](Fixture& f) { return tzxFile(wholeWindowTape(f.memory())); }},
    {"Snp", "game.snp", [](Fixture& f) { return snpFile(f.memory()); }},
};

class EveryDamageable : public testing::TestWithParam<Damageable> {};

INSTANTIATE_TEST_SUITE_P(Formats, EveryDamageable,
                         testing::ValuesIn(kDamageable),
                         [](const auto& info) { return info.param.name; });

// Cut anywhere, the file ends the run with one line naming it, never with
// a crash (the sanitized flavour runs its own binary here).
TEST_P(EveryDamageable, TruncatedFileEndsWithADiagnosticNamingIt) {
  Fixture f(Machine::Spectrum, false);
  const Bytes whole = GetParam().make(f);
  std::vector<size_t> cuts = {0, 1, 2, 9, 10, 20, 29, 30, 31, 32, 55, 86, 87,
                              88, 100};
  for (size_t step = 1; step < 8; ++step)
    cuts.push_back(whole.size() * step / 8);
  cuts.push_back(whole.size() - 1);
  for (size_t cut : cuts) {
    if (cut >= whole.size())
      continue;
    SCOPED_TRACE("cut at " + std::to_string(cut));
    const std::string path =
        writeFile(GetParam().fileName, slice(whole, 0, cut));
    expectOneLineDiagnostic(runDorvane({path}), path + ": ");
  }
}

TEST_P(EveryDamageable, CorruptedBytesNeverCrash) {
  Fixture f(Machine::Spectrum, false);
  const Bytes whole = GetParam().make(f);
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int round = 0; round < 40; ++round) {
    Bytes damaged = whole;
    const size_t limit = std::min<size_t>(damaged.size(), 200);
    for (int i = 0; i < 3; ++i)
      damaged[(next() >> 8) % limit] = static_cast<uint8_t>(next() >> 16);
    SCOPED_TRACE("round " + std::to_string(round));
    RunResult r = runDorvane({writeFile(GetParam().fileName, damaged)});
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.err;
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
  }
}

Bytes szxOf(Fixture& f) {
  return writeSnapshot(f.memory(), LIBSPECTRUM_MACHINE_48,
                       LIBSPECTRUM_ID_SNAPSHOT_SZX, 0, k48kPaging);
}

TEST(FormatsDamaged, LibraryErrorBecomesOurDiagnostic) {
  Fixture f(Machine::Spectrum, false);
  const std::string szx = writeFile("game.szx", slice(szxOf(f), 0, 10));
  expectOneLineDiagnostic(runDorvane({szx}),
                          szx + ": cannot read the SZX snapshot: ");
  const Bytes z80 = z80Of(f);
  const std::string cut = writeFile("game.z80", slice(z80, 0, z80.size() / 2));
  expectOneLineDiagnostic(runDorvane({cut}),
                          cut + ": cannot read the Z80 snapshot: ");
  const std::string empty = writeFile("game.z80", {});
  expectOneLineDiagnostic(runDorvane({empty}),
                          empty + ": cannot read the Z80 snapshot: ");
  const Bytes packed = gzip(z80);
  const std::string gz =
      writeFile("game.z80.gz", slice(packed, 0, packed.size() / 2));
  RunResult r = runDorvane({gz});
  expectOneLineDiagnostic(r, gz + ": ");
  EXPECT_EQ(r.err, gz + ": corrupt: the gzip data ends early\n");
}

// When libspectrum fails without saying why, its error number still
// becomes words, never "libspectrum error 7".
TEST(FormatsDamaged, EveryLibraryErrorHasWords) {
  initSpectrumLibrary();
  SpectrumLibrarySession session;
  for (libspectrum_error error :
       {LIBSPECTRUM_ERROR_MEMORY, LIBSPECTRUM_ERROR_UNKNOWN, LIBSPECTRUM_ERROR_CORRUPT,
        LIBSPECTRUM_ERROR_SIGNATURE, LIBSPECTRUM_ERROR_SLT, LIBSPECTRUM_ERROR_INVALID,
        LIBSPECTRUM_ERROR_LOGIC, LIBSPECTRUM_ERROR_WARNING}) {
    SCOPED_TRACE(static_cast<int>(error));
    const std::string words = libraryDetail(error);
    EXPECT_FALSE(words.empty());
    EXPECT_EQ(words.find("libspectrum"), std::string::npos) << words;
    EXPECT_EQ(words.find(std::to_string(static_cast<int>(error))), std::string::npos)
        << words;
  }
  EXPECT_EQ(libraryDetail(LIBSPECTRUM_ERROR_CORRUPT), "the file is damaged");
}

// libspectrum reads these without an error and simply leaves pages out.
TEST(FormatsDamaged, SnapshotWithoutTheNeededPage) {
  struct Case {
    const char* name;
    const char* fileName;
    Bytes file;
    const char* expected;
  };
  Fixture f(Machine::Spectrum, false);
  const Case cases[] = {
      {"z80 cut behind its header", "game.z80", slice(z80Of(f), 0, 86),
       ": the Z80 snapshot holds no RAM page 5 (a damaged file, or not a 48K "
       "machine)\n"},
      {"16K szx", "game.szx",
       writeSnapshot(f.memory(), LIBSPECTRUM_MACHINE_16,
                     LIBSPECTRUM_ID_SNAPSHOT_SZX, 0, k48kPaging),
       ": the SZX snapshot holds no RAM page 2 (a damaged file, or not a 48K "
       "machine)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = writeFile(c.fileName, c.file);
    RunResult r = runDorvane({path});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, path + c.expected);
    EXPECT_EQ(r.exitCode, 1);
  }
}

// libspectrum would hand back the page of a .z80 block that unpacks to 16
// bytes as it is, 16 bytes long, without an error.
TEST(FormatsDamaged, Z80PageThatUnpacksShortIsRefused) {
  Fixture f(Machine::Spectrum, false);
  Bytes z80 = slice(z80Of(f), 0, 86);  // the header only
  for (uint8_t page : {8, 4, 5}) {    // 0x4000, 0x8000, 0xC000 on a 48K
    const Bytes block = {4, 0, page, 0xED, 0xED, 16, 0x00};
    append(z80, block);
  }
  const std::string path = writeFile("game.z80", z80);
  RunResult r = runDorvane({path});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            path +
                ": cannot read the Z80 snapshot: its block of page 8 unpacks to 16 "
                "bytes, not 16384\n");
  EXPECT_EQ(r.exitCode, 1);
}

// bzip2 files are unpacked before libspectrum sees them, since its own
// unpacking of a cut stream never ends.
TEST(FormatsDamaged, BrokenBzip2IsRefused) {
  Fixture f(Machine::Spectrum, false);
  const Bytes packed = bzip2(z80Of(f));
  const std::string cut =
      writeFile("game.z80.bz2", slice(packed, 0, packed.size() - 20));
  RunResult r = runDorvane({cut});
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.err, cut + ": corrupt: the bzip2 data ends early\n");
  EXPECT_EQ(r.exitCode, 1);
  Bytes damaged = packed;
  damaged[damaged.size() / 2] ^= 0xFF;
  const std::string path = writeFile("game.z80.bz2", damaged);
  r = runDorvane({path});
  EXPECT_FALSE(r.timedOut);
  expectOneLineDiagnostic(r, path + ": corrupt: ");
  EXPECT_NE(r.err.find("bzip2"), std::string::npos) << r.err;
}

// libspectrum 1.5.0 writes an .sp file's memory past the end of its own
// buffer, so such a file never reaches it.
TEST(FormatsDamaged, SpSnapshotIsRefused) {
  Fixture f(Machine::Spectrum, false);
  Bytes sp = {'S', 'P', 0x00, 0xC0, 0x00, 0x40};
  sp.resize(38, 0);
  append(sp, slice(f.memory(), kPage, 0xC000));
  const std::string path = writeFile("game.sp", sp);
  RunResult r = runDorvane({path});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, path +
                       ": SP snapshots cannot be read safely; convert it to "
                       ".z80 or .sna first\n");
  EXPECT_EQ(r.exitCode, 1);
}

// ---- What stays as it was

// libspectrum takes a 48K .SNA without an extension for a .z80: it must
// still be read as a .SNA, silently.
TEST(FormatsDetection, SnaUnderAnyOtherNameIsStillASna) {
  Fixture f(Machine::Spectrum, false);
  RunResult sna = runDorvane({f.write("game.sna")});
  ASSERT_EQ(sna.exitCode, 0) << sna.err;
  for (const char* name : {"game", "game.bin", "GAME.SNA", "game.SNA.old"}) {
    SCOPED_TRACE(name);
    RunResult r = runDorvane({f.write(name)});
    EXPECT_EQ(r.out, sna.out);
    EXPECT_EQ(r.err, sna.err);
    EXPECT_EQ(r.exitCode, 0);
  }
}

// A short .sna keeps the diagnostics of the .SNA reader, even though
// libspectrum knows the extension: one line, with the sizes.
TEST(FormatsDetection, ShortSnaKeepsTheSnaDiagnostics) {
  Fixture f(Machine::Spectrum, false);
  const Bytes whole = f.snapshot();
  for (size_t size : {49178, 5, 0}) {
    SCOPED_TRACE(size);
    const std::string path = writeFile("game.sna", slice(whole, 0, size));
    RunResult r = runDorvane({path});
    EXPECT_EQ(r.err, path + ": not a snapshot: a 48K .SNA is 49179 bytes, "
                            "this file has " + std::to_string(size) + "\n");
    EXPECT_EQ(r.exitCode, 1);
  }
}

// The register bytes of a .SNA may begin like a packed file; libspectrum
// then fails to unpack it, and it is a .SNA after all.
TEST(FormatsDetection, SnaThatLooksPackedIsStillASna) {
  Fixture f(Machine::Spectrum, false);
  RunResult sna = runDorvane({f.write("game.sna")});
  ASSERT_EQ(sna.exitCode, 0) << sna.err;
  const Bytes looks[] = {{'B', 'Z', 'h', '9', '1', 'A', 'Y', '&', 'S', 'Y'},
                         {0x1F, 0x8B, 0x08, 0x00}};
  for (const Bytes& start : looks) {
    Bytes file = f.snapshot();
    std::copy(start.begin(), start.end(), file.begin());
    RunResult r = runDorvane({writeFile("game.sna", file)});
    EXPECT_EQ(r.out, sna.out);
    EXPECT_EQ(r.err, sna.err);
    EXPECT_EQ(r.exitCode, 0);
  }
}

// At the 48K .SNA's size and under its name, a file with a signature that
// libspectrum knows still goes to that format's reader.
TEST(FormatsDetection, SignatureWinsOverA48kSnaName) {
  struct Case {
    size_t offset;
    std::string bytes;
    const char* format;
  };
  const Case cases[] = {{0, "ZXST", "SZX snapshot"},
                        {0, "ZXTape!\x1A", "TZX tape"},
                        {8, "SNAP", "ZXS snapshot"}};
  Fixture f(Machine::Spectrum, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    Bytes file = f.snapshot();
    std::copy(c.bytes.begin(), c.bytes.end(), file.begin() + c.offset);
    const std::string path = writeFile("game.sna", file);
    RunResult r = runDorvane({path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.rfind(path + ": ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.format), std::string::npos) << r.err;
  }
}

// The CPC and VICE signatures win over any name, packed or not: a packed
// one under a name libspectrum knows was given to libspectrum ("cannot
// read the SNA snapshot: unknown length").
TEST(FormatsDetection, OtherMachinesSnapshotsWinOverTheName) {
  struct Case {
    Machine machine;
    const char* name;
    Bytes (*pack)(const Bytes&);
  };
  const auto asItIs = [](const Bytes& file) { return file; };
  const auto zipped = [](const Bytes& file) {
    return zipArchive({{.name = "GAME.SNA", .data = file}});
  };
  const Case cases[] = {
      {Machine::Cpc, "game.z80", asItIs},  {Machine::Cpc, "game.tap", asItIs},
      {Machine::C64, "game.tzx", asItIs},  {Machine::C64, "game.sna", asItIs},
      {Machine::Cpc, "game.sna.gz", gzip}, {Machine::Cpc, "game.sna.bz2", bzip2},
      {Machine::Cpc, "game.zip", zipped},  {Machine::C64, "game.z80.gz", gzip}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.machine);
    RunResult usual = runDorvane({f.write()});
    ASSERT_EQ(usual.exitCode, 0) << usual.err;
    RunResult r = runDorvane({writeFile(c.name, c.pack(f.snapshot()))});
    EXPECT_EQ(r.out, usual.out);
    EXPECT_EQ(r.err, usual.err);
    EXPECT_EQ(r.exitCode, 0);
  }
}

// libspectrum takes a .tap whose bytes 8 to 11 are 0xFF, as a first block
// of such data without a header before it gives, for a Warajevo tape: it
// is still read as the tape it is called.
TEST(FormatsDetection, TapOfAHeaderlessFirstBlockIsStillATap) {
  Fixture f(Machine::Spectrum, false);
  const RunResult sna = runDorvane({f.write("game.sna")});
  ASSERT_EQ(sna.exitCode, 0) << sna.err;
  const Bytes tap = tapFile(std::vector<TapeBlock>{dataBlock(Bytes(100, 0xFF))} +
                            wholeWindowTape(f.memory()));
  ASSERT_EQ(slice(tap, 8, 4), Bytes(4, 0xFF));
  const RunResult r = runDorvane({writeFile("game.tap", tap)});
  EXPECT_EQ(r.out, sna.out);
  EXPECT_EQ(r.err, "TAP tape read.\n" + sna.err);
  EXPECT_EQ(r.exitCode, 0);
}

// ---- In one process, run after run

// Points standard error at a file for as long as it lives.
class StderrToFile {
 public:
  explicit StderrToFile(const std::string& path) {
    fflush(stderr);
    saved_ = dup(2);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    close(fd);
  }
  ~StderrToFile() {
    fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
  }

 private:
  int saved_;
};

int sentinelCalls = 0;
libspectrum_error sentinel(libspectrum_error error, const char*, va_list) {
  ++sentinelCalls;
  return error;
}

// One run in this process, its diagnostics written to `errPath`; none of
// them may reach the process's own standard error instead.
int runInProcess(const std::string& path, const std::string& errPath) {
  const std::string outPath = tempPath("listing.txt");
  const std::string output = "-O" + outPath;
  const char* argv[] = {"dorvane", path.c_str(), output.c_str()};
  FILE* errors = fopen(errPath.c_str(), "w");
  if (!errors) {
    ADD_FAILURE() << "cannot open " << errPath;
    return -1;
  }
  const std::string strayPath = tempPath("stray.err");
  int exitCode;
  {
    StderrToFile capture(strayPath);
    exitCode = dorvane::apps::lister::runDorvane(3, argv, RunStreams{.errors = errors});
  }
  fclose(errors);
  EXPECT_EQ(readFile(strayPath), "");
  return exitCode;
}

// A failed read must leave neither its message for the next run nor our
// error function behind: afterwards libspectrum reports to whatever the
// caller had installed.
TEST(FormatsInProcess, LibraryErrorsStayWithinTheirRun) {
  initSpectrumLibrary();
  const libspectrum_error_function_t original = libspectrum_error_function;
  libspectrum_error_function = sentinel;
  Fixture f(Machine::Spectrum, false);
  const std::string bad = writeFile("bad.szx", slice(szxOf(f), 0, 10));
  const std::string good = writeFile("good.z80", z80Of(f));

  const std::string firstErr = tempPath("first.err");
  EXPECT_EQ(runInProcess(bad, firstErr), 1);
  const std::string secondErr = tempPath("second.err");
  EXPECT_EQ(runInProcess(good, secondErr), 0);
  const std::string thirdErr = tempPath("third.err");
  EXPECT_EQ(runInProcess(bad, thirdErr), 1);

  EXPECT_EQ(readFile(secondErr), "Z80 snapshot read.\nQuill signature found.\n");
  EXPECT_EQ(readFile(thirdErr), readFile(firstErr));
  EXPECT_EQ(sentinelCalls, 0);
  EXPECT_EQ(libspectrum_error_function, sentinel);
  libspectrum_snap* snap = libspectrum_snap_alloc();
  const uint8_t junk[4] = {'Z', 'X', 'S', 'T'};
  libspectrum_snap_read(snap, junk, sizeof junk, LIBSPECTRUM_ID_SNAPSHOT_SZX,
                        nullptr);
  libspectrum_snap_free(snap);
  EXPECT_EQ(sentinelCalls, 1);
  libspectrum_error_function = original;
}

}  // namespace
