// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a snapshot, the three memory windows, the signature search and
// the two header layouts: end to end on the real binary where the output
// shows the behaviour, in-process where the records themselves are clearer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "apps/common/load_notes.h"
#include "base/stop.h"
#include "formats/formats.h"
#include "formats/input_file.h"
#include "formats/machine.h"
#include "quill/game.h"
#include "quill/header.h"
#include "quill/layout.h"
#include "support/child_process.h"
#include "support/expected_text.h"
#include "support/fixture.h"
#include "support/in_process.h"
#include "support/spectrum_files.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

using Bytes = std::vector<uint8_t>;

const std::string kFound = announcement(Machine::Spectrum);
const std::string kCpcFound = announcement(Machine::Cpc);
const std::string kC64Found = announcement(Machine::C64);

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

Bytes bytesOf(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

Bytes snapshotOfSize(Machine machine, size_t size) {
  Fixture f(machine);
  Bytes bytes = f.snapshot();
  bytes.resize(size, 0);
  return bytes;
}

std::string noDatabase(const std::string& path) {
  return path + " does not seem to be a valid Quill .SNA file. If you\n"
                "know it is, you have found a bug in dorvane.\n";
}

// A file of another size than a .SNA's that no reader knew.
std::string notAnImage(const std::string& path) {
  return path +
         ": not a snapshot, tape or disk image (read as a 48K .SNA, it holds no "
         "Quill database)\n";
}

const std::string kCpcSignature("MV - SNA\0", 9);
const std::string kViceSignature = "VICE Snapshot File\x1A";

// ---------------------------------------------------------------------------
// Loading.

struct LoadFailure {
  const char* name;
  Bytes file;
  std::string err;  // "@" stands for the path
};

void PrintTo(const LoadFailure& c, std::ostream* os) {
  *os << c.name;
}

class UnloadableSnapshot : public testing::TestWithParam<LoadFailure> {};

TEST_P(UnloadableSnapshot, EndsWithTheReportsForItsPath) {
  const std::string path = writeFile("bad.sna", GetParam().file);
  RunResult r = runDorvane({path});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, replaceAll(GetParam().err, "@", path));
}

// A file cut short names its size against the size its kind needs, once:
// a text file or a broken download must not read like a damaged snapshot,
// nor ever get the system's text for "no error".
std::string tooShort(size_t has) {
  return "@: not a snapshot: a 48K .SNA is 49179 bytes, this file has " +
         std::to_string(has) + "\n";
}

std::string tooShortFor(const std::string& kind, size_t needs, size_t has) {
  return "@: too short for a " + kind + ": one is at least " +
         std::to_string(needs) + " bytes, this file has " + std::to_string(has) +
         "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Image, UnloadableSnapshot,
    testing::Values(
        LoadFailure{"Empty", {}, tooShort(0)},
        LoadFailure{"NineteenBytes", Bytes(19, 0), tooShort(19)},
        // The header is compared as far as it was read.
        LoadFailure{"CpcSignatureInNineteenBytes", bytesOf(kCpcSignature + std::string(10, 'x')),
                    kCpcFound + tooShortFor("CPC snapshot", 49408, 19)},
        LoadFailure{"ViceSignatureAlone", bytesOf(kViceSignature),
                    kC64Found + tooShortFor("VICE snapshot", 44404, 19)},
        LoadFailure{"ViceHeaderOfTwentyBytes", bytesOf(kViceSignature + "\x01"),
                    kC64Found + tooShortFor("VICE snapshot", 44404, 20)},
        LoadFailure{"SpectrumRegistersOnly", Bytes(27, 0), tooShort(27)},
        LoadFailure{"SpectrumOneByteShort", snapshotOfSize(Machine::Spectrum, 49178),
                    tooShort(49178)},
        LoadFailure{"CpcOneByteShort", snapshotOfSize(Machine::Cpc, 49407),
                    kCpcFound + tooShortFor("CPC snapshot", 49408, 49407)},
        LoadFailure{"C64OneByteShort", snapshotOfSize(Machine::C64, 44403),
                    kC64Found + tooShortFor("VICE snapshot", 44404, 44403)}),
    [](const auto& info) { return info.param.name; });

