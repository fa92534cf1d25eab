// Loading a snapshot, the three memory windows, the signature search and
// the two header layouts: end to end on the real binary where the output
// shows the behaviour, in-process where the records themselves are clearer.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "image/database_header.h"
#include "image/memory_image.h"
#include "image/stop.h"
#include "support/expected_text.h"
#include "support/fixture.h"
#include "support/in_process.h"
#include "support/run_dorvane.h"
#include "support/temp_files.h"

namespace {

using Bytes = std::vector<uint8_t>;

const std::string kFound = "Quill signature found.\n";
const std::string kCpcFound = "CPC snapshot signature found.\n";
const std::string kC64Found = "C64 snapshot signature found.\n";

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

// A read cut short by the end of the file is named as such, never with the
// system's text for "no error".
const std::string kShort = "@: unexpected end of file\n";

INSTANTIATE_TEST_SUITE_P(
    Image, UnloadableSnapshot,
    testing::Values(
        LoadFailure{"Empty", {}, kShort + kShort},
        LoadFailure{"NineteenBytes", Bytes(19, 0), kShort + kShort},
        // The header is compared as far as it was read.
        LoadFailure{"CpcSignatureInNineteenBytes", bytesOf(kCpcSignature + std::string(10, 'x')),
                    kShort + kCpcFound + kShort},
        LoadFailure{"ViceSignatureAlone", bytesOf(kViceSignature), kShort + kC64Found + kShort},
        LoadFailure{"ViceHeaderOfTwentyBytes", bytesOf(kViceSignature + "\x01"),
                    kC64Found + kShort},
        LoadFailure{"SpectrumRegistersOnly", Bytes(27, 0), kShort},
        LoadFailure{"SpectrumOneByteShort", snapshotOfSize(Machine::Spectrum, 49178), kShort},
        LoadFailure{"CpcOneByteShort", snapshotOfSize(Machine::Cpc, 49407), kCpcFound + kShort},
        LoadFailure{"C64OneByteShort", snapshotOfSize(Machine::C64, 44403), kC64Found + kShort}),
    [](const auto& info) { return info.param.name; });

TEST(Loading, MissingFileOrDirectory) {
  const std::string missing = tempPath("missing.sna");
  RunResult r = runDorvane({missing});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, missing + ": No such file or directory\n");

  // A directory opens, and then both reads fail.
  const std::string directory = std::filesystem::path(missing).parent_path().string();
  RunResult d = runDorvane({directory});
  EXPECT_EQ(d.exitCode, 1);
  EXPECT_EQ(d.out, "");
  EXPECT_EQ(d.err, directory + ": Is a directory\n" + directory + ": Is a directory\n");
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
  size_t at;          // where the file is changed
  std::string bytes;  // what is written there
  std::string out, err;  // "@" stands for the path
  int exitCode;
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
    testing::Values(
        Detection{"Spectrum", Machine::Spectrum, 0, "", kSpectrumHead, kFound, 0},
        Detection{"Cpc", Machine::Cpc, 0, "", "1bd1: Player can carry 4 objects.\n\n", kCpcFound,
                  0},
        Detection{"C64", Machine::C64, 0, "", " 804: Player can carry 4 objects.\n\n", kC64Found,
                  0},
        // A Spectrum file whose register bytes happen to spell the CPC text
        // without its zero is still a Spectrum file.
        Detection{"SpectrumStartingMvSna", Machine::Spectrum, 0, "MV - SNAx", kSpectrumHead,
                  kFound, 0},
        // With the zero it is a CPC file, too short for the CPC window.
        Detection{"SpectrumWithTheCpcSignature", Machine::Spectrum, 0, kCpcSignature, "",
                  kCpcFound + "@: unexpected end of file\n", 1},
        Detection{"CpcNinthByteNotZero", Machine::Cpc, 8, "x", "", noDatabase("@"), 1},
        Detection{"CpcFirstByteLowerCase", Machine::Cpc, 0, "m", "", noDatabase("@"), 1},
        Detection{"ViceTwentiethByteFree", Machine::C64, 19, "\xEE",
                  " 804: Player can carry 4 objects.\n\n", kC64Found, 0},
        // Read as a Spectrum file, a VICE file is too short.
        Detection{"ViceNineteenthByteNot1A", Machine::C64, 18, "\x1B", "",
                  "@: unexpected end of file\n", 1},
        Detection{"ViceFirstByteLowerCase", Machine::C64, 0, "v", "",
                  "@: unexpected end of file\n", 1}),
    [](const auto& info) { return info.param.name; });

