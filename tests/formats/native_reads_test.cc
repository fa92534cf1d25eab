// SPDX-License-Identifier: GPL-3.0-or-later
// The .z80, .tap and .tzx files read without libspectrum.  Whatever the
// native reader takes, libspectrum must read the same way: the same
// catalogue, and each program the same memory, state block and notes, or
// the same failure.  Whatever it leaves goes to libspectrum as before.  A
// table of hand-made files covers each irregularity the reader must refuse;
// mutants of honest files cover what no one thought of.  And the programs
// must not open libspectrum at all for the files read natively.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "formats/contents.h"
#include "formats/input_file.h"
#include "formats/reader.h"
#include "formats/spectrum_formats.h"
#include "formats/spectrum_library.h"
#include "support/child_process.h"
#include "support/fixture.h"
#include "support/spectrum_files.h"
#include "support/temp_files.h"

using namespace dorvane::support;
namespace formats = dorvane::formats;

namespace {

// ---- One file both ways

struct Outcome {
  // Empty when the load succeeded. When it holds a reason, window and stateBlock were never
  // filled, so two failed loads compare equal only if their reasons and notes match.
  std::optional<std::string> failure;
  Bytes window;
  std::optional<formats::StateBlock> stateBlock;
  formats::LoadNotes notes;
};

// Turns a thrown LoadFailure into a value, so that the native and the library load can be compared
// field by field whether they succeed or fail. Other exceptions pass through and end the test.
Outcome loadOf(formats::RecognisedFile& file, int number) {
  Outcome out;
  formats::LoadedImage image;
  try {
    // The notes go straight into the result, not through a local, so those written before a throw
    // are kept and compared as well.
    file.load(number, out.notes, image);
  } catch (const formats::LoadFailure& failure) {
    out.failure = failure.reason;
    return out;
  }
  // Only the first memory.length bytes count: what the image's buffer holds behind them is not
  // part of the comparison.
  out.window.assign(image.memory.bytes.begin(),
                    image.memory.bytes.begin() + image.memory.length);
  out.stateBlock = image.stateBlock;
  return out;
}

// True when the native reader took the file; it then must agree with the
// library in everything.
bool agreesWithLibrary(const std::string& name, const Bytes& bytes) {
  // A false return means only that the native reader declined. The library is then not asked at
  // all, so nothing has been checked about how it reads the file.
  const formats::InputFile file = formats::inputFromBytes(name, bytes);
  formats::Contents contents;
  EXPECT_TRUE(formats::contentsOf(file, contents));
  std::unique_ptr<formats::RecognisedFile> native =
      formats::recogniseSpectrumNatively(contents);
  if (!native)
    return false;
  std::unique_ptr<formats::RecognisedFile> library;
  // The native reader has already taken the file here, so a library that throws or knows no format
  // for it is a disagreement. Both cases record a failure and still return true, because the
  // return value tells who took the file and not whether the two agreed.
  try {
    library = formats::recogniseSpectrumThroughLibrary(contents);
  } catch (const formats::LoadFailure& failure) {
    ADD_FAILURE() << "read natively, refused by libspectrum: " << failure.reason;
    return true;
  }
  if (!library) {
    ADD_FAILURE() << "read natively, not one of libspectrum's formats";
    return true;
  }
  const formats::Catalogue& n = native->catalogue;
  const formats::Catalogue& l = library->catalogue;
  EXPECT_EQ(n.machine, l.machine);
  EXPECT_EQ(n.format, l.format);
  EXPECT_EQ(n.programs.size(), l.programs.size());
  // A differing program count is recorded above without stopping the test, so the loop needs both
  // bounds to stay inside the shorter list.
  for (size_t i = 0; i < n.programs.size() && i < l.programs.size(); ++i) {
    EXPECT_EQ(n.programs[i].number, l.programs[i].number);
    EXPECT_EQ(n.programs[i].name, l.programs[i].name);
    // Each side is asked for the number from its own catalogue. The same two objects serve all the
    // programs in turn, so a load that disturbed the ones after it in one reader would show as a
    // difference.
    const Outcome a = loadOf(*native, n.programs[i].number);
    const Outcome b = loadOf(*library, l.programs[i].number);
    EXPECT_EQ(a.failure, b.failure) << "program " << i + 1;
    // Compared as a single bool, so a mismatch reports the program and not the contents of two
    // memory windows.
    EXPECT_TRUE(a.window == b.window) << "program " << i + 1 << ": memory differs";
    EXPECT_EQ(a.stateBlock, b.stateBlock) << "program " << i + 1;
    EXPECT_EQ(a.notes, b.notes) << "program " << i + 1;
  }
  return true;
}

// ---- Hand-made files

Bytes gameMemory(bool later = false) {
  Fixture f(Machine::Spectrum, later);
  return f.memory();
}

Bytes page(const Bytes& memory, uint32_t at) {
  return slice(memory, at, 0x4000);
}

Bytes z80v1(bool packed) {
  return z80Version1(gameMemory(), packed);
}

// Despite the name, extra chooses the version: it is the length of the additional header, 23 for
// version 2 and 54 or 55 for version 3. Any other value makes a header that fits neither.
Bytes z80v3(uint8_t hardware = 0, uint16_t extra = 54) {
  Bytes file = z80Header(hardware, 0, extra);
  append(file, z80Pages48k(gameMemory()));
  return file;
}

// Pages as given: (number, packed bytes).
Bytes z80WithBlocks(const std::vector<std::pair<uint8_t, Bytes>>& blocks,
                    uint8_t hardware = 0) {
  Bytes file = z80Header(hardware);
  for (const auto& [number, packed] : blocks)
    append(file, z80Block(number, packed));
  return file;
}

// In a .z80 page block a length word of 0xFFFF means 16384 bytes stored as they are, so the real
// length is not written and the data must be exactly one page.
Bytes uncompressedBlock(uint8_t number, const Bytes& memory, uint32_t at) {
  Bytes block = {0xFF, 0xFF, number};
  append(block, page(memory, at));
  return block;
}

// Takes its bytes by value, so the caller's file stays as it was and calls can be nested. A place
// outside the file throws from at() and does not write past the end.
Bytes withByte(Bytes bytes, size_t at, uint8_t value) {
  bytes.at(at) = value;
  return bytes;
}

// Three loaders, but only alpha and gamma have a code block behind them, with different memory:
// beta must come out the same from both readers although no code follows it. The code runs from
// 0x5C00 for 0xA400 bytes, which ends exactly at 0x10000.
Bytes threeGames() {
  const Bytes a = gameMemory(), b = gameMemory(true);
  return tapFile(basicLoader("alpha") + codeBlock(a, 0x5C00, 0xA400) +
                 basicLoader("beta") + basicLoader("gamma") +
                 codeBlock(b, 0x5C00, 0xA400));
}

// Bytes 8 and 9 of a .tzx header, behind the seven letters of the signature and its 0x1A, are the
// major and minor version.
Bytes tzxHeaderVersion(uint8_t major, uint8_t minor) {
  Bytes header = tzxHeader();
  header[8] = major;
  header[9] = minor;
  return header;
}

// A .tzx of standard blocks by hand, with a pause and a text among them.
Bytes tzxByHand(uint8_t major = 1, uint8_t minor = 20) {
  // A .tap block is a length word and its data, which is also how a standard .tzx block ends. The
  // tape is therefore built as a .tap and its blocks are copied over with their length words.
  const Bytes tap = tapFile(wholeWindowTape(gameMemory()));
  Bytes file = tzxHeaderVersion(major, minor);
  append(file, {0x30, 5, 'h', 'e', 'l', 'l', 'o'});
  for (size_t at = 0; at < tap.size();) {
    // Low byte first, and the shift binds tighter than the or: 0x13, 0x00 gives 19, so 21 bytes
    // are copied and the next block starts 21 bytes on.
    const size_t length = tap[at] | tap[at + 1] << 8;
    // The standard block's id and its pause of 0x03E8, or 1000, milliseconds. The length word that
    // must follow comes with the slice.
    append(file, {0x10, 0xE8, 0x03});
    append(file, slice(tap, at, 2 + length));
    at += 2 + length;
    // A pause block of length 0, which in a .tzx means that the tape stops, stands behind each
    // data block, the last one included.
    append(file, {0x20, 0x00, 0x00});
  }
  return file;
}

struct HandMade {
  const char* name;
  const char* fileName;
  Bytes (*make)();
  // What agreesWithLibrary must return. True also demands full agreement with libspectrum; false
  // demands only that the native reader leaves the file.
  bool native;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of the type.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const HandMade& c, std::ostream* os) {
  *os << c.name;
}

// The makers are lambdas without captures, held as plain function pointers, so a file is built
// only when its test runs. Most of the rows to be left spoil an otherwise good file in one place,
// so that a single irregularity decides the outcome.
const HandMade kHandMade[] = {
    {"V1Packed", "game.z80", [] { return z80v1(true); }, true},
    {"V1Unpacked", "game.z80", [] { return z80v1(false); }, true},
    {"V1FlagsOfFF", "game.z80", [] { return withByte(z80v1(true), 12, 0xFF); }, false},
    {"V2", "game.z80", [] { return z80v3(0, 23); }, true},
    {"V3", "game.z80", [] { return z80v3(); }, true},
    {"V3Of55", "game.z80", [] { return z80v3(0, 55); }, true},
    {"V3WithInterface1", "game.z80", [] { return z80v3(1); }, true},
    {"V3WithMgt", "game.z80", [] { return z80v3(3); }, true},
    {"UpperCaseName", "GAME.Z80", [] { return z80v3(); }, true},
    {"PagesOutOfOrderAndUnpacked", "game.z80",
     [] {
       const Bytes m = gameMemory();
       Bytes file = z80Header();
       // On a 48K machine the file's pages 8, 4 and 5 are the memory at 0x4000, 0x8000 and 0xC000.
       // Here they come as 5, 8, 4 with a packed one between two raw ones, so neither order nor
       // packing may be assumed.
       append(file, uncompressedBlock(5, m, 0xC000));
       append(file, z80Block(8, z80Packed(page(m, 0x4000))));
       append(file, uncompressedBlock(4, m, 0x8000));
       return file;
     },
     true},
    {"EmptyTap", "game.tap", [] { return Bytes{}; }, true},
    {"Tap", "game.tap", [] { return tapFile(wholeWindowTape(gameMemory())); }, true},
    {"TapOfThreePrograms", "games.tap", threeGames, true},
    {"TapOfAOneByteBlock", "game.tap",
     [] {
       Bytes file = tapFile(wholeWindowTape(gameMemory()));
       // Length 1 and one byte: the shortest block that still has a flag byte. A length of 0 is
       // left to libspectrum, as TapOfAnEmptyBlock expects.
       append(file, {1, 0, 0xFF});
       return file;
     },
     true},
    {"TzxFromLibrary", "game.tzx",
     [] {
       return tzxFile(basicLoader("alpha") + codeBlock(gameMemory(), 0x5C00, 0xA400) +
                      std::vector<TapeBlock>{{TapeBlock::Comment, {'h', 'i'}}});
     },
     true},
    {"TzxByHand", "game.tzx", [] { return tzxByHand(); }, true},
    {"TzxWithoutExtension", "game", [] { return tzxByHand(); }, true},
    // Left to libspectrum: another machine, another format, or not whole.
    {"Empty", "game.z80", [] { return Bytes{}; }, false},
    {"V1PackedWithAByteBehind", "game.z80",
     [] {
       Bytes file = z80v1(true);
       file.push_back(0);
       return file;
     },
     false},
    {"V1PackedWithoutItsEnd", "game.z80",
     [] {
       Bytes file = z80v1(true);
       // Packed version 1 memory ends with the four bytes 00 ED ED 00. Without them the data still
       // unpacks in full, but nothing marks its end.
       file.erase(file.end() - 4, file.end());
       return file;
     },
     false},
    {"V1UnpackedAByteShort", "game.z80",
     [] {
       Bytes file = z80v1(false);
       file.pop_back();
       return file;
     },
     false},
    {"RunOfNoBytes", "game.z80",
     [] {
       const Bytes m = gameMemory();
       Bytes last = z80Packed(page(m, 0xC000));
       // A run of count 0 behind a page that is already complete. It adds no bytes, so the
       // unpacked length is still 16384 and only looking at the run itself can tell this file from
       // a regular one.
       append(last, {0xED, 0xED, 0x00, 0x41});
       return z80WithBlocks(
           {{8, z80Packed(page(m, 0x4000))}, {4, z80Packed(page(m, 0x8000))}, {5, last}});
     },
     false},
    {"RunCutByItsBlock", "game.z80",
     [] {
       const Bytes m = gameMemory();
       // 16381 bytes and then a run of 3 without the byte to repeat. The count would bring the
       // page to exactly 16384, so a check of the length alone would not notice the cut.
       Bytes last = z80Packed(slice(m, 0xC000, 0x4000 - 3));
       append(last, {0xED, 0xED, 0x03});
       return z80WithBlocks(
           {{8, z80Packed(page(m, 0x4000))}, {4, z80Packed(page(m, 0x8000))}, {5, last}});
     },
     false},
    {"PageUnpackedShort", "game.z80",
     [] {
       const Bytes m = gameMemory();
       return z80WithBlocks({{8, z80Packed(page(m, 0x4000))},
                             {4, z80Packed(page(m, 0x8000))},
                             {5, z80Packed(slice(m, 0xC000, 0x3FFF))}});
     },
     false},
    {"PageMissing", "game.z80",
     [] {
       const Bytes m = gameMemory();
       return z80WithBlocks(
           {{8, z80Packed(page(m, 0x4000))}, {4, z80Packed(page(m, 0x8000))}});
     },
     false},
    {"PageTwice", "game.z80",
     [] {
       const Bytes m = gameMemory();
       // Both copies of page 4 are the same, so the memory would be right whichever was kept: the
       // repetition alone must make the native reader leave the file.
       return z80WithBlocks({{8, z80Packed(page(m, 0x4000))},
                             {4, z80Packed(page(m, 0x8000))},
                             {4, z80Packed(page(m, 0x8000))},
                             {5, z80Packed(page(m, 0xC000))}});
     },
     false},
    {"PageOf128k", "game.z80",
     [] {
       // All three 48K pages are present and good; the extra page 3 belongs to a 128K machine, and
       // one such page is enough to leave the whole file.
       Bytes file = z80v3();
       append(file, z80Block(3, z80Packed(Bytes(0x4000, 7))));
       return file;
     },
     false},
    {"Machine128k", "game.z80", [] { return z80v3(4); }, false},
    {"Machine16k", "game.z80", [] { return withByte(z80v3(), 37, 0x80); }, false},
    {"HeaderOfAnotherLength", "game.z80", [] { return z80v3(0, 24); }, false},
    {"SignatureOfAnSp", "game.z80",
     [] { return withByte(withByte(z80v3(), 0, 'S'), 1, 'P'); }, false},
    {"SignatureOfATd", "game.z80",
     [] { return withByte(withByte(z80v1(true), 0, 'T'), 1, 'D'); }, false},
    {"NamedAnSzx", "game.szx", [] { return z80v3(); }, false},
    {"TapOfAnEmptyBlock", "game.tap",
     [] {
       Bytes file = tapFile(wholeWindowTape(gameMemory()));
       append(file, {0, 0});
       return file;
     },
     false},
    {"TapCut", "game.tap",
     [] {
       Bytes file = tapFile(wholeWindowTape(gameMemory()));
       file.pop_back();
       return file;
     },
     false},
    {"TapMarkedWarajevo", "game.tap",
     [] {
       // The four 0xFF bytes at offset 8 are the mark. Taken as a plain .tap, the first length of
       // 8 would cover offsets 2 to 9, and the next length word would be 0xFFFF.
       Bytes file = {8, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
       append(file, tapFile(wholeWindowTape(gameMemory())));
       return file;
     },
     false},
    {"TzxOfATurboBlock", "game.tzx",
     [] {
       // The turbo block comes behind a complete game in standard blocks, so finding the game
       // first is no reason to take the file.
       return tzxFile(wholeWindowTape(gameMemory()) +
                      std::vector<TapeBlock>{{TapeBlock::Turbo, {0xFF, 1, 2}}});
     },
     false},
    {"TzxOfVersion2", "game.tzx", [] { return tzxByHand(2, 0); }, false},
    {"TzxHeaderOnly", "game.tzx", [] { return slice(tzxByHand(), 0, 9); }, false},
};

class NativeHandMade : public testing::TestWithParam<HandMade> {};

TEST_P(NativeHandMade, ReadAsLibspectrumReadsItOrLeftToIt) {
  const HandMade& c = GetParam();
  EXPECT_EQ(agreesWithLibrary(c.fileName, c.make()), c.native);
}

// The row's name becomes part of the test's name, so it may hold only letters, digits and
// underscores and must not occur twice in a table.
INSTANTIATE_TEST_SUITE_P(Files, NativeHandMade, testing::ValuesIn(kHandMade),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Mutants

// Every prefix near the ends and at intervals, and bytes set to 0x00, 0xED
// and 0xFF at every place of the headers and at scattered places behind.
std::vector<Bytes> mutantsOf(const Bytes& file) {
  // The file must not be empty, since the scattered places are taken modulo its size. The
  // unchanged file is not among the mutants.
  std::vector<Bytes> mutants;
  const size_t size = file.size();
  // The step is 1 for cuts 0 to 39, then 997, giving 40, 1037, 2034 and so on in a large file. A
  // cut of 0 is the empty file.
  for (size_t cut = 0; cut < size; cut += cut < 40 || cut + 40 > size ? 1 : 997)
    mutants.push_back(slice(file, 0, cut));
  // A fixed seed gives the same places on each run, so a mutant's number in a failure message
  // finds the same bytes again.
  uint32_t state = 2027;
  for (int i = 0; i < 160; ++i) {
    // Rounds 0 to 99 take the places in order, which covers the headers; the 60 rounds after them
    // take scattered places.
    size_t at = static_cast<size_t>(i);
    if (i >= 100) {
      // The unsigned product wraps at 32 bits by definition. The low 8 bits of such a generator
      // repeat after short cycles, so they are dropped before the remainder is taken.
      state = state * 1103515245 + 12345;
      at = (state >> 8) % size;
    }
    if (at >= size)
      continue;
    // A place that already holds the value is skipped, as the result would be the unchanged file.
    // A place therefore yields two or three mutants.
    for (uint8_t value : {0x00, 0xED, 0xFF})
      if (file[at] != value)
        mutants.push_back(withByte(file, at, value));
  }
  Bytes longer = file;
  longer.push_back(0x42);
  mutants.push_back(longer);
  return mutants;
}

struct Base {
  const char* name;
  const char* fileName;
  Bytes (*make)();
};

void PrintTo(const Base& c, std::ostream* os) {
  *os << c.name;
}

const Base kBases[] = {
    {"V1Packed", "game.z80", [] { return z80v1(true); }},
    {"V1Unpacked", "game.z80", [] { return z80v1(false); }},
    {"V3", "game.z80", [] { return z80v3(); }},
    {"V3Unpacked", "game.z80",
     [] {
       const Bytes m = gameMemory();
       Bytes file = z80Header();
       // With raw pages a changed data byte changes one byte of memory and leaves the structure
       // whole, where in a packed page it may create or break a run.
       append(file, uncompressedBlock(8, m, 0x4000));
       append(file, uncompressedBlock(4, m, 0x8000));
       append(file, uncompressedBlock(5, m, 0xC000));
       return file;
     }},
    {"TapOfThreePrograms", "games.tap", threeGames},
    {"TzxByHand", "game.tzx", [] { return tzxByHand(); }},
};

class NativeMutants : public testing::TestWithParam<Base> {};

TEST_P(NativeMutants, WhatIsReadNativelyIsReadAsLibspectrumReadsIt) {
  const Base& c = GetParam();
  // Counts the mutants that were really compared. Those the native reader leaves pass unchecked,
  // so a count of 0 would mean that the loop had proved nothing.
  size_t native = 0;
  const std::vector<Bytes> mutants = mutantsOf(c.make());
  for (size_t i = 0; i < mutants.size(); ++i) {
    SCOPED_TRACE("mutant " + std::to_string(i) + " of " +
                 std::to_string(mutants[i].size()) + " bytes");
    native += agreesWithLibrary(c.fileName, mutants[i]);
    // Stops at the first mutant that disagrees, so that one fault is not reported again for
    // hundreds of others; the trace above names the mutant.
    if (HasFailure())
      return;
  }
  // Some are still whole enough to be read natively, some not.
  EXPECT_GT(native, 0u);
  EXPECT_LT(native, mutants.size());
}

INSTANTIATE_TEST_SUITE_P(Files, NativeMutants, testing::ValuesIn(kBases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The programs leave libspectrum unopened for these files

struct Opening {
  const char* name;
  const char* fileName;
  // Takes the memory as an argument, so that the file and the .sna it is compared with come from
  // the same fixture.
  Bytes (*make)(const Bytes& memory);
  bool opensLibrary;
};

void PrintTo(const Opening& c, std::ostream* os) {
  *os << c.name;
}

const Opening kOpenings[] = {
    {"Z80", "game.z80",
     [](const Bytes& m) {
       Bytes file = z80Header();
       append(file, z80Pages48k(m));
       return file;
     },
     false},
    {"Tap", "game.tap", [](const Bytes& m) { return tapFile(wholeWindowTape(m)); },
     false},
    {"Tzx", "game.tzx", [](const Bytes& m) { return tzxFile(wholeWindowTape(m)); },
     false},
    {"Szx", "game.szx", [](const Bytes& m) { return szxFile(m); }, true},
    // Version 3 of a 128K machine: RAM 5, 2 and 0 at 0x4000, 0x8000 and
    // 0xC000, as the file's pages 8, 5 and 3.
    {"Z80Of128k", "game.z80",
     [](const Bytes& m) {
       Bytes file = z80Header(4);
       append(file, z80Block(8, z80Packed(page(m, 0x4000))));
       append(file, z80Block(5, z80Packed(page(m, 0x8000))));
       append(file, z80Block(3, z80Packed(page(m, 0xC000))));
       return file;
     },
     true},
    {"GzippedTap", "game.tap.gz",
     [](const Bytes& m) { return gzip(tapFile(wholeWindowTape(m))); }, false},
};

class LibraryOpened : public testing::TestWithParam<Opening> {};

// With LD_DEBUG=files the glibc loader writes a line with file= and the library's name to stderr
// for each one it opens, at start or later through dlopen. The name is matched without its version
// suffix.
bool openedLibspectrum(const std::string& err) {
  return err.find("file=libspectrum") != std::string::npos;
}

TEST_P(LibraryOpened, OnlyForTheFilesThatNeedIt) {
  const Opening& c = GetParam();
  Fixture f(Machine::Spectrum);
  const std::string sna = writeFile("game.sna", f.snapshot());
  const std::string path = writeFile(c.fileName, c.make(f.memory()));
  // The listing of the .sna is the yardstick for the other format, so the test stops here if it
  // cannot be made.
  const RunResult expected = runDorvane({sna, "-V"});
  ASSERT_EQ(expected.exitCode, 0) << expected.err;
  // The loader's messages share stderr with the program's own, so stderr is only searched and
  // never compared whole; the listing on stdout is not affected.
  const RunResult run =
      runChild({.args = {path, "-V"}, .environment = {"LD_DEBUG=files"}});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, expected.out);
  EXPECT_EQ(openedLibspectrum(run.err), c.opensLibrary) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Files, LibraryOpened, testing::ValuesIn(kOpenings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