TEST(Loading, MissingFileOrDirectory) {
  const std::string missing = tempPath("missing.sna");
  RunResult r = runDorvane({missing});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, missing + ": No such file or directory\n");

  // A directory opens, and then the read fails.
  const std::string directory = std::filesystem::path(missing).parent_path().string();
  RunResult d = runDorvane({directory});
  EXPECT_EQ(d.exitCode, 1);
  EXPECT_EQ(d.out, "");
  EXPECT_EQ(d.err, directory + ": Is a directory\n");
}

// Exactly the window is enough, and anything after it is never read.
TEST(Loading, FileOfTheWindowsSizeOrLongerLoads) {
  const struct {
    Machine machine;
    size_t size;
    std::string out, err;
  } cases[] = {
      {Machine::Spectrum, 49179, "6000: Player can carry 4 objects.\n\n", kFound},
      {Machine::Spectrum, 49179 + 1000, "6000: Player can carry 4 objects.\n\n", kFound},
      {Machine::Cpc, 49408, "1bd1: Player can carry 4 objects.\n\n", kCpcFound},
      {Machine::Cpc, 49408 + 16384, "1bd1: Player can carry 4 objects.\n\n", kCpcFound},
      {Machine::C64, 44404, " 804: Player can carry 4 objects.\n\n", kC64Found},
      {Machine::C64, 70000, " 804: Player can carry 4 objects.\n\n", kC64Found},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string path = writeFile("sized.sna", snapshotOfSize(c.machine, c.size));
    RunResult r = runDorvane(cat({path}, kSkipAll));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

// ---------------------------------------------------------------------------
// Machine detection: 9 bytes for the CPC, 19 for VICE, nothing for the
// Spectrum.

struct Detection {
  const char* name;
  Machine built;
  size_t at = 0;             // where the file is changed
  std::string bytes{};       // what is written there
  std::string out{}, err{};  // "@" stands for the path
  int exitCode = 0;
};

void PrintTo(const Detection& c, std::ostream* os) {
  *os << c.name;
}

class MachineDetection : public testing::TestWithParam<Detection> {};

TEST_P(MachineDetection, ReadsTheFileAsTheSignatureSays) {
  const Detection& c = GetParam();
  Fixture f(c.built);
  Bytes file = f.snapshot();
  std::copy(c.bytes.begin(), c.bytes.end(), file.begin() + static_cast<long>(c.at));
  const std::string path = writeFile("detect.sna", file);
  RunResult r = runDorvane(cat({path}, kSkipAll));
  EXPECT_EQ(r.exitCode, c.exitCode);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, replaceAll(c.err, "@", path));
}

const std::string kSpectrumHead = "6000: Player can carry 4 objects.\n\n";

INSTANTIATE_TEST_SUITE_P(
    Image, MachineDetection,
    testing::Values(Detection{.name = "Spectrum",
                              .built = Machine::Spectrum,
                              .out = kSpectrumHead,
                              .err = kFound},
                    Detection{.name = "Cpc",
                              .built = Machine::Cpc,
                              .out = "1bd1: Player can carry 4 objects.\n\n",
                              .err = kCpcFound},
                    Detection{.name = "C64",
                              .built = Machine::C64,
                              .out = " 804: Player can carry 4 objects.\n\n",
                              .err = kC64Found},
                    // A Spectrum file whose register bytes happen to spell the CPC text
                    // without its zero is still a Spectrum file.
                    Detection{.name = "SpectrumStartingMvSna",
                              .built = Machine::Spectrum,
                              .bytes = "MV - SNAx",
                              .out = kSpectrumHead,
                              .err = kFound},
                    // With the zero it is a CPC file, too short for the CPC window.
                    Detection{
                        .name = "SpectrumWithTheCpcSignature",
                        .built = Machine::Spectrum,
                        .bytes = kCpcSignature,
                        .err = kCpcFound + tooShortFor("CPC snapshot", 49408, 49179),
                        .exitCode = 1},
                    Detection{.name = "CpcNinthByteNotZero",
                              .built = Machine::Cpc,
                              .at = 8,
                              .bytes = "x",
                              .err = notAnImage("@"),
                              .exitCode = 1},
                    Detection{.name = "CpcFirstByteLowerCase",
                              .built = Machine::Cpc,
                              .bytes = "m",
                              .err = notAnImage("@"),
                              .exitCode = 1},
                    Detection{.name = "ViceTwentiethByteFree",
                              .built = Machine::C64,
                              .at = 19,
                              .bytes = "\xEE",
                              .out = " 804: Player can carry 4 objects.\n\n",
                              .err = kC64Found},
                    // Read as a Spectrum file, a VICE file is too short.
                    Detection{.name = "ViceNineteenthByteNot1A",
                              .built = Machine::C64,
                              .at = 18,
                              .bytes = "\x1B",
                              .err = tooShort(44404),
                              .exitCode = 1},
                    Detection{.name = "ViceFirstByteLowerCase",
                              .built = Machine::C64,
                              .bytes = "v",
                              .err = tooShort(44404),
                              .exitCode = 1}),
    [](const auto& info) { return info.param.name; });

// The signature is compared in one place, for the machines' own readers
// and for telling them from libspectrum's formats alike: all of it, its
// final byte too, and never past the bytes there are.
TEST(MachineBySignature, AllOfItOrNone) {
  const struct {
    std::string bytes;
    Machine machine;
  } cases[] = {
      {kCpcSignature + "rest", Machine::Cpc},
      {kCpcSignature, Machine::Cpc},
      {kCpcSignature.substr(0, 8), Machine::Spectrum},
      {"MV - SNA\x01", Machine::Spectrum},
      {kViceSignature + "\x00\x01", Machine::C64},
      {kViceSignature.substr(0, 18), Machine::Spectrum},
      {"VICE Snapshot File\x1B", Machine::Spectrum},
      {"", Machine::Spectrum},
      {std::string(49179, '\0'), Machine::Spectrum},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 20));
    // A buffer of exactly that size, so that a read past it is seen.
    const Bytes bytes = bytesOf(c.bytes);
    EXPECT_EQ(machineBySignature(bytes.data(), bytes.size()), c.machine);
  }
}