// In-process: what loading leaves in the image, and the layout it sets
// for the CPC and the Commodore 64 whatever -L said.
TEST(LoadSnapshot, FillsTheImageAndSetsTheLayout) {
  const struct {
    Machine machine;
    DatabaseVersion before, after;
    uint16_t base, length;
    std::string err;
  } cases[] = {
      {Machine::Spectrum, 0, 0, 0x5C00, 0xA400, ""},
      {Machine::Spectrum, 10, 10, 0x5C00, 0xA400, ""},
      {Machine::Cpc, 0, 10, 0x1B00, 0xA500, kCpcFound},
      {Machine::C64, 0, 5, 0x0800, 0xA500, kC64Found},
      {Machine::C64, 10, 5, 0x0800, 0xA500, kC64Found},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.machine));
    Fixture f(c.machine);
    const uint16_t last = static_cast<uint16_t>(c.base + c.length - 1);
    f.poke(c.base, 0x5A);
    f.poke(last, 0xA5);
    const std::string path = f.write();
    dbVersion = c.before;
    testing::internal::CaptureStderr();
    FILE* file = nullptr;
    try {
      file = loadSnapshot(path.c_str());
    } catch (const RunStop&) {
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
    ASSERT_NE(file, nullptr);
    fclose(file);
    EXPECT_EQ(image.machine, c.machine);
    EXPECT_EQ(image.baseAddress, c.base);
    EXPECT_EQ(image.length, c.length);
    EXPECT_EQ(dbVersion, c.after);
    EXPECT_EQ(image.bytes[0], 0x5A);
    EXPECT_EQ(image.bytes[c.length - 1], 0xA5);
    EXPECT_EQ(peekWord(static_cast<uint16_t>(last - 1)), 0xA500 | f.memory()[last - 1]);
  }
}

// ---------------------------------------------------------------------------
// The windows.  The listing reads the location table's first word itself;
// pointing the header's location table elsewhere makes that one read land
// where a case wants, and a location count of 0 keeps the listing short.

