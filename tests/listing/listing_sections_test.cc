// SPDX-License-Identifier: GPL-3.0-or-later
// The vocabulary, the word lookup, the connections, the initial object
// positions, the object words and the graphics dump, each listed alone by
// the real binary with every other section skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "support/expected_text.h"
#include "support/fixture.h"
#include "support/child_process.h"

using namespace dorvane::support;

namespace {

// The arguments that list only the sections whose -S letters are in `keep`.
std::vector<std::string> only(const std::string& path, const std::string& keep,
                              std::vector<std::string> extra = {}) {
  // The path goes first, then one "-S" switch for each letter that `keep` lacks, then the extra
  // options. With "V" this gives the path, -SC, -SO, -SM, -SN, -SL, -SS and -SU. The order of
  // letters in `keep` has no effect, because it is only searched; the program decides the order of
  // the sections.
  std::vector<std::string> args = {path};
  for (char letter : std::string("COMNLVSU"))
    if (keep.find(letter) == std::string::npos)
      args.push_back(std::string("-S") + letter);
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// No skip switch removes this line, so every expected listing here begins with it. The 4 is the
// fixture's default carry limit, which none of these tests changes.
std::string carryLine(const FixtureLayout& l) {
  return hex4(l.header) + ": Player can carry 4 objects.\n\n";
}

// A plain text as a listed section shows it: after each full screen line
// a line break and the six-space prefix.
std::string listed(const std::string& text, Machine machine) {
  // The columns of one screen line: 32 on the Spectrum, 40 on the other machines.
  const size_t width = machine == Machine::Spectrum ? 32 : 40;
  std::string s;
  for (size_t i = 0; i < text.size(); ++i) {
    s += text[i];
    // The break is written as soon as the line is full, not when the next character arrives. A
    // text of exactly 32 characters on the Spectrum therefore still ends with a break and an empty
    // prefixed line, while one of 34 gives 32 characters, the break and 2 more.
    if ((i + 1) % width == 0)
      s += "\n      ";
  }
  return s;
}

// The object text section as the listing prints it, for plain texts.
std::string objectSection(Fixture& f, const FixtureLayout& l) {
  // Needs the layout of a fixture that is already built, since the headings carry the addresses of
  // the texts. With no object there is no text address, and the heading of object 0 shows the
  // address just after the table's first word instead.
  std::string s = "\nThere are " + std::to_string(f.objects.size()) +
                  " Objects.\n\n" + hex4(l.objectTexts.empty()
                                              ? l.objectTextTable + 2
                                              : l.objectTexts[0]) +
                  ": Object 0:\n      ";
  // Each round writes one text and then the heading of the next object, because the heading of
  // object 0 is already there. After the last text only a newline follows, which also keeps `i +
  // 1` inside `objectTexts`.
  for (size_t i = 0; i < f.objects.size(); ++i) {
    s += listed(f.objects[i], f.machine());
    if (i + 1 == f.objects.size())
      s += "\n";
    else
      s += "\n" + hex4(l.objectTexts[i + 1]) + ": Object " +
           std::to_string(i + 1) + ":\n      ";
  }
  return s;
}

// ---------------------------------------------------------------------
// Vocabulary.

struct VocabularyCase {
  const char* name;
  Machine machine;
  // Options added after the skip switches, such as the one that selects ZXML output.
  std::vector<std::string> extra;
  std::string decoded;  // how the word stored as 190, 62, '<', '&' lists
};

// GoogleTest finds this overload by the argument's type and prints the case name in its messages,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const VocabularyCase& c, std::ostream* os) { *os << c.name; }

class VocabularyListing : public testing::TestWithParam<VocabularyCase> {};

INSTANTIATE_TEST_SUITE_P(
    Listing, VocabularyListing,
    testing::Values(
        // Stored 62 stands for 193: the C64 keeps its low seven bits only.
        VocabularyCase{.name = "Spectrum", .machine = Machine::Spectrum, .extra = {},
                       .decoded = "A\xC1<&"},
        VocabularyCase{.name = "Cpc", .machine = Machine::Cpc, .extra = {},
                       .decoded = "A\xC1<&"},
        VocabularyCase{.name = "C64", .machine = Machine::C64, .extra = {},
                       .decoded = "AA<&"},
        // Letters are no text: ZXML leaves them alone.
        VocabularyCase{.name = "SpectrumZxml", .machine = Machine::Spectrum,
                       .extra = {"-TZ"}, .decoded = "A\xC1<&"},
        VocabularyCase{.name = "C64Zxml", .machine = Machine::C64, .extra = {"-TZ"},
                       .decoded = "AA<&"}),
    [](const auto& info) { return info.param.name; });

// An entry takes five bytes, four letters and the word number, so the addresses step by 5. Two
// entries share number 1 and both must be listed: unlike a lookup, the listing doesn't stop at the
// first match. Short words are padded to four letters, which is why N is followed by three spaces.
TEST_P(VocabularyListing, EveryEntryInTableOrderWithItsStoredLetters) {
  const VocabularyCase& c = GetParam();
  Fixture f(c.machine);
  f.vocabulary = {{"NORT", 1}, {"N", 1}, {"A\xC1<&", 200}, {"LOOK", 25}};
  FixtureLayout l = f.build();
  // Letters are stored as 255 minus their code: 'A' is 65 and becomes 190, 0xC1 is 193 and becomes
  // 62. Checking the bytes first shows that the listing really has to decode them. The C64 then
  // keeps 193 & 127 = 65, again an 'A'.
  EXPECT_EQ(f.memory()[l.vocabulary + 10], 190);
  EXPECT_EQ(f.memory()[l.vocabulary + 11], 62);
  const uint16_t v = l.vocabulary;
  const std::string want = carryLine(l) +
                           "\n" + hex4(v) + ": Word   1: NORT" +
                           "\n" + hex4(v + 5) + ": Word   1: N   " +
                           "\n" + hex4(v + 10) + ": Word 200: " + c.decoded +
                           "\n" + hex4(v + 15) + ": Word  25: LOOK" + "\n";
  RunResult r = runDorvane(only(f.write(), "V", c.extra));
  EXPECT_EQ(r.out, want);
  // Standard error must hold the announcement and nothing else, so a stray warning fails the test
  // as well.
  EXPECT_EQ(r.err, announcement(c.machine));
  EXPECT_EQ(r.exitCode, 0);
}

// With no words every lookup writes nothing: the entry line, the exit
// line and the object word line keep only their fixed text.
TEST(ListingVocabulary, EmptyVocabularyListsAsOneNewlineAndNamesNothing) {
  // The numbers 25, 22 and 3 used below have no entry to name them. Each place that looks up a
  // word is present once: a response entry, an exit and an object word. The CPC is used because
  // its listing includes the object words.
  Fixture f(Machine::Cpc);
  f.vocabulary = {};
  f.objects = {"lamp"};
  f.objectStarts = {0};
  f.objectWords = {22};
  f.locations = {"hall"};
  f.connections = {{{3, 0}}};
  f.responses = {{25, 22, {}, {}}};
  f.processes = {};
  FixtureLayout l = f.build();
  // The sections follow in listing order whatever the order of the letters in "CONV". The four
  // spaces before "Conditions:" are what remains of the entry line: one after the address's colon,
  // one between the two words, and two after the second word.
  const std::string want =
      carryLine(l) + hex4(l.responseTable) + ": Response [Event] table\n" +
      hex4(l.responseTable) + ":    Conditions:\n" + spaces(17) + "Actions:\n\n" +
      hex4(l.processTable) + ": Process [Status] table\n\n" +
      objectSection(f, l) +
      "\n" + hex4(l.connectionLists[0]) + ": Connections from   0:\n" +
      "       to   0\n      " +
      "\n" +  // the vocabulary
      "\n" + hex4(l.objectStartTable) + ": Object   0 is initially in room   0.\n" +
      "\n" + hex4(l.objectWordTable) + ": Object   0 named \n";
  RunResult r = runDorvane(only(f.write(), "CONV"));
  EXPECT_EQ(r.out, want);
  EXPECT_EQ(r.exitCode, 0);
}

// A word number that several entries carry is shown by the first; one
// that none carries shows nothing, even with entries after it.
TEST(ListingVocabulary, LookupFindsTheFirstEntryOfANumber) {
  Fixture f(Machine::C64);
  // UP stands under both 5 and 6, and 5 also belongs to CLIM. Number 5 must give UP and number 6
  // must give DOWN, so a lookup that took the last match would show CLIM and UP instead.
  f.vocabulary = {{"UP", 5}, {"CLIM", 5}, {"DOWN", 6}, {"UP", 6}};
  f.locations = {"a", "b"};
  // An exit is a word number and a destination. Number 7 has no entry, so its line shows only "to"
  // and the room, and the walk still goes on to the exit after it.
  f.connections = {{{6, 1}, {5, 1}, {7, 0}, {5, 0}}, {}};
  FixtureLayout l = f.build();
  // The six-space prefix is written before the next byte is looked at. When that byte ends the
  // list, the prefix stays behind on a line of its own, and after the last location it is the end
  // of the output.
  const std::string want =
      carryLine(l) + "\n" + hex4(l.connectionLists[0]) +
      ": Connections from   0:\n" +
      "      DOWN to   1\n" + "      UP   to   1\n" + "       to   0\n" +
      "      UP   to   0\n" + "      \n" + hex4(l.connectionLists[1] - 1) +
      ": Connections from   1:\n      ";
  RunResult r = runDorvane(only(f.write(), "N"));
  EXPECT_EQ(r.out, want);
  EXPECT_EQ(r.exitCode, 0);
}

// ---------------------------------------------------------------------
// Connections.

// The default map: hall -EAST-> corridor, corridor -WEST-> hall and
// -SOUT-> cellar, cellar -NORT-> corridor.
TEST(ListingConnections, HeadingsShowTheEndByteOfThePreviousList) {
  Fixture f(Machine::Spectrum);
  f.locations.push_back("A bare cell.");  // location 3 has no exits
  // The new location gets an exit list too, even though it is empty: the walk counts one end byte
  // per location, so the two vectors must stay equally long.
  f.connections.push_back({});
  FixtureLayout l = f.build();
  const std::vector<uint16_t>& c = l.connectionLists;
  // Only location 0 is headed by the start of its own list. Each later heading shows the address
  // one lower, `c[i] - 1`, which is the byte that ended the list before it.
  const std::string want =
      carryLine(l) +
      "\n" + hex4(c[0]) + ": Connections from   0:\n" +
      "      EAST to   1\n" +
      "      \n" + hex4(c[1] - 1) + ": Connections from   1:\n" +
      "      WEST to   0\n" +
      "      SOUT to   2\n" +
      "      \n" + hex4(c[2] - 1) + ": Connections from   2:\n" +
      "      NORT to   1\n" +
      "      \n" + hex4(c[3] - 1) + ": Connections from   3:\n" +
      "      ";
  RunResult r = runDorvane(only(f.write(), "N"));
  EXPECT_EQ(r.out, want);
  EXPECT_EQ(r.err, announcement(Machine::Spectrum));
  EXPECT_EQ(r.exitCode, 0);
}

struct SmallMapCase {
  const char* name;
  std::vector<std::string> locations;
  std::vector<std::vector<Fixture::Exit>> connections;
  // Starts right after the heading's colon, so it includes the line break.
  std::string body;  // what follows the heading of location 0
};

void PrintTo(const SmallMapCase& c, std::ostream* os) { *os << c.name; }

class ListingSmallMaps : public testing::TestWithParam<SmallMapCase> {};

// In "OneLocationNoExits" the outer braces hold one empty list, while "NoLocations" has no list at
// all. Both expect the same body, because the heading of location 0 is written before any count is
// considered.
INSTANTIATE_TEST_SUITE_P(
    Listing, ListingSmallMaps,
    testing::Values(
        SmallMapCase{.name = "OneLocation",
                     .locations = {"hall"},
                     .connections = {{{3, 0}, {2, 0}}},
                     .body = "\n      EAST to   0\n      SOUT to   0\n      "},
        SmallMapCase{.name = "OneLocationNoExits",
                     .locations = {"hall"},
                     .connections = {{}},
                     .body = "\n      "},
        SmallMapCase{.name = "NoLocations",
                     .locations = {},
                     .connections = {},
                     .body = "\n      "}),
    [](const auto& info) { return info.param.name; });

// The walk stops at the last location's end byte and writes no heading
// for what lies behind it.
TEST_P(ListingSmallMaps, ListOnlyWhatTheCountCovers) {
  const SmallMapCase& c = GetParam();
  Fixture f(Machine::Cpc);
  f.locations = c.locations;
  f.connections = c.connections;
  // By default the third object starts in room 2, which maps this small don't have.
  f.objectStarts = {0, 0, 0};
  FixtureLayout l = f.build();
  // Location 0's list is wherever the table's first word points, even
  // when there is no location.
  const std::vector<uint8_t>& m = f.memory();
  // The word is stored low byte first. It is read from memory here because `connectionLists` has
  // no element 0 when there are no locations.
  const uint16_t first = static_cast<uint16_t>(
      m[l.connectionTable] | m[l.connectionTable + 1] << 8);
  // Where a location exists, the address read by hand must agree with the one the fixture reports.
  if (!c.locations.empty()) {
    EXPECT_EQ(first, l.connectionLists[0]);
  }
  const std::string want =
      carryLine(l) + "\n" + hex4(first) + ": Connections from   0:" + c.body;
  RunResult r = runDorvane(only(f.write(), "N"));
  EXPECT_EQ(r.out, want);
  EXPECT_EQ(r.exitCode, 0);
}

// Location 0's annotations continue after 23 spaces, all later ones after
// 28, exits included, whatever the column of their semicolon.
TEST(ListingConnections, VerboseAnnotationsAndTheirContinuations) {
  Fixture f(Machine::Spectrum);
  const std::string hall = "You are in a dark and dusty hall here.";  // 38
  const std::string way = "A narrow passage leads off to the west.";  // 39
  f.locations = {hall, way, "pit"};
  f.connections = {{{3, 1}, {1, 0}}, {{4, 0}}, {}};
  f.objectStarts = {0, 0, 0};
  FixtureLayout l = f.build();
  const std::vector<uint16_t>& c = l.connectionLists;
  // Models exactly one break on a 32-column screen, so it fits texts of 32 to 63 characters. A
  // shorter one such as "pit" would make `substr(32)` throw and is written out directly below.
  auto wrapped = [](const std::string& text, size_t indent) {
    return text.substr(0, 32) + "\n" + spaces(indent) + ";" + text.substr(32);
  };
  // The semicolon of a heading stands in column 28, counted from 0: six for the address and its
  // colon, 17 for "Connections from ", three for the number, then a colon and a space.
  // Continuations at 28 line up with it, while those at 23 under location 0 begin five columns
  // further left.
  const std::string want =
      carryLine(l) +
      "\n" + hex4(c[0]) + ": Connections from   0: ;" + wrapped(hall, 23) +
      "\n      EAST to   1           ;" + wrapped(way, 23) +
      "\n      NORT to   0           ;" + wrapped(hall, 23) +
      "\n      " +
      "\n" + hex4(c[1] - 1) + ": Connections from   1: ;" + wrapped(way, 28) +
      "\n      WEST to   0           ;" + wrapped(hall, 28) +
      "\n      " +
      "\n" + hex4(c[2] - 1) + ": Connections from   2: ;pit" +
      "\n      ";
  RunResult r = runDorvane(only(f.write(), "N", {"-V"}));
  EXPECT_EQ(r.out, want);
  EXPECT_EQ(r.exitCode, 0);
}

// ---------------------------------------------------------------------
// Initial object positions and object words.

TEST(ListingObjects, EveryKindOfInitialPosition) {
  Fixture f(Machine::Spectrum);
  f.objects = {"o0", "o1", "o2", "o3", "o4", "o5"};
  // Covers both sides of the boundary between rooms and special values. 251 is still listed as a
  // room number although the map has no such location; 252 to 254 have meanings of their own, and
  // 255 is invalid.
  f.objectStarts = {0, 251, 252, 253, 254, 255};
  FixtureLayout l = f.build();
  const uint16_t t = l.objectStartTable;
  const std::string want =
      carryLine(l) + objectSection(f, l) +
      "\n" + hex4(t) + ": Object   0 is initially in room   0." +
      "\n" + hex4(t + 1) + ": Object   1 is initially in room 251." +
      "\n" + hex4(t + 2) + ": Object   2 is initially not created." +
      "\n" + hex4(t + 3) + ": Object   3 is initially worn." +
      "\n" + hex4(t + 4) + ": Object   4 is initially carried." +
      "\n" + hex4(t + 5) + ": Object   5 is initially Invalid location. " +
      "\n";
  RunResult r = runDorvane(only(f.write(), "O"));
  EXPECT_EQ(r.out, want);
  // The invalid position is only a warning: the listing runs to its end and the exit code stays 0.
  // The warning text has no newline after it.
  EXPECT_EQ(r.err, announcement(Machine::Spectrum) +
                   "Warning: Invalid location in object positions table");
  EXPECT_EQ(r.exitCode, 0);
}

// The connections leave indent 28 behind; the first object annotation
// still begins on a line of 44 spaces and ";".  Location texts follow
// only real locations.
TEST(ListingObjects, VerboseAnnotationsAfterTheConnections) {
  Fixture f(Machine::Spectrum);
  const std::string chest = "A heavy oak chest with iron bands.";  // 34
  f.objects = {chest, "o1", "o2", "o3", "o4"};
  f.objectStarts = {1, 252, 253, 254, 255};
  FixtureLayout l = f.build();
  const uint16_t t = l.objectStartTable;
  const std::vector<uint16_t>& c = l.connectionLists;
  // Serves both as the start of an annotation and as the continuation of a wrapped one, since both
  // begin with a newline, 44 spaces and a semicolon.
  const std::string note = "\n" + spaces(44) + ";";
  // For each object the annotation gives its own text first and then, if it starts in a real
  // location, that location's text. Object 0 therefore has three note lines: 32 characters of the
  // chest, the remaining 2, and the corridor. The others have one each.
  const std::string want =
      carryLine(l) + objectSection(f, l) +
      "\n" + hex4(c[0]) + ": Connections from   0: ;You are in a dark hall." +
      "\n      EAST to   1           ;You are in a long corridor." +
      "\n      \n" + hex4(c[1] - 1) +
      ": Connections from   1: ;You are in a long corridor." +
      "\n      WEST to   0           ;You are in a dark hall." +
      "\n      SOUT to   2           ;You are in a cold cellar." +
      "\n      \n" + hex4(c[2] - 1) +
      ": Connections from   2: ;You are in a cold cellar." +
      "\n      NORT to   1           ;You are in a long corridor." +
      "\n      " +
      "\n" + hex4(t) + ": Object   0 is initially in room   1." + note +
      chest.substr(0, 32) + note + chest.substr(32) + note +
      "You are in a long corridor." +
      "\n" + hex4(t + 1) + ": Object   1 is initially not created." + note + "o1" +
      "\n" + hex4(t + 2) + ": Object   2 is initially worn." + note + "o2" +
      "\n" + hex4(t + 3) + ": Object   3 is initially carried." + note + "o3" +
      "\n" + hex4(t + 4) + ": Object   4 is initially Invalid location. " + note +
      "o4" + "\n";
  RunResult r = runDorvane(only(f.write(), "ON", {"-V"}));
  EXPECT_EQ(r.out, want);
  EXPECT_EQ(r.exitCode, 0);
}

// Object words: only later databases list them, the Commodore 64 not.
TEST(ListingObjects, ObjectWordsPlainAndVerbose) {
  Fixture f(Machine::Cpc);
  const std::string cloak = "A thick woollen cloak, patched at the hem.";  // 42
  f.objects = {"lamp", "key", cloak};
  // 22 and 24 are in the default vocabulary as LAMP and CLOA. 99 has no entry, so the name of
  // object 1 stays empty.
  f.objectWords = {22, 99, 24};
  FixtureLayout l = f.build();
  const uint16_t s = l.objectStartTable, w = l.objectWordTable;
  // Used for the plain listing only. In the verbose one the annotations stand between these lines,
  // so that text is built separately.
  const std::string starts =
      "\n" + hex4(s) + ": Object   0 is initially in room   0." +
      "\n" + hex4(s + 1) + ": Object   1 is initially carried." +
      "\n" + hex4(s + 2) + ": Object   2 is initially in room   2." + "\n";
  const std::string plain =
      carryLine(l) + objectSection(f, l) + starts +
      "\n" + hex4(w) + ": Object   0 named LAMP" +
      "\n" + hex4(w + 1) + ": Object   1 named " +
      "\n" + hex4(w + 2) + ": Object   2 named CLOA" + "\n";
  RunResult r = runDorvane(only(f.write(), "O"));
  EXPECT_EQ(r.out, plain);
  EXPECT_EQ(r.exitCode, 0);

  const std::string note = "\n" + spaces(44) + ";";
  // A word line puts four spaces between the word and its semicolon instead of padding to a
  // column. After a four-letter word the semicolon stands in column 31, which is where the cloak's
  // continuation begins; with the empty name of object 1 it moves four columns to the left. The
  // cloak's 42 characters split into 40 and 2.
  const std::string verbose =
      carryLine(l) + objectSection(f, l) +
      "\n" + hex4(s) + ": Object   0 is initially in room   0." + note + "lamp" +
      note + "You are in a dark hall." +
      "\n" + hex4(s + 1) + ": Object   1 is initially carried." + note + "key" +
      "\n" + hex4(s + 2) + ": Object   2 is initially in room   2." + note +
      cloak.substr(0, 40) + note + cloak.substr(40) + note +
      "You are in a cold cellar." + "\n" +
      "\n" + hex4(w) + ": Object   0 named LAMP    ;lamp" +
      "\n" + hex4(w + 1) + ": Object   1 named     ;key" +
      "\n" + hex4(w + 2) + ": Object   2 named CLOA    ;" + cloak.substr(0, 40) +
      "\n" + spaces(31) + ";" + cloak.substr(40) + "\n";
  r = runDorvane(only(f.write(), "O", {"-V"}));
  EXPECT_EQ(r.out, verbose);
  EXPECT_EQ(r.exitCode, 0);
}

struct NoObjectsCase {
  const char* name;
  Machine machine;
  // Passed to the fixture as the kind of database to build. A later Spectrum database also needs
  // "-L" in `extra`, so the two must be changed together.
  bool later;
  std::vector<std::string> extra;
  bool words;  // whether the object word section is listed
};

void PrintTo(const NoObjectsCase& c, std::ostream* os) { *os << c.name; }

class ListingNoObjects : public testing::TestWithParam<NoObjectsCase> {};

INSTANTIATE_TEST_SUITE_P(
    Listing, ListingNoObjects,
    testing::Values(NoObjectsCase{.name = "EarlySpectrum", .machine = Machine::Spectrum,
                                  .later = false, .extra = {}, .words = false},
                    NoObjectsCase{.name = "LaterSpectrum", .machine = Machine::Spectrum,
                                  .later = true, .extra = {"-L"}, .words = true},
                    NoObjectsCase{.name = "Cpc", .machine = Machine::Cpc,
                                  .later = true, .extra = {}, .words = true},
                    NoObjectsCase{.name = "C64", .machine = Machine::C64,
                                  .later = true, .extra = {}, .words = false}),
    [](const auto& info) { return info.param.name; });

// A count of 0 leaves each object table a single newline.
TEST_P(ListingNoObjects, ZeroObjectsListAsSingleNewlines) {
  const NoObjectsCase& c = GetParam();
  Fixture f(c.machine, c.later);
  f.objects = {};
  f.objectStarts = {};
  f.objectWords = {};
  FixtureLayout l = f.build();
  // The object text section still prints the heading of object 0, with the address after the
  // table's first word. The next newline is the empty position table, and one more follows where
  // object words are listed.
  const std::string want = carryLine(l) + "\nThere are 0 Objects.\n\n" +
                           hex4(l.objectTextTable + 2) + ": Object 0:\n      " +
                           "\n" + (c.words ? "\n" : "");
  RunResult r = runDorvane(only(f.write(), "O", c.extra));
  EXPECT_EQ(r.out, want);
  EXPECT_EQ(r.exitCode, 0);
}

// ---------------------------------------------------------------------
// The graphics dump.

TEST(ListingGraphics, FourteenLinesOfTwelveValuesRowByRow) {
  // The 168 bytes are 21 characters of 8 rows, stored one character after another, but the dump
  // takes row 0 of all characters first. Row r of character c is byte c * 8 + r and so holds c * 8
  // + r + 1: character 12, row 0 gives 97, or 0x61, and character 20, row 7 gives 168, or 0xa8.
  Fixture f(Machine::Spectrum);  // byte i of the graphics holds i + 1
  // Neither value reads the same with its bits reversed, so these two also pin that each byte is
  // printed as stored.
  f.udg[0] = 0x05;   // character 0, row 0
  f.udg[8] = 0xab;   // character 1, row 0
  FixtureLayout l = f.build();
  RunResult r = runDorvane(only(f.write(), "U"));
  EXPECT_EQ(r.exitCode, 0);
  const std::string head = carryLine(l) +
                           "#define udg_width 168\n#define udg_height 8\n\n"
                           "static char udg_bits[] = {\n";
  // The lines are cut starting at the end of this text, so the test stops here if it differs.
  ASSERT_EQ(r.out.substr(0, head.size()), head);

  std::vector<std::string> lines;
  for (size_t at = head.size(); at < r.out.size();) {
    size_t end = r.out.find('\n', at);
    // Must stop the test: without a newline `end + 1` would wrap to 0 and the loop would start
    // over without end.
    ASSERT_NE(end, std::string::npos) << "the dump ends with a newline";
    lines.push_back(r.out.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 14u);
  // Row 0 of characters 0 to 11, then row 0 of 12 to 20 and row 1 of 0 to 2.
  EXPECT_EQ(lines[0], " 0x05, 0xab, 0x11, 0x19, 0x21, 0x29, 0x31, 0x39, "
                      "0x41, 0x49, 0x51, 0x59,");
  EXPECT_EQ(lines[1], " 0x61, 0x69, 0x71, 0x79, 0x81, 0x89, 0x91, 0x99, "
                      "0xa1, 0x02, 0x0a, 0x12,");
  // Row 7 of characters 9 to 20, with no comma before the brace.
  EXPECT_EQ(lines[13], " 0x50, 0x58, 0x60, 0x68, 0x70, 0x78, 0x80, 0x88, "
                       "0x90, 0x98, 0xa0, 0xa8};");
  // Each value takes six characters, as in " 0x05,", so a full line has 72. The last line is left
  // out because it ends with the brace and semicolon.
  for (size_t i = 0; i < 13; ++i) {
    EXPECT_EQ(lines[i].size(), 12 * 6u) << "line " << i;
    EXPECT_EQ(lines[i].back(), ',') << "line " << i;
  }
}

// The graphics come from wherever UDG points, not from a fixed place.
TEST(ListingGraphics, ReadsTheAddressInTheUdgVariable) {
  Fixture f(Machine::Spectrum, true);
  f.udgAddress = 0xC000;
  f.udg.assign(168, 0);
  // Byte 167 is row 7 of character 20, which comes last both in memory and in the dump. The value
  // before it is row 7 of character 19, byte 159, and is zero.
  f.udg[167] = 0x7e;
  FixtureLayout l = f.build();
  RunResult r = runDorvane(only(f.write(), "U", {"-L"}));
  EXPECT_EQ(r.exitCode, 0);
  const std::string tail = ", 0x00, 0x7e};\n";
  // Keeps the unsigned subtraction below from wrapping when the output is shorter than the
  // expected tail.
  ASSERT_GE(r.out.size(), tail.size());
  EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
}

}  // namespace
