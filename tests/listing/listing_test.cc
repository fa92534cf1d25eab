// SPDX-License-Identifier: GPL-3.0-or-later
// Complete listings of one rich database in each of the four kinds,
// compared byte for byte with reviewed files in tests/golden/listing; the
// skip switches; and input that runs off the memory window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "support/expected_text.h"
#include "support/fixture.h"
#include "support/fixture_kinds.h"
#include "support/child_process.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

// What a kind's run says first on standard error.
std::string foundBy(const FixtureKind& k) {
  return announcement(k.machine);
}

// An action's opcode in each kind of database.
struct Op {
  uint8_t early, c64, later;
  uint8_t in(Kind kind) const {
    return kind == Kind::Early ? early : kind == Kind::C64 ? c64 : later;
  }
};

const Op kDesc{1, 1, 1}, kOk{5, 5, 5}, kDone{4, 4, 4}, kTurns{9, 9, 9},
    kGet{15, 20, 24}, kDrop{16, 21, 25}, kMessage{13, 18, 22},
    kLet{25, 31, 35}, kPlus{23, 29, 33}, kUnnamed{27, 33, 37},
    kSwap{20, 25, 29}, kGoto{12, 17, 21}, kCreate{19, 24, 28},
    kDestroy{18, 23, 27}, kWear{17, 22, 26}, kRemove{14, 19, 23},
    kPause{11, 13, 17}, kSet{21, 27, 31}, kClear{22, 28, 32},
    kMinus{24, 30, 34}, kBeep{26, 32, 36}, kPlace{0, 26, 30},
    kCls{0, 11, 11}, kDropAll{0, 12, 12}, kPaper{0, 14, 18}, kInk{0, 15, 19},
    kBorder{0, 16, 20};

// One database that exercises every lister: long texts that wrap in the
// annotations, markup characters, colour controls, a token code, unknown
// and duplicate words, every kind of initial position, and every
// annotation kind.
Fixture richFixture(const FixtureKind& k) {
  Fixture f(k.machine, k.later);
  const Kind kind = k.kind;
  f.carryLimit = 7;
  f.objects = {"A brass lamp", "A small key", "A wool cloak",
               "A heavy iron chest, bound with bands & <straps>.", "A ruby",
               "A ghost"};
  f.objectStarts = {0, 254, 2, 253, 252, 255};
  if (k.later)
    f.objectWords = {22, 23, 24, 99, 26, 255};
  f.locations = {"You are in a dark hall.",
                 "You are in a long corridor that runs from north to south.",
                 "You are in a cold cellar.", "A bare cell."};
  f.connections = {{{3, 1}}, {{4, 0}, {2, 2}, {99, 3}}, {{1, 1}}, {}};
  // A token code, a newline, and INK and BRIGHT with their parameters.
  // BRIGHT 0 is a zero byte: the CPC and the C64 take it for the end of
  // the text.
  f.messages = {"The lamp glows.", "\xA6see nothing.\rOr do you?",
                std::string("Welcome to the \x10\x02" "cave\x10\x07, \x13\x01" "friend\x13") +
                    '\0' + "!"};
  f.vocabulary.push_back({"OPEN", 26});
  f.vocabulary.push_back({"R&D", 27});

  auto op = [kind](const Op& o) { return o.in(kind); };
  f.responses = {
      {25, 255, {}, {op(kDesc)}},
      {20, 22, {0, 0, 4, 0}, {op(kGet), 0, op(kOk)}},
      // CARRIED 3, CHANCE 50; DROP 3, MESSAGE 1, DONE
      {21, 99, {8, 3, 10, 50}, {op(kDrop), 3, op(kMessage), 1, op(kDone)}},
      // EQ, GT, LT, and two conditions past the names; 255 as parameters,
      // an unnamed action and one beyond the tables.
      {99, 255,
       {13, 5, 255, 14, 255, 0, 15, 1, 2, 16, 1, 2, 40, 3, 4},
       {op(kLet), 7, 255, op(kPlus), 255, 255, op(kUnnamed), 9, 9, 39,
        op(kDone)}},
      {20, 24, {6, 2, 1, 3}, {}},  // WORN 2, NOTAT 3; no actions
  };
  std::vector<uint8_t> open = {7, 2, 2, 0, 3, 3};  // NOTWORN 2, ATGT 0, ATLT 3
  std::vector<uint8_t> moves = {op(kSwap), 1, 2, op(kGoto), 3, op(kCreate), 4,
                                op(kDestroy), 1, op(kWear), 2, op(kRemove), 2,
                                op(kPause), 10};
  if (kind != Kind::Early)
    moves.insert(moves.end(), {op(kPlace), 2, 3});
  moves.insert(moves.end(), {op(kMessage), 2});
  f.responses.push_back({26, 255, open, moves});

  // ZERO 7, NOTZERO 8, ABSENT 4, NOTCARR 5, and the actions without texts.
  std::vector<uint8_t> counters = {op(kSet), 9, op(kClear), 9, op(kMinus), 9, 1,
                                   op(kBeep), 20, 30, 10, 0, 3, 2, 6, 7, 8};
  if (kind != Kind::Early)
    counters.insert(counters.end(), {op(kCls), op(kDropAll), op(kPaper), 1,
                                     op(kBorder), 4, op(kInk), 2});
  if (kind == Kind::Cpc)
    counters.push_back(3);  // a CPC's INK takes a second colour
  if (kind == Kind::Cpc || kind == Kind::Later)
    counters.insert(counters.end(), {13, 14, 15, 16});  // AUTOG to AUTOR
  f.processes = {{255, 255, {13, 31, 0}, {op(kTurns)}},
                 {255, 255, {11, 7, 12, 8, 5, 4, 9, 5}, counters}};
  return f;
}