struct WindowRead {
  const char* name;
  Machine machine;
  bool later;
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
  const std::string found = c.machine == Machine::Cpc   ? kCpcFound
                            : c.machine == Machine::C64 ? kC64Found
                                                        : kFound;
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
  bool keepDefault;  // the default signature at 0x5FF3
  std::vector<Poke> pokes;
  Args options;
  std::string out, err;  // "@" stands for the path
  int exitCode;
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
        Search{"Default", true, {}, {}, kSpectrumHead, kFound, 0},
        // The parameter bytes between the codes are never looked at.
        Search{"ParametersIgnored", true, {{0x5FF4, {255}}, {0x5FF6, {16}}, {0x5FF8, {21}},
                                          {0x5FFA, {17}}, {0x5FFC, {224}}, {0x5FFE, {20}}},
               {}, kSpectrumHead, kFound, 0},
        Search{"AtTheStartOfTheImage", false, {{0x5C00, kSignature}, {0x5C0D, {9}}}, {},
               "5c0d: Player can carry 9 objects.\n\n", kFound, 0},
        Search{"LowerOneWins", true, {{0x5D00, kSignature}, {0x5D0D, {9}}}, {},
               "5d0d: Player can carry 9 objects.\n\n", kFound, 0},
        Search{"HigherOneLoses", true, {{0x9000, kSignature}, {0x900D, {9}}}, {}, kSpectrumHead,
               kFound, 0},
        // A false start one signature step earlier does not hide it.
        Search{"AfterAFalseStart", false,
               {{0x7000, {16, 0}}, {0x7002, kSignature}, {0x700F, {9}}}, {},
               "700f: Player can carry 9 objects.\n\n", kFound, 0},
        Search{"SameWithLaterOption", false, {{0x7002, kSignature}, {0x700F, {9}}}, {"-L"},
               "700f: Player can carry 9 objects.\n\n", kFound, 0},
        // The last candidate: its header address wraps past 0xFFFF.
        Search{"LastCandidate", false, {{0xFFF4, kSignature}}, {}, "", kAtTheTop, 1},
        Search{"LastCandidateSilentMode", false, {{0xFFF4, kSignature}}, {"-TI"}, "", kAtTheTop, 1},
        Search{"PastTheLastCandidate", false, {{0xFFF5, kSignature}}, {}, "", noDatabase("@"), 1},
        Search{"FiveCodes", false, {{0x7000, {16, 0, 17, 0, 18, 0, 19, 0, 20, 0, 22}}}, {}, "",
               noDatabase("@"), 1},
        Search{"CodesSideBySide", false, {{0x7000, {16, 17, 18, 19, 20, 21}}}, {}, "",
               noDatabase("@"), 1},
        Search{"NoneWithLaterOption", false, {}, {"-L"}, "", noDatabase("@"), 1},
        Search{"NoneInSilentMode", false, {}, {"-TI"}, "", noDatabase("@"), 1}),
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
// field shows the offset it came from.
TEST(HeaderLayout, FieldsComeFromTheirOffsets) {
  Fixture f(Machine::Spectrum);
  const uint16_t h = f.layout().header;
  for (int i = 0; i < 30; ++i)
    f.poke(static_cast<uint16_t>(h + i), static_cast<uint8_t>(0x60 + i));
  f.pokeWord(23675, 0xF000);
  loadFixture(f);
  auto word = [](int offset) { return static_cast<uint16_t>((0x61 + offset) << 8 | (0x60 + offset)); };

  ASSERT_EQ(dbVersion, 0);
  EXPECT_EQ(header.headerAddress, h);
  EXPECT_EQ(header.pointerBase, h);
  EXPECT_EQ(header.carryLimit, 0x60);
  EXPECT_EQ(header.objectCount, 0x61);
  EXPECT_EQ(header.locationCount, 0x62);
  EXPECT_EQ(header.messageCount, 0x63);
  EXPECT_EQ(header.systemMessageCount, 32);
  EXPECT_EQ(header.responseTable, word(4));
  EXPECT_EQ(header.processTable, word(6));
  EXPECT_EQ(header.objectTextTable, word(8));
  EXPECT_EQ(header.locationTextTable, word(10));
  EXPECT_EQ(header.messageTextTable, word(12));
  EXPECT_EQ(header.connectionTable, word(14));
  EXPECT_EQ(header.vocabulary, word(16));
  EXPECT_EQ(header.objectStartTable, word(18));
  EXPECT_EQ(header.systemMessageTable, 0xF000 + 168);

  dbVersion = 10;  // as -L leaves it
  readDatabaseHeader();
  EXPECT_EQ(header.headerAddress, h);
  EXPECT_EQ(header.pointerBase, h + 1);
  EXPECT_EQ(header.carryLimit, 0x60);
  EXPECT_EQ(header.objectCount, 0x61);
  EXPECT_EQ(header.locationCount, 0x62);
  EXPECT_EQ(header.messageCount, 0x63);
  EXPECT_EQ(header.systemMessageCount, 0x64);
  EXPECT_EQ(header.responseTable, word(5));
  EXPECT_EQ(header.processTable, word(7));
  EXPECT_EQ(header.objectTextTable, word(9));
  EXPECT_EQ(header.locationTextTable, word(11));
  EXPECT_EQ(header.messageTextTable, word(13));
  EXPECT_EQ(header.systemMessageTable, word(15));
  EXPECT_EQ(header.connectionTable, word(17));
  EXPECT_EQ(header.vocabulary, word(19));
  EXPECT_EQ(header.objectStartTable, word(21));
  EXPECT_EQ(header.objectWordTable, word(23));
  EXPECT_EQ(header.tokenTable, h + 30);
}

// The early system message table is the UDG address plus 168, wrapping.
TEST(HeaderLayout, EarlySystemMessagesFollowTheGraphicsWithWrap) {
  for (uint16_t udg : {0x5C00, 0xFF58, 0xFFA0}) {
    SCOPED_TRACE(udg);
    Fixture f(Machine::Spectrum);
    f.pokeWord(23675, udg);
    loadFixture(f);
    EXPECT_EQ(header.systemMessageTable, static_cast<uint16_t>(udg + 168));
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