// In-process: what loading leaves in the image, and the layout it gives
// the CPC and the Commodore 64 whatever -L said.
TEST(LoadImage, FillsTheImageAndTheMachineDecidesTheLayout) {
  const struct {
    Machine machine;
    bool later;  // -L
    Layout layout;
    uint16_t base, length;
    std::string notes;
    std::string format;
  } cases[] = {
      {.machine = Machine::Spectrum, .later = false, .layout = Layout::Early,
       .base = 0x5C00, .length = 0xA400, .notes = "", .format = "SNA snapshot"},
      {.machine = Machine::Spectrum, .later = true, .layout = Layout::Later,
       .base = 0x5C00, .length = 0xA400, .notes = "", .format = "SNA snapshot"},
      {.machine = Machine::Cpc, .later = false, .layout = Layout::Later,
       .base = 0x1B00, .length = 0xA500, .notes = kCpcFound, .format = "CPC snapshot"},
      {.machine = Machine::C64, .later = false, .layout = Layout::C64,
       .base = 0x0800, .length = 0xA500, .notes = kC64Found, .format = "VICE snapshot"},
      {.machine = Machine::C64, .later = true, .layout = Layout::C64,
       .base = 0x0800, .length = 0xA500, .notes = kC64Found, .format = "VICE snapshot"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format + (c.later ? " with -L" : ""));
    Fixture f(c.machine);
    const uint16_t last = static_cast<uint16_t>(c.base + c.length - 1);
    f.poke(c.base, 0x5A);
    f.poke(last, 0xA5);
    const std::string path = f.write();
    LoadedImage loaded;
    try {
      loaded = loadImage(readInputFile(path));
    } catch (const dorvane::formats::LoadFailure& failure) {
      FAIL() << "loading failed: " << failureLine(failure);
    }
    EXPECT_EQ(noteLines(path, loaded), c.notes);
    EXPECT_EQ(loaded.machine, c.machine);
    EXPECT_EQ(loaded.format, c.format);
    EXPECT_EQ(loaded.memory.baseAddress, c.base);
    EXPECT_EQ(loaded.memory.length, c.length);
    EXPECT_EQ(chooseLayout(loaded.machine, c.later), c.layout);
    EXPECT_EQ(loaded.memory.bytes[0], 0x5A);
    EXPECT_EQ(loaded.memory.bytes[c.length - 1], 0xA5);
    EXPECT_EQ(loaded.memory.peekWord(static_cast<uint16_t>(last - 1)),
              0xA500 | f.memory()[last - 1]);
  }
}

// ---------------------------------------------------------------------------
// The windows.  The listing reads the location table's first word itself;
// pointing the header's location table elsewhere makes that one read land
// where a case wants, and a location count of 0 keeps the listing short.