struct GoldenCase {
  FixtureKind kind;
  const char* mode;  // file name part
  std::vector<std::string> args;
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
  *os << c.kind.name << "_" << c.mode;
}

std::vector<GoldenCase> goldenCases() {
  std::vector<GoldenCase> cases;
  for (const FixtureKind& k : fixtureKinds()) {
    cases.push_back({k, "plain", {}});
    cases.push_back({k, "verbose", {"-V"}});
    cases.push_back({k, "zxml", {"-TZ"}});
    cases.push_back({k, "zxml_verbose", {"-TZ", "-V"}});
  }
  return cases;
}

std::string goldenPath(const GoldenCase& c) {
  return std::string(DORVANE_SOURCE_DIR) + "/tests/golden/listing/" +
         c.kind.name + "_" + c.mode + ".txt";
}

class ListingGolden : public testing::TestWithParam<GoldenCase> {};

INSTANTIATE_TEST_SUITE_P(Listing, ListingGolden, testing::ValuesIn(goldenCases()),
                         [](const auto& info) {
                           return std::string(info.param.kind.name) + "_" +
                                  info.param.mode;
                         });

// DORVANE_GOLDEN_OUT names a directory that receives each snapshot and
// what the program printed for it, so that new expected files can be
// checked by hand before they are accepted.
void keepForReview(const GoldenCase& c, Fixture& f, const std::string& out) {
  const char* dir = getenv("DORVANE_GOLDEN_OUT");
  if (!dir)
    return;
  const std::string base = std::string(dir) + "/" + c.kind.name + "_" + c.mode;
  std::vector<uint8_t> snapshot = f.snapshot();
  std::ofstream(base + ".snapshot", std::ios::binary)
      .write(reinterpret_cast<const char*>(snapshot.data()),
             static_cast<std::streamsize>(snapshot.size()));
  std::ofstream(base + ".out", std::ios::binary) << out;
}

TEST_P(ListingGolden, CompleteListingMatchesTheReviewedFile) {
  const GoldenCase& c = GetParam();
  Fixture f = richFixture(c.kind);
  std::vector<std::string> args = {f.write()};
  args.insert(args.end(), c.kind.listingOptions.begin(), c.kind.listingOptions.end());
  args.insert(args.end(), c.args.begin(), c.args.end());
  RunResult r = runDorvane(args);
  keepForReview(c, f, r.out);
  EXPECT_EQ(r.out, readFile(goldenPath(c)));
  EXPECT_EQ(r.err, foundBy(c.kind) +
                       "Warning: Invalid location in object positions table");
  EXPECT_EQ(r.exitCode, 0);
}

