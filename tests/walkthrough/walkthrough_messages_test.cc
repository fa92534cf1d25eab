// SPDX-License-Identifier: GPL-3.0-or-later
// The walk-through's system messages: by the pointer table of a later
// database, from column 0; counted off byte by byte in an early one, from
// where the line stands.  A broken line continues at the margin.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/expected_text.h"
#include "support/fixture.h"
#include "support/in_process.h"
#include "text/output_stream.h"
#include "walkthrough/walkthrough.h"

using namespace dorvane::support;

namespace {

using namespace std::string_literals;

// A fixture's game walked through in memory, with no commands.
struct InWalk {
  explicit InWalk(Fixture& fixture)
      : game(loadFixture(fixture)), walk(game, stream, stdin) {}

  Game game;
  OutputStream stream;
  WalkThrough walk;
  size_t taken = 0;
};

std::string systemMessage(InWalk& run, uint8_t n) {
  printSystemMessage(run.walk, n);
  const std::string& all = run.stream.text();
  std::string recent = all.substr(run.taken);
  run.taken = all.size();
  return recent;
}

TEST(PrintSystemMessage, LaterDatabasesUseThePointerTable) {
  for (Machine machine : {Machine::Spectrum, Machine::Cpc, Machine::C64}) {
    SCOPED_TRACE(static_cast<int>(machine));
    Fixture f(machine, true);
    f.systemMessages[6] = "it is not understood";
    const FixtureLayout l = f.build();
    f.pokeWord(static_cast<uint16_t>(l.systemMessageTable + 4),
               l.systemMessageTexts[6]);
    InWalk run(f);
    // Like every text by number, from column 0: no break in the 20
    // characters.
    run.walk.sink.setColumn(25);
    EXPECT_EQ(systemMessage(run, 2), "it is not understood");
    EXPECT_EQ(systemMessage(run, 28), ">");
  }
}

// An early database has no table: the texts are counted off byte by byte,
// so a parameter byte 224 passes for an end and every later number is one
// text off.
TEST(PrintSystemMessage, EarlyDatabaseWalksRawBytes) {
  Fixture f(Machine::Spectrum);
  f.systemMessages[0] = "a\x17\x1f\x00" "b"s;
  f.systemMessages[1] = "Second";
  f.systemMessages[3] = "";
  f.systemMessages[4] = "\x10\x06" "Ink";
  InWalk run(f);
  const struct {
    uint8_t n;
    std::string expected;
  } cases[] = {
      {0, "a" + spaces(30) + "b\n"},
      {1, "b"},  // from the byte after the parameter 224
      {2, "Second"},
      {3, "What now?"},
      {4, ""},
      {5, "Ink"},
      {6, "Tell me what to do."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    run.walk.sink.setColumn(0);
    EXPECT_EQ(systemMessage(run, c.n), c.expected);
  }
}

TEST(PrintSystemMessage, EarlyDatabaseKeepsTheColumn) {
  Fixture f(Machine::Spectrum);
  InWalk run(f);
  run.walk.sink.setColumn(20);
  EXPECT_EQ(systemMessage(run, 0), "It is too da\nrk to see.");
  EXPECT_EQ(run.walk.sink.column(), 10);
}

}  // namespace