struct WindowRead {
  const char* name;
  Machine machine;
  bool later;           // -L
  uint16_t table;       // the location table's address in the header
  const char* invalid;  // the address the diagnostic names, or null
};

void PrintTo(const WindowRead& c, std::ostream* os) {
  *os << c.name;
}

class MemoryWindow : public testing::TestWithParam<WindowRead> {};

TEST_P(MemoryWindow, ReadsInsideAndStopsOutside) {
  const WindowRead& c = GetParam();
  Fixture f(c.machine, c.later);
  f.locationCount = 0;
  const FixtureLayout& l = f.layout();
  f.pokeWord(static_cast<uint16_t>(l.pointerBase + 10), c.table);
  if (!c.invalid)
    f.pokeWord(c.table, 0x1234);
  const std::string path = f.write();
  Args args = cat({path}, {"-SC", "-SO", "-SM", "-SN", "-SV", "-SS", "-SU"});
  if (c.later && c.machine == Machine::Spectrum)
    args.push_back("-L");
  RunResult r = runDorvane(args);

  const std::string head = hex4(l.header) + ": Player can carry 4 objects.\n\n";
  const std::string found = announcement(c.machine);
  if (!c.invalid) {
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, head + "\nThere are 0 Locations.\n\n1234: Location 0:\n      ");
    EXPECT_EQ(r.err, found);
    return;
  }
  const std::string advice = c.machine != Machine::Spectrum ? "Probably not a Quilled game.\n"
                             : c.later                      ? "Try omitting the -L option.\n"
                                                            : "Try including the -L option.\n";
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, head);
  EXPECT_EQ(r.err, found + "\nInvalid address " + c.invalid + " requested. " + advice);
}

// A word is read high byte first, so a word that straddles the top names
// the wrapped address 0000, and one that straddles the bottom names the
// bottom address less one.
INSTANTIATE_TEST_SUITE_P(
    Image, MemoryWindow,
    testing::Values(WindowRead{"SpectrumBottom", Machine::Spectrum, false, 0x5C00, nullptr},
                    WindowRead{"SpectrumBelow", Machine::Spectrum, false, 0x5BFF, "5bff"},
                    WindowRead{"SpectrumTwoBelow", Machine::Spectrum, false, 0x5BFE, "5bff"},
                    WindowRead{"SpectrumTop", Machine::Spectrum, false, 0xFFFE, nullptr},
                    WindowRead{"SpectrumWrap", Machine::Spectrum, false, 0xFFFF, "0000"},
                    WindowRead{"SpectrumNull", Machine::Spectrum, false, 0x0000, "0001"},
                    WindowRead{"LaterSpectrumBelow", Machine::Spectrum, true, 0x5BFF, "5bff"},
                    WindowRead{"LaterSpectrumWrap", Machine::Spectrum, true, 0xFFFF, "0000"},
                    WindowRead{"LaterSpectrumTop", Machine::Spectrum, true, 0xFFFE, nullptr},
                    WindowRead{"CpcBottom", Machine::Cpc, false, 0x1B00, nullptr},
                    WindowRead{"CpcBelow", Machine::Cpc, false, 0x1AFF, "1aff"},
                    WindowRead{"CpcTop", Machine::Cpc, false, 0xBFFE, nullptr},
                    WindowRead{"CpcAbove", Machine::Cpc, false, 0xBFFF, "c000"},
                    WindowRead{"CpcFarAbove", Machine::Cpc, false, 0xC000, "c001"},
                    WindowRead{"CpcWrap", Machine::Cpc, false, 0xFFFF, "0000"},
                    WindowRead{"C64Bottom", Machine::C64, false, 0x0800, nullptr},
                    WindowRead{"C64Below", Machine::C64, false, 0x07FF, "07ff"},
                    WindowRead{"C64Top", Machine::C64, false, 0xACFE, nullptr},
                    WindowRead{"C64Above", Machine::C64, false, 0xACFF, "ad00"},
                    WindowRead{"C64Wrap", Machine::C64, false, 0xFFFF, "0000"}),
    [](const auto& info) { return info.param.name; });