// ---------------------------------------------------------------------
// Skip switches: each letter removes exactly its sections from the
// complete listing and leaves the rest byte for byte as it was.

// The complete plain listing of the rich database cut into its sections,
// in listing order: carrying line, tables, objects, locations, messages,
// connections, vocabulary, positions and object words, system messages,
// graphics.
enum Part { Head, Tables, Objects, Locations, Messages, Connections,
            Vocabulary, Positions, SystemMessages, Graphics, kParts };

std::vector<std::string> cut(const std::string& listing) {
  auto find = [&listing](const std::string& marker, size_t back) {
    size_t found = listing.find(marker);
    EXPECT_NE(found, std::string::npos) << marker;
    return found == std::string::npos ? listing.size() : found - back;
  };
  // A listed line begins with a newline, the address and ": ".
  const size_t line = 7;
  const size_t graphics = listing.find("#define udg_width");
  const size_t bounds[kParts + 1] = {
      0,
      find("\n\n", 0) + 2,
      find("\nThere are 6 Objects.", 0),
      find("\nThere are 4 Locations.", 0),
      find("\nThere are 3 Messages.", 0),
      find(": Connections from   0:", line - 2),
      find(": Word   1: NORT", line - 2),
      find(": Object   0 is initially", line - 2),
      find("\nThere are 32 System messages.", 0),
      graphics == std::string::npos ? listing.size() : graphics,
      listing.size()};
  std::vector<std::string> parts;
  for (int i = 0; i < kParts; ++i)
    parts.push_back(listing.substr(bounds[i], bounds[i + 1] - bounds[i]));
  return parts;
}

std::string goldenPlain(const FixtureKind& k) {
  return readFile(std::string(DORVANE_SOURCE_DIR) + "/tests/golden/listing/" +
                  k.name + "_plain.txt");
}

std::vector<std::string> kindArgs(const FixtureKind& k, Fixture& f) {
  std::vector<std::string> args = {f.write()};
  args.insert(args.end(), k.listingOptions.begin(), k.listingOptions.end());
  return args;
}

struct SkipCase {
  FixtureKind kind;
  char letter;
  std::vector<Part> removed;
};

void PrintTo(const SkipCase& c, std::ostream* os) {
  *os << c.kind.name << " -S" << c.letter;
}

std::vector<SkipCase> skipCases() {
  const std::vector<std::pair<char, std::vector<Part>>> letters = {
      {'C', {Tables}},    {'O', {Objects, Positions}}, {'M', {Messages}},
      {'N', {Connections}}, {'L', {Locations}},          {'V', {Vocabulary}},
      {'S', {SystemMessages}}, {'U', {Graphics}}};
  std::vector<SkipCase> cases;
  for (const FixtureKind& k : fixtureKinds())
    for (const auto& [letter, removed] : letters)
      cases.push_back({k, letter, removed});
  return cases;
}

class ListingSkipSwitch : public testing::TestWithParam<SkipCase> {};

INSTANTIATE_TEST_SUITE_P(Listing, ListingSkipSwitch, testing::ValuesIn(skipCases()),
                         [](const auto& info) {
                           return std::string(info.param.kind.name) + "_S" +
                                  info.param.letter;
                         });

TEST_P(ListingSkipSwitch, RemovesExactlyItsSections) {
  const SkipCase& c = GetParam();
  std::vector<std::string> parts = cut(goldenPlain(c.kind));
  for (Part part : c.removed)
    parts[part].clear();
  std::string want;
  for (const std::string& part : parts)
    want += part;

  Fixture f = richFixture(c.kind);
  std::vector<std::string> args = kindArgs(c.kind, f);
  args.push_back(std::string("-S") + c.letter);
  RunResult r = runDorvane(args);
  EXPECT_EQ(r.out, want);
  // Without the object positions there is nothing to warn about.
  EXPECT_EQ(r.err, foundBy(c.kind) +
                       (c.letter == 'O'
                            ? ""
                            : "Warning: Invalid location in object positions table"));
  EXPECT_EQ(r.exitCode, 0);
}

