// SPDX-License-Identifier: GPL-3.0-or-later
// The response and process tables: entry lines, condition and action names
// with their parameters for each kind of database, and the verbose
// annotations with their column geometry.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "listing/listing.h"
#include "quill/condact.h"
#include "quill/layout.h"
#include "support/child_process.h"
#include "support/expected_text.h"
#include "support/fixture.h"
#include "support/fixture_kinds.h"
#include "support/in_process.h"

using namespace dorvane::support;

namespace {

// The start of a condition or action line: address, colon, 15 spaces.
std::string itemLine(unsigned address) { return hex4(address) + ":" + spaces(15); }

// Every section but the two tables left out.
const std::vector<std::string> kTablesOnly = {"-SO", "-SL", "-SM", "-SN",
                                              "-SV", "-SS", "-SU"};

std::vector<std::string> tablesOnly(const std::string& path,
                                    std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {path};
  args.insert(args.end(), kTablesOnly.begin(), kTablesOnly.end());
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// What a tables-only listing begins with, up to the response entries.
std::string listingStart(const FixtureLayout& l, unsigned carry = 4) {
  return hex4(l.header) + ": Player can carry " + std::to_string(carry) +
         " objects.\n\n" + hex4(l.responseTable) + ": Response [Event] table\n";
}

std::string processHeading(const FixtureLayout& l) {
  return hex4(l.processTable) + ": Process [Status] table\n";
}

const std::string kSpectrumFound = announcement(Machine::Spectrum);

// Short texts that name themselves, lower case so that the Commodore 64
// shows them unchanged.
void nameTexts(Fixture& f, size_t count) {
  f.objects.clear();
  f.locations.clear();
  f.messages.clear();
  f.objectStarts.clear();
  f.objectWords.clear();
  f.connections.clear();
  for (size_t i = 0; i < count; ++i) {
    f.objects.push_back("o" + std::to_string(i));
    f.locations.push_back("l" + std::to_string(i));
    f.messages.push_back("m" + std::to_string(i));
    f.objectStarts.push_back(0);
    if (f.later())
      f.objectWords.push_back(22);
  }
}

// ---------------------------------------------------------------------
// Names, parameter counts and annotation kinds of every opcode.

enum Note { None, Location, Message, Object, ObjectPair, ObjectLocation };

// The actions by name, as each kind of database numbers them (-1: the
// kind has no such action).
struct ActionRow {
  const char* name;
  int early, c64, later;
  int params;
  Note note;
};

const ActionRow kActions[] = {
    {"INVEN", 0, 0, 0, 0, None},          {"DESC", 1, 1, 1, 0, None},
    {"QUIT", 2, 2, 2, 0, None},           {"END", 3, 3, 3, 0, None},
    {"DONE", 4, 4, 4, 0, None},           {"OK", 5, 5, 5, 0, None},
    {"ANYKEY", 6, 6, 6, 0, None},         {"SAVE", 7, 7, 7, 0, None},
    {"LOAD", 8, 8, 8, 0, None},           {"TURNS", 9, 9, 9, 0, None},
    {"SCORE", 10, 10, 10, 0, None},       {"CLS", -1, 11, 11, 0, None},
    {"DROPALL", -1, 12, 12, 0, None},     {"AUTOG", -1, -1, 13, 0, None},
    {"AUTOD", -1, -1, 14, 0, None},       {"AUTOW", -1, -1, 15, 0, None},
    {"AUTOR", -1, -1, 16, 0, None},       {"PAUSE", 11, 13, 17, 1, None},
    {"PAPER", -1, 14, 18, 1, None},       {"INK", -1, 15, 19, 1, None},
    {"BORDER", -1, 16, 20, 1, None},      {"GOTO", 12, 17, 21, 1, Location},
    {"MESSAGE", 13, 18, 22, 1, Message},  {"REMOVE", 14, 19, 23, 1, Object},
    {"GET", 15, 20, 24, 1, Object},       {"DROP", 16, 21, 25, 1, Object},
    {"WEAR", 17, 22, 26, 1, Object},      {"DESTROY", 18, 23, 27, 1, Object},
    {"CREATE", 19, 24, 28, 1, Object},    {"SWAP", 20, 25, 29, 2, ObjectPair},
    {"PLACE", -1, 26, 30, 2, ObjectLocation},
    {"SET", 21, 27, 31, 1, None},         {"CLEAR", 22, 28, 32, 1, None},
    {"PLUS", 23, 29, 33, 2, None},        {"MINUS", 24, 30, 34, 2, None},
    {"LET", 25, 31, 35, 2, None},         {"BEEP", 26, 32, 36, 2, None},
};

int opcodeIn(const ActionRow& row, Kind kind) {
  return kind == Kind::Early ? row.early : kind == Kind::C64 ? row.c64 : row.later;
}

// The first opcode that the kind's name string does not name.
int firstUnnamed(Kind kind) {
  return kind == Kind::Early ? 27 : kind == Kind::C64 ? 33 : 37;
}

// What an opcode lists as, given its two parameter bytes 1 and 2 and texts
// named as nameTexts() names them.
struct Expected {
  std::string name;  // as the layout's table has it; the listing pads it
  int params;
  Note note;
};

std::string paramsText(int count) {
  return count == 0 ? "" : count == 1 ? "   1 " : "   1    2 ";
}

std::string annotation(Note note) {
  const std::string pairGap = "\n\n" + spaces(32) + spaces(12) + ";";
  switch (note) {
    case Location: return spaces(12) + ";l1";
    case Message: return spaces(12) + ";m1";
    case Object: return spaces(12) + ";o1";
    case ObjectPair: return spaces(7) + ";o2" + pairGap + "o1";
    case ObjectLocation: return spaces(7) + ";o1" + pairGap + "l2";
    case None: break;
  }
  return "";
}

// A name fills its 7-character field; the empty name past the end stays empty.
std::string padded(const std::string& name) {
  return name.empty() ? name : name + spaces(7 - name.size());
}

std::vector<Expected> expectedActions(Kind kind) {
  std::vector<Expected> table(39, Expected{"", 2, None});
  for (const ActionRow& row : kActions) {
    int op = opcodeIn(row, kind);
    if (op < 0)
      continue;
    table[op] = {row.name, row.params, row.note};
  }
  if (kind == Kind::Cpc)
    table[19].params = 2;  // a CPC's INK
  return table;
}

class ListingKinds : public testing::TestWithParam<FixtureKind> {};

INSTANTIATE_TEST_SUITE_P(Listing, ListingKinds, testing::ValuesIn(fixtureKinds()),
                         [](const auto& info) { return info.param.name; });

// The response table as the listing writes it, with or without -V.
std::string listedResponses(Fixture& f, bool verbose) {
  InProcess run(f);
  ListingOptions options;
  options.verbose = verbose;
  Listing l(run.game, run.stream, RenderMode::Plain, options, stderr);
  listCondActTable(l, run.game.header.responseTable);
  return run.take();
}

// The listing from the condition or action line at `address` on, after
// the line's address and spaces; empty when there is no such line.
std::string listedFrom(const std::string& listing, unsigned address) {
  const std::string line = "\n" + itemLine(address);
  const size_t at = listing.find(line);
  return at == std::string::npos ? "" : listing.substr(at + line.size());
}

// One response entry per action opcode, each list holding the opcode and
// the bytes 1, 2, 3, so that the address of the next line shows how many
// were parameters: 1, 2 and 3 list as DESC, QUIT and END, which take none.
TEST_P(ListingKinds, ActionNamesParametersAndAnnotations) {
  const FixtureKind& k = GetParam();
  Fixture f(k.machine, k.later);
  nameTexts(f, 4);
  std::vector<int> opcodes;
  for (int op = 0; op <= 41; ++op)
    opcodes.push_back(op);
  opcodes.insert(opcodes.end(), {200, 255});
  f.responses.clear();
  for (int op : opcodes)
    f.responses.push_back({1, 1, {}, {static_cast<uint8_t>(op), 1, 2, 3}});
  FixtureLayout l = f.build();
  const std::vector<Expected> expected = expectedActions(k.kind);
  const Layout layout = layoutOf(f);

  for (bool verbose : {false, true}) {
    const std::string listing = listedResponses(f, verbose);
    for (size_t i = 0; i < opcodes.size(); ++i) {
      const int op = opcodes[i];
      SCOPED_TRACE("opcode " + std::to_string(op) + (verbose ? " -V" : ""));
      const unsigned start = l.responseLists[i] + 1u;
      const ActionInfo& info = actionInfo(layout, k.machine, static_cast<uint8_t>(op));
      const std::string rest = listedFrom(listing, start);
      if (op == kEndOfList) {
        // The end byte ends the actions before it is ever listed.
        EXPECT_EQ(rest, "");
        EXPECT_EQ(info.params, 0);
        continue;
      }
      if (op > 38) {
        // Beyond the tables: no parameters and no annotation.
        const std::string next = "\n" + itemLine(start + 1);
        EXPECT_EQ(rest.substr(0, next.size()), next);
        EXPECT_STREQ(info.name, "");
        EXPECT_EQ(info.params, 0);
        continue;
      }
      const Expected& e = expected[op];
      const std::string next = "\n" + itemLine(start + 1 + e.params);
      // The layout's table, which the game reads too, is what the listing
      // prints.
      EXPECT_EQ(info.params, e.params);
      if (!e.name.empty() || op == firstUnnamed(k.kind)) {
        const std::string want = padded(e.name) + paramsText(e.params) +
                                 (verbose ? annotation(e.note) : "") + next;
        EXPECT_EQ(rest.substr(0, want.size()), want);
        EXPECT_EQ(info.name, e.name);
      } else {
        // What stands in the name's place is open, as long as it is the
        // layout's; the parameters are not.
        const size_t end = rest.find(next);
        ASSERT_NE(end, std::string::npos);
        const std::string text = rest.substr(0, end);
        ASSERT_GE(text.size(), 10u);
        EXPECT_EQ(text.substr(text.size() - 10), paramsText(2));
        EXPECT_EQ(text, padded(info.name) + paramsText(2));
      }
    }
  }
}

// The opcode table of conditions is the same in every database.  Each
// list holds the opcode and 1, 2, 13, 0, 0: after one parameter ATGT 13
// and AT 0 follow, after two EQ 0 0, so the next line is a condition
// either way and its address shows how many were parameters.
TEST_P(ListingKinds, ConditionNamesParametersAndAnnotations) {
  const FixtureKind& k = GetParam();
  struct Row {
    int op;
    const char* name;  // nullptr: open
    int params;
    Note note;
  };
  const std::vector<Row> rows = {
      {0, "AT", 1, Location},      {1, "NOTAT", 1, Location},
      {2, "ATGT", 1, Location},    {3, "ATLT", 1, Location},
      {4, "PRESENT", 1, Object},   {5, "ABSENT", 1, Object},
      {6, "WORN", 1, Object},      {7, "NOTWORN", 1, Object},
      {8, "CARRIED", 1, Object},   {9, "NOTCARR", 1, Object},
      {10, "CHANCE", 1, None},     {11, "ZERO", 1, None},
      {12, "NOTZERO", 1, None},    {13, "EQ", 2, None},
      {14, "GT", 2, None},         {15, "LT", 2, None},
      {16, "", 2, None},  // the first past the names: the string's end
      {17, nullptr, 2, None},      {100, nullptr, 2, None},
      {255, nullptr, 2, None},
  };
  Fixture f(k.machine, k.later);
  nameTexts(f, 14);  // ATGT 13 names location 13
  f.responses.clear();
  for (const Row& row : rows)
    f.responses.push_back({1, 1, {static_cast<uint8_t>(row.op), 1, 2, 13, 0, 0}, {}});
  FixtureLayout l = f.build();

  for (bool verbose : {false, true}) {
    const std::string listing = listedResponses(f, verbose);
    for (size_t i = 0; i < rows.size(); ++i) {
      const Row& row = rows[i];
      SCOPED_TRACE("condition " + std::to_string(row.op) + (verbose ? " -V" : ""));
      const unsigned start = l.responseLists[i];
      const ConditionInfo& info = conditionInfo(static_cast<uint8_t>(row.op));
      EXPECT_EQ(info.params, row.params);
      const std::string rest = listedFrom(listing, start);
      if (row.op == kEndOfList) {
        // The end byte ends the conditions before it is ever listed.
        EXPECT_EQ(rest, "");
        continue;
      }
      const std::string next = "\n" + itemLine(start + 1 + row.params);
      if (row.name) {
        const std::string want = padded(row.name) + paramsText(row.params) +
                                 (verbose ? annotation(row.note) : "") + next;
        EXPECT_EQ(rest.substr(0, want.size()), want);
        EXPECT_EQ(info.name, std::string(row.name));
      } else {
        // Open, as long as it is the layout's.
        const size_t end = rest.find(next);
        ASSERT_NE(end, std::string::npos);
        const std::string text = rest.substr(0, end);
        ASSERT_GE(text.size(), 10u);
        EXPECT_EQ(text.substr(text.size() - 10), paramsText(2));
        EXPECT_EQ(text, padded(info.name) + paramsText(2));
      }
    }
  }
}

// A 255 among the parameters is a parameter, not the end of the list.
TEST_P(ListingKinds, ParameterBytesOf255DoNotEndTheList) {
  const FixtureKind& k = GetParam();
  Fixture f(k.machine, k.later);
  const uint8_t let = k.kind == Kind::Early ? 25 : k.kind == Kind::C64 ? 31 : 35;
  f.responses = {{25, 255, {0, 255, 13, 255, 255}, {let, 255, 255, 1}}};
  f.processes = {};
  FixtureLayout l = f.build();
  const uint16_t p = l.responseLists[0];
  const std::string want =
      listingStart(l) + hex4(l.responseTable) + ": LOOK   Conditions:\n" +
      itemLine(p) + "AT      255 \n" + itemLine(p + 2) + "EQ      255  255 \n" +
      spaces(17) + "Actions:\n" + itemLine(p + 6) + "LET     255  255 \n" +
      itemLine(p + 9) + "DESC   \n" + "\n" + processHeading(l) + "\n";
  RunResult r = runDorvane(tablesOnly(f.write(), k.listingOptions));
  EXPECT_EQ(r.out, want);
  EXPECT_EQ(r.exitCode, 0);
}

// ---------------------------------------------------------------------
// Entry lines and the shape of a table.

TEST(ListingTables, EntryLinesEmptyListsAndEmptyTables) {
  Fixture f(Machine::Spectrum);
  f.responses = {
      {25, 255, {}, {1}},         // no conditions
      {20, 22, {4, 0}, {}},       // no actions
      {99, 98, {}, {}},           // words no entry carries
      {1, 24, {}, {}},            // NORT is the first of word 1; N is not
  };
  f.processes = {};
  FixtureLayout l = f.build();
  const uint16_t r = l.responseTable;
  const std::string want =
      listingStart(l) +
      hex4(r) + ": LOOK   Conditions:\n" +
      spaces(17) + "Actions:\n" +
      itemLine(l.responseLists[0] + 1) + "DESC   \n" +
      hex4(r + 4) + ": GET  LAMP  Conditions:\n" +
      itemLine(l.responseLists[1]) + "PRESENT   0 \n" +
      spaces(17) + "Actions:\n" +
      hex4(r + 8) + ":    Conditions:\n" +
      spaces(17) + "Actions:\n" +
      hex4(r + 12) + ": NORT CLOA  Conditions:\n" +
      spaces(17) + "Actions:\n" +
      "\n" + processHeading(l) + "\n";
  RunResult r1 = runDorvane(tablesOnly(f.write()));
  EXPECT_EQ(r1.out, want);
  EXPECT_EQ(r1.err, kSpectrumFound);
  EXPECT_EQ(r1.exitCode, 0);
}

// ---------------------------------------------------------------------
// Verbose annotations as they lie in the listing.

TEST(ListingAnnotations, SemicolonsInColumn44AndWrappedTexts) {
  Fixture f(Machine::Spectrum);
  nameTexts(f, 8);
  // Object 3 is longer than the Spectrum's 32 columns.
  f.objects[3] = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
  // AT 1, CARRIED 3; SWAP 5 7, GOTO 2, MESSAGE 6, GET 3, PAUSE 9.
  f.responses = {{25, 255, {0, 1, 8, 3}, {20, 5, 7, 12, 2, 13, 6, 15, 3, 11, 9}}};
  f.processes = {};
  FixtureLayout l = f.build();
  const uint16_t p = l.responseLists[0];
  const std::string wrap = "\n" + spaces(44) + ";";
  const std::string want =
      listingStart(l) + hex4(l.responseTable) + ": LOOK   Conditions:\n" +
      itemLine(p) + "AT        1 " + spaces(12) + ";l1\n" +
      itemLine(p + 2) + "CARRIED   3 " + spaces(12) +
      ";abcdefghijklmnopqrstuvwxyz012345" + wrap + "6789ABCD\n" +
      spaces(17) + "Actions:\n" +
      itemLine(p + 5) + "SWAP      5    7 " + spaces(7) + ";o7\n\n" + spaces(32) +
      spaces(12) + ";o5\n" +
      itemLine(p + 8) + "GOTO      2 " + spaces(12) + ";l2\n" +
      itemLine(p + 10) + "MESSAGE   6 " + spaces(12) + ";m6\n" +
      itemLine(p + 12) + "GET       3 " + spaces(12) +
      ";abcdefghijklmnopqrstuvwxyz012345" + wrap + "6789ABCD\n" +
      itemLine(p + 14) + "PAUSE     9 \n" +
      "\n" + processHeading(l) + "\n";
  RunResult r = runDorvane(tablesOnly(f.write(), {"-V"}));
  EXPECT_EQ(r.out, want);
  EXPECT_EQ(r.exitCode, 0);

  // The semicolons stand in column 44 on every annotated line.
  size_t at = 0;
  int annotated = 0;
  while (at < r.out.size()) {
    size_t end = r.out.find('\n', at);
    std::string line = r.out.substr(at, end - at);
    if (line.find(';') != std::string::npos) {
      EXPECT_EQ(line.find(';'), 44u) << line;
      ++annotated;
    }
    at = end + 1;
  }
  EXPECT_EQ(annotated, 9);
}

// PLACE 5 7: object 5 first, then location 7.  On the CPC a text wraps
// after 40 of its own characters.
TEST(ListingAnnotations, PlaceShowsTheObjectThenTheLocation) {
  Fixture f(Machine::Cpc);
  nameTexts(f, 8);
  f.locations[7] = std::string(40, 'x') + "yz";
  f.responses = {{25, 255, {}, {30, 5, 7}}};
  f.processes = {};
  FixtureLayout l = f.build();
  const uint16_t p = l.responseLists[0];
  const std::string want =
      listingStart(l) + hex4(l.responseTable) + ": LOOK   Conditions:\n" +
      spaces(17) + "Actions:\n" +
      itemLine(p + 1) + "PLACE     5    7 " + spaces(7) + ";o5\n\n" + spaces(44) +
      ";" + std::string(40, 'x') + "\n" + spaces(44) + ";yz\n" +
      "\n" + processHeading(l) + "\n";
  RunResult r = runDorvane(tablesOnly(f.write(), {"-V"}));
  EXPECT_EQ(r.out, want);
  EXPECT_EQ(r.err, announcement(Machine::Cpc));
  EXPECT_EQ(r.exitCode, 0);
}

// In ZXML the annotation texts are markup and never wrap.
TEST(ListingAnnotations, ZxmlAnnotationsAreMarkupAndDoNotWrap) {
  Fixture f(Machine::Spectrum);
  nameTexts(f, 2);
  f.objects[1] = std::string(36, 'a') + "\x10\x06<&>";
  f.responses = {{25, 255, {4, 1}, {}}};
  f.processes = {};
  FixtureLayout l = f.build();
  const uint16_t p = l.responseLists[0];
  const std::string want =
      listingStart(l) + hex4(l.responseTable) + ": LOOK   Conditions:\n" +
      itemLine(p) + "PRESENT   1 " + spaces(12) + ";" + std::string(36, 'a') +
      "<INK=6>&lt;&amp;&gt;\n" + spaces(17) + "Actions:\n" +
      "\n" + processHeading(l) + "\n";
  RunResult r = runDorvane(tablesOnly(f.write(), {"-V", "-TZ"}));
  EXPECT_EQ(r.out, want);
  EXPECT_EQ(r.exitCode, 0);
}

// Without -V nothing is annotated and the indent stays as it was, so a
// later wrapped text keeps its plain six-space prefix.
TEST(ListingAnnotations, WithoutVerboseIndentIsUntouched) {
  Fixture f(Machine::Spectrum);
  nameTexts(f, 2);
  f.responses = {{25, 255, {0, 1, 4, 1}, {15, 1}}};
  f.processes = {};
  f.build();
  InProcess run(f);
  ListingOptions options;
  Listing l(run.game, run.stream, RenderMode::Plain, options, stderr);
  l.sink.indent = 23;
  listCondActTable(l, f.layout().responseTable);
  EXPECT_EQ(l.sink.indent, 23);
  EXPECT_EQ(run.take().find(';'), std::string::npos);

  options.verbose = true;
  listCondActTable(l, f.layout().responseTable);
  EXPECT_EQ(l.sink.indent, 44);
}

}  // namespace