// -L has no say in the advice off the Spectrum.
TEST(MemoryWindowAdvice, C64WithLaterOptionIsStillNotAQuilledGame) {
  Fixture f(Machine::C64);
  f.locationCount = 0;
  f.pokeWord(static_cast<uint16_t>(f.layout().pointerBase + 10), 0xACFF);
  RunResult r = runDorvane(cat({f.write(), "-L"}, {"-SC", "-SO", "-SM", "-SN", "-SV", "-SS"}));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, " 804: Player can carry 4 objects.\n\n");
  EXPECT_EQ(r.err, kC64Found + "\nInvalid address ad00 requested. Probably not a Quilled game.\n");
}

// ---------------------------------------------------------------------------
// The signature search.

struct Poke {
  uint16_t at;
  Bytes bytes;
};

struct Search {
  const char* name;
  bool keepDefault = false;  // the default signature at 0x5FF3
  std::vector<Poke> pokes{};
  Args options{};
  std::string out{}, err{};  // "@" stands for the path
  int exitCode = 0;
};

void PrintTo(const Search& c, std::ostream* os) {
  *os << c.name;
}

class SignatureSearch : public testing::TestWithParam<Search> {};

TEST_P(SignatureSearch, FindsTheLowestFullSignature) {
  const Search& c = GetParam();
  Fixture f(Machine::Spectrum);
  const FixtureLayout& l = f.layout();
  ASSERT_EQ(l.signature, 0x5FF3);
  ASSERT_LT(l.end, 0x7000) << "the pokes below would hit the tables";
  if (!c.keepDefault)
    f.poke(l.signature, 0);
  for (const Poke& poke : c.pokes)
    for (size_t i = 0; i < poke.bytes.size(); ++i)
      f.poke(static_cast<uint16_t>(poke.at + i), poke.bytes[i]);
  const std::string path = f.write();
  RunResult r = runDorvane(cat(cat({path}, c.options), kSkipAll));
  EXPECT_EQ(r.exitCode, c.exitCode);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, replaceAll(c.err, "@", path));
}

const Bytes kSignature = {16, 0, 17, 0, 18, 0, 19, 0, 20, 0, 21};
const std::string kAtTheTop =
    kFound + "\nInvalid address 0001 requested. Try including the -L option.\n";

INSTANTIATE_TEST_SUITE_P(
    Image, SignatureSearch,
    testing::Values(
        Search{.name = "Default", .keepDefault = true, .out = kSpectrumHead, .err = kFound},
        // The parameter bytes between the codes are never looked at.
        Search{.name = "ParametersIgnored",
               .keepDefault = true,
               .pokes = {{0x5FF4, {255}}, {0x5FF6, {16}}, {0x5FF8, {21}}, {0x5FFA, {17}},
                         {0x5FFC, {224}}, {0x5FFE, {20}}},
               .out = kSpectrumHead,
               .err = kFound},
        Search{.name = "AtTheStartOfTheImage",
               .pokes = {{0x5C00, kSignature}, {0x5C0D, {9}}},
               .out = "5c0d: Player can carry 9 objects.\n\n",
               .err = kFound},
        Search{.name = "LowerOneWins",
               .keepDefault = true,
               .pokes = {{0x5D00, kSignature}, {0x5D0D, {9}}},
               .out = "5d0d: Player can carry 9 objects.\n\n",
               .err = kFound},
        Search{.name = "HigherOneLoses",
               .keepDefault = true,
               .pokes = {{0x9000, kSignature}, {0x900D, {9}}},
               .out = kSpectrumHead,
               .err = kFound},
        // A false start one signature step earlier does not hide it.
        Search{.name = "AfterAFalseStart",
               .pokes = {{0x7000, {16, 0}}, {0x7002, kSignature}, {0x700F, {9}}},
               .out = "700f: Player can carry 9 objects.\n\n",
               .err = kFound},
        Search{.name = "SameWithLaterOption",
               .pokes = {{0x7002, kSignature}, {0x700F, {9}}},
               .options = {"-L"},
               .out = "700f: Player can carry 9 objects.\n\n",
               .err = kFound},
        // The last candidate: its header address wraps past 0xFFFF.
        Search{.name = "LastCandidate",
               .pokes = {{0xFFF4, kSignature}},
               .err = kAtTheTop,
               .exitCode = 1},
        Search{.name = "LastCandidateSilentMode",
               .pokes = {{0xFFF4, kSignature}},
               .options = {"-TI"},
               .err = kAtTheTop,
               .exitCode = 1},
        Search{.name = "PastTheLastCandidate",
               .pokes = {{0xFFF5, kSignature}},
               .err = noDatabase("@"),
               .exitCode = 1},
        Search{.name = "FiveCodes",
               .pokes = {{0x7000, {16, 0, 17, 0, 18, 0, 19, 0, 20, 0, 22}}},
               .err = noDatabase("@"),
               .exitCode = 1},
        Search{.name = "CodesSideBySide",
               .pokes = {{0x7000, {16, 17, 18, 19, 20, 21}}},
               .err = noDatabase("@"),
               .exitCode = 1},
        Search{.name = "NoneWithLaterOption",
               .options = {"-L"},
               .err = noDatabase("@"),
               .exitCode = 1},
        Search{.name = "NoneInSilentMode",
               .options = {"-TI"},
               .err = noDatabase("@"),
               .exitCode = 1}),
    [](const auto& info) { return info.param.name; });