// Only a Spectrum listing has graphics, and all eight switches together
// leave the carrying line alone.
TEST(ListingSkips, GraphicsOnlyOnTheSpectrumAndAllSwitchesTogether) {
  for (const FixtureKind& k : fixtureKinds()) {
    const std::string full = goldenPlain(k);
    EXPECT_EQ(cut(full)[Graphics].empty(), k.machine != Machine::Spectrum)
        << k.name;
    Fixture f = richFixture(k);
    std::vector<std::string> args = kindArgs(k, f);
    for (char letter : std::string("COMNLVSU"))
      args.push_back(std::string("-S") + letter);
    RunResult r = runDorvane(args);
    EXPECT_EQ(r.out, hex4(f.layout().header) + ": Player can carry 7 objects.\n\n")
        << k.name;
    EXPECT_EQ(r.exitCode, 0);
  }
}

// ---------------------------------------------------------------------
// Input that runs off the memory window: the diagnostic, exit code 1,
// and everything written before the bad read kept.

std::string carry(const FixtureLayout& l) {
  return hex4(l.header) + ": Player can carry 4 objects.\n\n";
}

std::string item(unsigned address, const std::string& text) {
  return hex4(address) + ":" + spaces(15) + text + "\n";
}

void pokeAll(Fixture& f, uint16_t at, const std::vector<uint8_t>& bytes) {
  for (uint8_t b : bytes)
    f.poke(at++, b);
}

// A vocabulary entry as stored.
std::vector<uint8_t> entry(const char (&letters)[5], uint8_t number) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 4; ++i)
    bytes.push_back(static_cast<uint8_t>(255 - letters[i]));
  bytes.push_back(number);
  return bytes;
}

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Header fields, counted from the pointer base.
uint16_t field(const FixtureLayout& l, bool later, int early, int laterOffset) {
  return static_cast<uint16_t>(l.pointerBase + (later ? laterOffset : early));
}

struct OffWindowCase {
  const char* name;
  Machine machine;
  bool later;
  std::vector<std::string> args;
  // Spoils the built fixture; returns what stdout must hold.
  std::string (*spoil)(Fixture& f);
  const char* error;  // standard error after the machine's first line
};

void PrintTo(const OffWindowCase& c, std::ostream* os) { *os << c.name; }

const char kCpcC000[] = "\nInvalid address c000 requested. Probably not a Quilled game.\n";

// A table with no verb 0 before the window's end.
std::string tableRunsOff(Fixture& f, uint16_t table) {
  const FixtureLayout& l = f.layout();
  f.pokeWord(field(l, f.later(), 4, 4), table);
  const uint16_t list = l.responseLists[0];  // LOOK: no conditions; DESC
  pokeAll(f, table, {25, 255, static_cast<uint8_t>(list & 0xFF),
                     static_cast<uint8_t>(list >> 8)});
  return carry(l) + hex4(table) + ": Response [Event] table\n" + hex4(table) +
         ": LOOK   Conditions:\n" + spaces(17) + "Actions:\n" +
         item(list + 1, "DESC   ");
}

// The first entry's list moved to the end of the window, holding `bytes`;
// `shown` is what it lists before the read that fails.
std::string listRunsOff(Fixture& f, uint16_t list, const std::vector<uint8_t>& bytes,
                        const std::string& shown) {
  const FixtureLayout& l = f.layout();
  f.pokeWord(static_cast<uint16_t>(l.responseTable + 2), list);
  pokeAll(f, list, bytes);
  return carry(l) + hex4(l.responseTable) + ": Response [Event] table\n" +
         hex4(l.responseTable) + ": LOOK   Conditions:\n" + shown;
}

const std::vector<std::string> kOnlyVocabulary = {"-SC", "-SO", "-SL", "-SM",
                                                  "-SN", "-SS", "-SU"};

