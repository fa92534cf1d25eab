// SPDX-License-Identifier: GPL-3.0-or-later
// The state block a snapshot caught, judged against the database: every
// kind of block on every machine, the early layout and a tape that keep
// none, and the real games' snapshots, which are all still at their start.
#include "quill/running_state.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "formats/formats.h"
#include "formats/input_file.h"
#include "quill/open_game.h"
#include "support/fixture.h"
#include "support/fixture_kinds.h"
#include "support/in_process.h"
#include "support/real_games.h"

using namespace dorvane::support;

namespace {

const char* nameOf(StateVerdict verdict) {
  switch (verdict) {
    case StateVerdict::None: return "none";
    case StateVerdict::Unwritten: return "unwritten";
    case StateVerdict::ObjectOutOfRange: return "object out of range";
    case StateVerdict::LocationOutOfRange: return "location out of range";
    case StateVerdict::CarriedMiscounted: return "carried miscounted";
    case StateVerdict::AtStart: return "at start";
    case StateVerdict::InPlay: return "in play";
  }
  return "?";
}

// Built afresh, so that a block set since the last build is laid.
StateReading readingOf(Fixture& f) {
  f.build();
  return readRunningState(loadFixture(f));
}

// The default game has 3 locations and objects starting at 0, 254 and 2.
struct BlockCase {
  const char* name;
  std::vector<uint8_t> block;
  StateVerdict verdict;
};

void PrintTo(const BlockCase& c, std::ostream* os) {
  *os << c.name;
}

const BlockCase kBlocks[] = {
    {"InPlay", defaultGameInPlay(), StateVerdict::InPlay},
    // Only walked about: every object where it starts, but a command taken.
    {"MovedOnly",
     stateBlockOf({{1, 1}, {31, 3}, {33, 3}, {34, 255}, {35, 1}}, {0, 254, 2}),
     StateVerdict::InPlay},
    {"FirstPrompt", stateBlockOf({{1, 1}}, {0, 254, 2}), StateVerdict::AtStart},
    // The process table may set flags and move the player before it.
    {"FirstPromptElsewhere", stateBlockOf({{1, 1}, {7, 9}, {35, 1}}, {0, 254, 2}),
     StateVerdict::AtStart},
    // As the Commodore 64 counts one before its first prompt.
    {"FirstPromptCounted", stateBlockOf({{1, 1}, {31, 1}, {35, 1}}, {0, 254, 2}),
     StateVerdict::AtStart},
    {"AllZeros", std::vector<uint8_t>(40, 0), StateVerdict::Unwritten},
    {"ObjectPastTheLocations", stateBlockOf({{1, 1}, {31, 5}, {33, 1}}, {3, 254, 2}),
     StateVerdict::ObjectOutOfRange},
    {"ObjectAt251", stateBlockOf({{1, 1}, {31, 5}, {33, 1}}, {0, 254, 251}),
     StateVerdict::ObjectOutOfRange},
    {"ObjectAt255", stateBlockOf({{1, 1}, {31, 5}, {33, 1}}, {255, 254, 2}),
     StateVerdict::ObjectOutOfRange},
    {"LocationPastTheLast",
     stateBlockOf({{1, 1}, {31, 5}, {33, 1}, {35, 3}}, {0, 254, 2}),
     StateVerdict::LocationOutOfRange},
    {"CarriedCountTooHigh", stateBlockOf({{1, 2}, {31, 5}, {33, 1}}, {0, 254, 2}),
     StateVerdict::CarriedMiscounted},
    // A worn object is not carried.
    {"WornCountedAsCarried", stateBlockOf({{1, 2}, {31, 5}, {33, 1}}, {0, 254, 253}),
     StateVerdict::CarriedMiscounted},
    {"CarriedCountZero", stateBlockOf({{31, 5}, {33, 1}}, {0, 254, 2}),
     StateVerdict::CarriedMiscounted},
};

// Every machine's kind of database that keeps a state: all but the early.
std::vector<FixtureKind> keepingKinds() {
  std::vector<FixtureKind> kinds = fixtureKinds();
  kinds.erase(kinds.begin());
  return kinds;
}

class RunningStateBlocks
    : public testing::TestWithParam<std::tuple<FixtureKind, BlockCase>> {};

INSTANTIATE_TEST_SUITE_P(RunningState, RunningStateBlocks,
                         testing::Combine(testing::ValuesIn(keepingKinds()),
                                          testing::ValuesIn(kBlocks)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

TEST_P(RunningStateBlocks, AreJudgedAgainstTheDatabase) {
  const auto& [kind, c] = GetParam();
  Fixture f(kind.machine, kind.later);
  f.stateBlock = c.block;
  const StateReading reading = readingOf(f);
  EXPECT_STREQ(nameOf(reading.verdict), nameOf(c.verdict));
  EXPECT_EQ(reading.consistent(),
            c.verdict == StateVerdict::AtStart || c.verdict == StateVerdict::InPlay);
  // The block is read as it lies, whatever the verdict.
  ASSERT_EQ(reading.state.objects.size(), 3u);
  EXPECT_EQ(std::vector<uint8_t>(reading.state.flags.begin(), reading.state.flags.end()),
            std::vector<uint8_t>(c.block.begin(), c.block.begin() + 37));
  EXPECT_EQ(reading.state.objects,
            std::vector<uint8_t>(c.block.begin() + 37, c.block.end()));
}

TEST(RunningState, ReadsTheLocationTheTurnsAndOnlyTheDatabasesObjects) {
  Fixture f(Machine::Cpc);
  f.stateBlock = defaultGameInPlay();
  f.stateBlock[32] = 1;       // 256 more turns
  f.stateBlock.push_back(9);  // no object of the game
  const StateReading reading = readingOf(f);
  EXPECT_EQ(reading.verdict, StateVerdict::InPlay);
  EXPECT_EQ(reading.state.location(), 2);
  EXPECT_EQ(reading.state.turns(), 313u);
  EXPECT_EQ(reading.state.objects, (std::vector<uint8_t>{254, 253, 2}));
}

// A game without objects is judged by its flags alone.
TEST(RunningState, AGameWithoutObjects) {
  Fixture f(Machine::C64);
  f.objects.clear();
  f.objectStarts.clear();
  f.objectWords.clear();
  f.stateBlock = stateBlockOf({{31, 4}, {33, 1}, {34, 255}, {35, 1}}, {});
  EXPECT_EQ(readingOf(f).verdict, StateVerdict::InPlay);
  f.stateBlock = stateBlockOf({{35, 1}}, {});
  EXPECT_EQ(readingOf(f).verdict, StateVerdict::AtStart);
}

// Nothing was measured for the early layout: a block that would be in
// play there is none.
TEST(RunningState, TheEarlyLayoutKeepsNone) {
  Fixture f(Machine::Spectrum, false);
  f.stateBlock = defaultGameInPlay();
  const StateReading reading = readingOf(f);
  EXPECT_EQ(reading.verdict, StateVerdict::None);
  EXPECT_TRUE(reading.state.objects.empty());
}

// The Spectrum fixture's idle loop, JR to itself, lies where the state
// would: its bytes read as flags 0 and 1 (24, 254) are no state.
TEST(RunningState, TheSpectrumFixturesIdleLoopIsNoState) {
  Fixture f(Machine::Spectrum, true);
  EXPECT_EQ(readingOf(f).verdict, StateVerdict::CarriedMiscounted);
}

// The shared games: the snapshots saved at the first prompt are at their
// start, the CPC file built from the binary never ran, a tape keeps no
// state.  So none of them carries on.
TEST(RunningState, TheRealGamesAllStartAfresh) {
  const struct {
    const char* file;
    StateVerdict verdict;
  } cases[] = {
      {"tizpan.z80", StateVerdict::AtStart},
      {"prison-blues.z80", StateVerdict::AtStart},
      {"c64-jason.vsf", StateVerdict::AtStart},
      {"cpc-jason.sna", StateVerdict::Unwritten},
      {"gerbil-riot.tzx", StateVerdict::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = realGame(c.file);
    if (path.empty())
      GTEST_SKIP() << missingRealGame(c.file);
    const GameVerdict opened =
        openGame(loadImage(readInputFile(path)), LayoutChoice::detect());
    ASSERT_TRUE(opened.game) << describe(opened);
    EXPECT_STREQ(nameOf(readRunningState(*opened.game).verdict), nameOf(c.verdict));
  }
}

}  // namespace