// The diagnostic names the path as given and the program as invoked.
TEST(SignatureSearchDiagnostic, NamesPathAndProgram) {
  Fixture f(Machine::Spectrum);
  f.poke(f.layout().signature, 0);
  const std::string path = f.write("no quill here.sna");
  const std::string relative = std::filesystem::relative(path).string();
  RunResult r = runDorvane({relative});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, relative + " does not seem to be a valid Quill .SNA file. If you\n"
                              "know it is, you have found a bug in dorvane.\n");
}

// What was read is said when it holds no database: the .SNA's words
// above are for a .SNA, and said "you have found a bug" of a tape, a
// device or a file of nothing but zeros.
struct WithoutDatabase {
  const char* name;
  std::string (*write)();  // the path
  std::string err;         // "@" stands for the path
};

void PrintTo(const WithoutDatabase& c, std::ostream* os) {
  *os << c.name;
}

Bytes memoryWithoutSignature() {
  Fixture f(Machine::Spectrum);
  f.poke(f.layout().signature, 0);
  return f.memory();
}

// An empty file of `size` bytes, holding no block on the disk.
std::string sparseFile(const std::string& name, uintmax_t size) {
  const std::string path = writeFile(name, {});
  std::filesystem::resize_file(path, size);
  return path;
}

const WithoutDatabase kWithoutDatabase[] = {
    {"Tape",
     [] {
       return writeFile("game.tap", tapFile(wholeWindowTape(memoryWithoutSignature())));
     },
     "TAP tape read.\n@: the TAP tape holds no Quill database\n"},
    {"FirstProgramOfATape",
     [] {
       const Bytes memory = memoryWithoutSignature();
       return writeFile("games.tap",
                        tapFile(basicLoader("first") + codeBlock(memory, 0x5C00, 0xA400) +
                                basicLoader("second")));
     },
     "TAP tape read.\nProgram 1 of 2 read: \"first\".\nProgram 2: \"second\" (read it "
     "with "
     "--program 2 of dorvane-play or dorvane-export).\n@: program 1 of the TAP tape, "
     "\"first\", holds no Quill database\n"},
    {"SnapshotOfZeros",
     [] {
       Bytes z80 = z80Header();
       append(z80, z80Pages48k(Bytes(0x10000, 0)));
       return writeFile("game.z80", z80);
     },
     "Z80 snapshot read.\n@: the Z80 snapshot holds no Quill database: its memory is all "
     "zeros\n"},
    {"SparseFileOfTheSnasSize", [] { return sparseFile("sparse.bin", 49179); },
     "@: the SNA snapshot holds no Quill database: its memory is all zeros\n"},
    {"LargerSparseFile", [] { return sparseFile("disk.img", 1u << 20); },
     "@: not a snapshot, tape or disk image (read as a 48K .SNA, its memory is all "
     "zeros)\n"},
    {"Device", [] { return std::string("/dev/zero"); },
     "@: not a snapshot, tape or disk image (read as a 48K .SNA, its memory is all "
     "zeros)\n"},
    {"LongerFileOfText", [] { return writeFile("notes.txt", Bytes(100000, 'x')); },
     notAnImage("@")},
};

class NoDatabase : public testing::TestWithParam<WithoutDatabase> {};

INSTANTIATE_TEST_SUITE_P(Image, NoDatabase, testing::ValuesIn(kWithoutDatabase),
                         [](const auto& info) { return info.param.name; });