const OffWindowCase kOffWindow[] = {
    {.name = "CpcTableWithoutEnd",
     .machine = Machine::Cpc,
     .later = true,
     .args = {},
     .spoil = [](Fixture& f) { return tableRunsOff(f, 0xBFFC); },
     .error = kCpcC000},
    // The next entry's address wraps to 0.
    {.name = "SpectrumTableWithoutEnd",
     .machine = Machine::Spectrum,
     .later = false,
     .args = {},
     .spoil = [](Fixture& f) { return tableRunsOff(f, 0xFFFC); },
     .error = "\nInvalid address 0000 requested. Try including the -L option.\n"},
    {.name = "LaterSpectrumTableWithoutEnd",
     .machine = Machine::Spectrum,
     .later = true,
     .args = {"-L"},
     .spoil = [](Fixture& f) { return tableRunsOff(f, 0xFFFC); },
     .error = "\nInvalid address 0000 requested. Try omitting the -L option.\n"},
    // The list address is read high byte first, so the byte after the
    // window's end is the one named.
    {.name = "EntryStraddlesTheEnd",
     .machine = Machine::Cpc,
     .later = true,
     .args = {},
     .spoil = [](Fixture& f) {
       const FixtureLayout& l = f.layout();
       f.pokeWord(field(l, true, 4, 4), 0xBFFE);
       pokeAll(f, 0xBFFE, {25, 255});
       return carry(l) + "bffe: Response [Event] table\nbffe: LOOK   Conditions:\n";
     },
     .error = "\nInvalid address c001 requested. Probably not a Quilled game.\n"},
    {.name = "ConditionsWithoutEnd",
     .machine = Machine::Cpc,
     .later = true,
     .args = {},
     .spoil = [](Fixture& f) {
       return listRunsOff(f, 0xBFFE, {0, 1}, item(0xBFFE, "AT        1 "));
     },
     .error = kCpcC000},
    // The name is written before its parameter is read.
    {.name = "ParameterOffTheWindow",
     .machine = Machine::Cpc,
     .later = true,
     .args = {},
     .spoil = [](Fixture& f) {
       return listRunsOff(f, 0xBFFF, {4}, hex4(0xBFFF) + ":" + spaces(15) + "PRESENT");
     },
     .error = kCpcC000},
    {.name = "ActionsWithoutEnd",
     .machine = Machine::C64,
     .later = true,
     .args = {},
     .spoil = [](Fixture& f) {
       return listRunsOff(f, 0xACFB, {255, 5, 5, 5, 5},
                          spaces(17) + "Actions:\n" + item(0xACFC, "OK     ") +
                              item(0xACFD, "OK     ") + item(0xACFE, "OK     ") +
                              item(0xACFF, "OK     "));
     },
     .error = "\nInvalid address ad00 requested. Probably not a Quilled game.\n"},
    // A lookup for a word that the vocabulary lacks runs into the missing
    // end: the second entry's word number lies outside.
    {.name = "LookupRunsOffTheVocabulary",
     .machine = Machine::Cpc,
     .later = true,
     .args = {},
     .spoil = [](Fixture& f) {
       const FixtureLayout& l = f.layout();
       f.pokeWord(field(l, true, 16, 18), 0xBFF8);
       pokeAll(f, 0xBFF8, entry("LOOK", 25) + entry("GET ", 20));
       return carry(l) + hex4(l.responseTable) + ": Response [Event] table\n" +
              hex4(l.responseTable) + ": LOOK ";
     },
     .error = "\nInvalid address c001 requested. Probably not a Quilled game.\n"},
    // Every word that the tables use is found before the missing end, so
    // only the vocabulary listing runs into it.
    {.name = "VocabularyListingRunsOff",
     .machine = Machine::Cpc,
     .later = true,
     .args = {"-SO", "-SL", "-SM", "-SN", "-SS"},
     .spoil = [](Fixture& f) {
       f.responses = {{25, 20, {}, {1}}};
       f.processes = {};
       const FixtureLayout l = f.build();
       f.pokeWord(field(l, true, 16, 18), 0xBFF6);
       pokeAll(f, 0xBFF6, entry("LOOK", 25) + entry("GET ", 20));
       return carry(l) + hex4(l.responseTable) + ": Response [Event] table\n" +
              hex4(l.responseTable) + ": LOOK GET   Conditions:\n" + spaces(17) +
              "Actions:\n" + item(l.responseLists[0] + 1, "DESC   ") + "\n" +
              hex4(l.processTable) + ": Process [Status] table\n\n" +
              "\nbff6: Word  25: LOOK\nbffb: Word  20: GET ";
     },
     .error = kCpcC000},
    {.name = "SpectrumVocabularyWraps",
     .machine = Machine::Spectrum,
     .later = false,
     .args = kOnlyVocabulary,
     .spoil = [](Fixture& f) {
       const FixtureLayout& l = f.layout();
       f.pokeWord(field(l, false, 16, 18), 0xFFFB);
       pokeAll(f, 0xFFFB, entry("LOOK", 25));
       return carry(l) + "\nfffb: Word  25: LOOK";
     },
     .error = "\nInvalid address 0000 requested. Try including the -L option.\n"},
    // Fewer end bytes than locations.
    {.name = "ConnectionsWithoutEnd",
     .machine = Machine::Cpc,
     .later = true,
     .args = {"-SC", "-SO", "-SL", "-SM", "-SV", "-SS"},
     .spoil = [](Fixture& f) {
       const FixtureLayout& l = f.layout();
       f.pokeWord(l.connectionTable, 0xBFFC);
       pokeAll(f, 0xBFFC, {3, 1, 255, 4});
       return carry(l) + "\nbffc: Connections from   0:\n      EAST to   1\n      " +
              "\nbffe: Connections from   1:\n      WEST";
     },
     .error = kCpcC000},
    {.name = "ObjectPositionsOffTheWindow",
     .machine = Machine::C64,
     .later = true,
     .args = {"-SC", "-SL", "-SM", "-SN", "-SV", "-SS"},
     .spoil = [](Fixture& f) {
       const FixtureLayout& l = f.layout();
       f.pokeWord(field(l, true, 18, 20), 0xACFE);
       const std::vector<uint16_t>& o = l.objectTexts;
       return carry(l) + "\nThere are 3 Objects.\n\n" + hex4(o[0]) +
              ": Object 0:\n      a brass lamp\n" + hex4(o[1]) +
              ": Object 1:\n      a small key\n" + hex4(o[2]) +
              ": Object 2:\n      a wool cloak\n" +
              "\nacfe: Object   0 is initially in room   0." +
              "\nacff: Object   1 is initially in room   0.";
     },
     .error = "\nInvalid address ad00 requested. Probably not a Quilled game.\n"},
    // The header text is written before the first graphics byte is read.
    {.name = "GraphicsOffTheWindow",
     .machine = Machine::Spectrum,
     .later = false,
     .args = {"-SC", "-SO", "-SL", "-SM", "-SN", "-SV", "-SS"},
     .spoil = [](Fixture& f) {
       const FixtureLayout& l = f.layout();
       f.pokeWord(23675, 0xFFF0);
       f.poke(0xFFF0, 0x12);  // character 0, row 0
       f.poke(0xFFF8, 0x34);  // character 1, row 0; character 2 is at 0
       return carry(l) + "#define udg_width 168\n#define udg_height 8\n\n"
                         "static char udg_bits[] = {\n 0x12, 0x34, ";
     },
     .error = "\nInvalid address 0000 requested. Try including the -L option.\n"},
};

class ListingOffWindow : public testing::TestWithParam<OffWindowCase> {};

INSTANTIATE_TEST_SUITE_P(Listing, ListingOffWindow, testing::ValuesIn(kOffWindow),
                         [](const auto& info) { return info.param.name; });

TEST_P(ListingOffWindow, DiagnosticAndExitCode1KeepWhatWasWritten) {
  const OffWindowCase& c = GetParam();
  Fixture f(c.machine, c.later);
  f.build();
  const std::string want = c.spoil(f);
  std::vector<std::string> args = {f.write()};
  args.insert(args.end(), c.args.begin(), c.args.end());
  RunResult r = runDorvane(args);
  EXPECT_EQ(r.out, want);
  const std::string first = announcement(c.machine);
  EXPECT_EQ(r.err, first + c.error);
  EXPECT_EQ(r.exitCode, 1);
}

}  // namespace