TEST_P(NoDatabase, SaysWhatWasRead) {
  const std::string path = GetParam().write();
  RunResult r = runDorvane({path});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, replaceAll(GetParam().err, "@", path));
  EXPECT_EQ(r.exitCode, 1);
}

// ---------------------------------------------------------------------------
// The header.

// CPC and Commodore 64 headers sit at fixed addresses, database or not: an
// empty memory gives a header of zeros, whose first table read fails.
TEST(FixedHeader, ReadEvenWhenNoDatabaseIsThere) {
  const struct {
    Machine machine;
    std::string head, found;
  } cases[] = {{Machine::Cpc, "1bd1: Player can carry 0 objects.\n\n", kCpcFound},
               {Machine::C64, " 804: Player can carry 0 objects.\n\n", kC64Found}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.found);
    Fixture f(c.machine);
    f.memory().assign(0x10000, 0);
    // A Spectrum signature means nothing here.
    for (size_t i = 0; i < kSignature.size(); ++i)
      f.poke(static_cast<uint16_t>(0x3000 + i), kSignature[i]);
    const std::string path = f.write();
    RunResult r = runDorvane({path, "-SC"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, c.head);
    EXPECT_EQ(r.err, c.found + "\nInvalid address 0001 requested. Probably not a Quilled game.\n");
  }
}

// The first line of every listing: "%4x" and "%d".
TEST(HeaderLine, ShowsHeaderAddressAndCarryLimit) {
  const struct {
    Machine machine;
    uint16_t header;
    uint8_t carry;
    std::string out;
  } cases[] = {{Machine::Spectrum, 0x6000, 0, "6000: Player can carry 0 objects.\n\n"},
               {Machine::Spectrum, 0x7abc, 255, "7abc: Player can carry 255 objects.\n\n"},
               {Machine::Cpc, 0, 12, "1bd1: Player can carry 12 objects.\n\n"},
               {Machine::C64, 0, 1, " 804: Player can carry 1 objects.\n\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    Fixture f(c.machine);
    if (c.header != 0)
      f.headerAddress = c.header;
    f.carryLimit = c.carry;
    for (const Args& mode : {Args{}, Args{"-TZ"}}) {
      RunResult r = runDorvane(cat(cat({f.write()}, mode), kSkipAll));
      EXPECT_EQ(r.exitCode, 0);
      EXPECT_EQ(r.out, c.out);
    }
  }
}

// Both layouts read from one header whose bytes count up, so that every
// field shows the offset it came from.  The Commodore 64's header is laid
// out as the later one.
TEST(HeaderLayout, FieldsComeFromTheirOffsets) {
  Fixture f(Machine::Spectrum);
  const uint16_t h = f.layout().header;
  for (int i = 0; i < 30; ++i)
    f.poke(static_cast<uint16_t>(h + i), static_cast<uint8_t>(0x60 + i));
  f.pokeWord(23675, 0xF000);
  const Game game = loadFixture(f);
  auto word = [](int offset) { return static_cast<uint16_t>((0x61 + offset) << 8 | (0x60 + offset)); };

  ASSERT_EQ(game.layout, Layout::Early);
  const DatabaseHeader& early = game.header;
  EXPECT_EQ(early.headerAddress, h);
  EXPECT_EQ(early.pointerBase, h);
  EXPECT_EQ(early.carryLimit, 0x60);
  EXPECT_EQ(early.objectCount, 0x61);
  EXPECT_EQ(early.locationCount, 0x62);
  EXPECT_EQ(early.messageCount, 0x63);
  EXPECT_EQ(early.systemMessageCount, 32);
  EXPECT_EQ(early.responseTable, word(4));
  EXPECT_EQ(early.processTable, word(6));
  EXPECT_EQ(early.objectTextTable, word(8));
  EXPECT_EQ(early.locationTextTable, word(10));
  EXPECT_EQ(early.messageTextTable, word(12));
  EXPECT_EQ(early.connectionTable, word(14));
  EXPECT_EQ(early.vocabulary, word(16));
  EXPECT_EQ(early.objectStartTable, word(18));
  EXPECT_EQ(early.systemMessageTable, 0xF000 + 168);
  EXPECT_EQ(early.objectWordTable, 0);
  EXPECT_EQ(early.tokenTable, 0);

  for (Layout layout : {Layout::Later, Layout::C64}) {
    SCOPED_TRACE(traitsOf(layout).name);
    const DatabaseHeader later = readHeader(game.memory, layout, h);
    EXPECT_EQ(later.headerAddress, h);
    EXPECT_EQ(later.pointerBase, h + 1);
    EXPECT_EQ(later.carryLimit, 0x60);
    EXPECT_EQ(later.objectCount, 0x61);
    EXPECT_EQ(later.locationCount, 0x62);
    EXPECT_EQ(later.messageCount, 0x63);
    EXPECT_EQ(later.systemMessageCount, 0x64);
    EXPECT_EQ(later.responseTable, word(5));
    EXPECT_EQ(later.processTable, word(7));
    EXPECT_EQ(later.objectTextTable, word(9));
    EXPECT_EQ(later.locationTextTable, word(11));
    EXPECT_EQ(later.messageTextTable, word(13));
    EXPECT_EQ(later.systemMessageTable, word(15));
    EXPECT_EQ(later.connectionTable, word(17));
    EXPECT_EQ(later.vocabulary, word(19));
    EXPECT_EQ(later.objectStartTable, word(21));
    EXPECT_EQ(later.objectWordTable, word(23));
    EXPECT_EQ(later.tokenTable, h + 30);
  }
}

// The early system message table is the UDG address plus 168, wrapping.
TEST(HeaderLayout, EarlySystemMessagesFollowTheGraphicsWithWrap) {
  for (uint16_t udg : {0x5C00, 0xFF58, 0xFFA0}) {
    SCOPED_TRACE(udg);
    Fixture f(Machine::Spectrum);
    f.pokeWord(23675, udg);
    EXPECT_EQ(loadFixture(f).header.systemMessageTable, static_cast<uint16_t>(udg + 168));
  }
}

// End to end: one Spectrum header read with and without -L.  Its byte
// H + 11 is the high byte of the early location table and the low byte of
// the later one, and each table's first word is set apart.
TEST(HeaderLayout, LaterOptionTakesEveryWordOneByteHigher) {
  Fixture f(Machine::Spectrum);
  f.locationCount = 0;
  const uint16_t h = f.layout().header;
  f.poke(static_cast<uint16_t>(h + 10), 0x70);
  f.poke(static_cast<uint16_t>(h + 11), 0x71);
  f.poke(static_cast<uint16_t>(h + 12), 0x72);
  f.pokeWord(0x7170, 0xAAAA);  // early: the table at 0x7170
  f.pokeWord(0x7271, 0xBBBB);  // later: the table at 0x7271
  const std::string path = f.write();
  const Args options = {"-SC", "-SO", "-SM", "-SN", "-SV", "-SS", "-SU"};
  const std::string head = "6000: Player can carry 4 objects.\n\n\nThere are 0 Locations.\n\n";

  RunResult early = runDorvane(cat({path}, options));
  EXPECT_EQ(early.exitCode, 0);
  EXPECT_EQ(early.out, head + "aaaa: Location 0:\n      ");
  RunResult later = runDorvane(cat({path, "-L"}, options));
  EXPECT_EQ(later.exitCode, 0);
  EXPECT_EQ(later.out, head + "bbbb: Location 0:\n      ");
  EXPECT_EQ(later.err, kFound);
}

// The layout each machine ends up with shows in the object section: the
// object words are listed only for the later layout (10), never for the
// Commodore 64 (5), even with -L.
TEST(HeaderLayout, MachineDecidesTheLayoutOffTheSpectrum) {
  const struct {
    Machine machine;
    Args options;
    bool objectWords;
  } cases[] = {{Machine::Spectrum, {}, false},    {Machine::Cpc, {}, true},
               {Machine::Cpc, {"-L"}, true},      {Machine::C64, {}, false},
               {Machine::C64, {"-L"}, false},     {Machine::C64, {"-L", "-l"}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options) + std::to_string(static_cast<int>(c.machine)));
    Fixture f(c.machine);
    f.objectCount = 0;
    const FixtureLayout& l = f.layout();
    RunResult r = runDorvane(cat(cat({f.write()}, c.options),
                                 {"-SC", "-SM", "-SN", "-SL", "-SV", "-SS", "-SU"}));
    const std::string expected = hex4(l.header) + ": Player can carry 4 objects.\n\n" +
                                 "\nThere are 0 Objects.\n\n" + hex4(l.objectTexts[0]) +
                                 ": Object 0:\n      " + "\n" + (c.objectWords ? "\n" : "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, expected);
  }
}

}  // namespace
