// SPDX-License-Identifier: GPL-3.0-or-later
// dorvane-play carrying on from a snapshot of a game in play, on each
// machine: the location shown, the objects and the flags as the snapshot
// caught them, turns and score going on, #restart to the database's start.
// A block that is not consistent, or still the start, and --from-start,
// play as a fresh game does, byte for byte and without a word; a save
// restored wins over the snapshot; dorvane lists and walks through the
// game as if there were no block.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "quill/layout.h"
#include "support/child_process.h"
#include "support/expected_text.h"
#include "support/fixture.h"
#include "support/in_process.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

struct MachineCase {
  const char* name;
  Machine machine;
  std::string notes;  // what loading writes to standard error
};

void PrintTo(const MachineCase& c, std::ostream* os) {
  *os << c.name;
}

const MachineCase kMachines[] = {
    {"Spectrum", Machine::Spectrum, ""},
    {"Cpc", Machine::Cpc, "CPC snapshot signature found.\n"},
    {"C64", Machine::C64, "C64 snapshot signature found.\n"},
};

// The default game (support/fixture.h) with an inventory and a score, and
// the lamp to take; `block` its state block.
Fixture gameWith(Machine machine, const std::vector<uint8_t>& block) {
  Fixture f(machine, true);
  const Layout layout = layoutOf(f);
  const auto op = [layout](Action action) {
    return static_cast<uint8_t>(opcodeOf(layout, action));
  };
  f.vocabulary.push_back({"INVE", 26});
  f.vocabulary.push_back({"SCOR", 27});
  f.responses = {{25, 255, {}, {op(Action::Desc)}},
                 {26, 255, {}, {op(Action::Inven)}},
                 {27, 255, {}, {op(Action::Score), op(Action::Turns)}},
                 {20, 22, {}, {op(Action::Get), 0, op(Action::Ok)}}};
  f.stateBlock = block;
  return f;
}

// The Commodore 64 shows the fixture's capital letters in lower case; the
// commands, typed in capitals, are echoed as typed.
std::string shownOn(Machine machine, std::string text) {
  if (machine != Machine::C64)
    return text;
  bool lineStart = true;
  bool echo = false;
  for (char& c : text) {
    if (lineStart)
      echo = c == '>';
    if (!echo)
      c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    lineStart = c == '\n';
  }
  return text;
}

const std::string kCarriedOn = "Carrying on from the snapshot: location 2, 57 turns.\n";
// The inventory of the game in play.
const std::string kCarrying = "You are carrying:\nA brass lamp\nA small key (worn)\n";

class CarryOn : public testing::TestWithParam<MachineCase> {};

INSTANTIATE_TEST_SUITE_P(PlayCarryOn, CarryOn, testing::ValuesIn(kMachines),
                         [](const auto& info) { return std::string(info.param.name); });

// The snapshot was caught in the cellar with the lamp carried and the key
// worn, 57 commands in, scoring 12.  #restart goes to the game's start,
// where only the key is carried and the process table counts 0 turns.
TEST_P(CarryOn, PlaysOnFromWhereTheSnapshotStands) {
  Fixture f = gameWith(GetParam().machine, defaultGameInPlay());
  const RunResult r =
      runDorvanePlay({f.write(), "--seed", "1"}, "INVE\nSCOR\nNORTH\n#restart\nINVE\n");
  EXPECT_EQ(r.out, shownOn(GetParam().machine,
                           "You are in a cold cellar.\n"
                           "You can also see:\n"
                           "A wool cloak\n"
                           "What next?\n"
                           ">INVE\n"
                           "You are carrying:\n"
                           "A brass lamp\n"
                           "A small key (worn)\n"
                           "Tell me what to do.\n"
                           ">SCOR\n"
                           "You have scored 12%\n"
                           "You have taken 59 turns.\n"
                           "Your orders?\n"
                           ">NORTH\n"
                           "You are in a long corridor.\n"
                           "What now?\n"
                           ">#restart\n"
                           "You are in a dark hall.\n"
                           "You can also see:\n"
                           "A brass lamp\n"
                           "You have taken 0 turns.\n"
                           "What next?\n"
                           ">INVE\n"
                           "You are carrying:\n"
                           "A small key\n"
                           "What now?\n"
                           ">\n"));
  EXPECT_EQ(r.err, GetParam().notes + kCarriedOn);
  EXPECT_EQ(r.exitCode, 0);
}

// One turn, and the count in its singular.
TEST_P(CarryOn, SaysWhereAndHowManyTurns) {
  std::vector<uint8_t> block = defaultGameInPlay();
  block[31] = 1;
  block[35] = 1;
  Fixture f = gameWith(GetParam().machine, block);
  const RunResult r = runDorvanePlay({f.write(), "--seed", "1"}, "");
  EXPECT_EQ(r.out,
            shownOn(GetParam().machine, "You are in a long corridor.\nWhat next?\n>\n"));
  EXPECT_EQ(r.err,
            GetParam().notes + "Carrying on from the snapshot: location 1, 1 turn.\n");
}

// --from-start plays the snapshot as if it held no block.
TEST_P(CarryOn, FromStartPlaysTheGameAfresh) {
  Fixture fresh = gameWith(GetParam().machine, {});
  const RunResult expected =
      runDorvanePlay({fresh.write("fresh"), "--seed", "1"}, "inve\n");
  ASSERT_TRUE(
      expected.out.starts_with(shownOn(GetParam().machine, "You are in a dark hall.\n")))
      << expected.out;
  Fixture f = gameWith(GetParam().machine, defaultGameInPlay());
  const RunResult r =
      runDorvanePlay({f.write(), "--seed", "1", "--from-start"}, "inve\n");
  EXPECT_EQ(r.out, expected.out);
  EXPECT_EQ(r.err, GetParam().notes);
  EXPECT_EQ(r.exitCode, 0);
}

// A save restored with -r is where the game begins, not the snapshot;
// and a save made while carrying on restores there.
TEST_P(CarryOn, ARestoredSaveWinsOverTheSnapshot) {
  Fixture f = gameWith(GetParam().machine, defaultGameInPlay());
  const std::string game = f.write();
  const std::string save = tempPath("corridor.sav");
  RunResult r = runDorvanePlay({game, "--seed", "1"}, "NORTH\n#save " + save + "\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = runDorvanePlay({game, "--seed", "1", "-r", save}, "INVE\n");
  EXPECT_EQ(r.out, shownOn(GetParam().machine,
                           "You are in a long corridor.\nWhat next?\n>INVE\n" +
                               kCarrying + "Tell me what to do.\n>\n"));
  EXPECT_EQ(r.err, GetParam().notes);
}

// The lister and its walk-through read the database only: the block
// changes nothing they write.
TEST_P(CarryOn, DorvaneListsAndWalksAsWithoutTheBlock) {
  const Machine machine = GetParam().machine;
  Fixture fresh = gameWith(machine, {});
  Fixture f = gameWith(machine, defaultGameInPlay());
  const std::string freshPath = fresh.write("fresh");
  const std::string path = f.write();
  const Args later = machine == Machine::Spectrum ? Args{"-L"} : Args{};
  for (const Args& options : {Args{}, Args{"-V"}, Args{"-TR"}}) {
    SCOPED_TRACE(options.empty() ? "listing" : options[0]);
    Args freshArgs = {freshPath};
    Args args = {path};
    for (const Args* more : {&later, &options}) {
      freshArgs.insert(freshArgs.end(), more->begin(), more->end());
      args.insert(args.end(), more->begin(), more->end());
    }
    const RunResult expected = runDorvane(freshArgs, "inve\nnorth\n");
    ASSERT_EQ(expected.exitCode, 0) << expected.err;
    const RunResult r = runDorvane(args, "inve\nnorth\n");
    EXPECT_EQ(r.out, expected.out);
    EXPECT_EQ(r.err, expected.err);
    EXPECT_EQ(r.exitCode, 0);
  }
}

// Each kind of block that is no game in play, on each machine: the game
// starts afresh, as from a snapshot without one, and nothing is said.
struct FreshCase {
  const char* name;
  std::vector<uint8_t> block;
};

void PrintTo(const FreshCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<uint8_t> inPlayWith(size_t at, uint8_t value) {
  std::vector<uint8_t> block = defaultGameInPlay();
  block.at(at) = value;
  return block;
}

const FreshCase kFreshBlocks[] = {
    {"ObjectOutOfRange", inPlayWith(37 + 2, 3)},
    {"CarriedMiscounted", inPlayWith(1, 2)},
    {"LocationOutOfRange", inPlayWith(35, 3)},
    {"AllZeros", std::vector<uint8_t>(40, 0)},
    {"StillTheStart", stateBlockOf({{1, 1}, {35, 1}}, {0, 254, 2})},
};

class StartsAfresh : public testing::TestWithParam<std::tuple<MachineCase, FreshCase>> {};

INSTANTIATE_TEST_SUITE_P(PlayCarryOn, StartsAfresh,
                         testing::Combine(testing::ValuesIn(kMachines),
                                          testing::ValuesIn(kFreshBlocks)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

TEST_P(StartsAfresh, AsWithoutABlock) {
  const auto& [machine, c] = GetParam();
  const std::string input = "inve\nscor\n";
  Fixture fresh = gameWith(machine.machine, {});
  const RunResult expected = runDorvanePlay({fresh.write("fresh"), "--seed", "1"}, input);
  ASSERT_TRUE(
      expected.out.starts_with(shownOn(machine.machine, "You are in a dark hall.\n")))
      << expected.out;
  Fixture f = gameWith(machine.machine, c.block);
  const RunResult r = runDorvanePlay({f.write(), "--seed", "1"}, input);
  EXPECT_EQ(r.out, expected.out);
  EXPECT_EQ(r.err, machine.notes);
  EXPECT_EQ(r.exitCode, 0);
}

// A start table outside memory cannot say whether the block is still the
// start: the game starts afresh, and the read is reported as in any game.
TEST(PlayCarryOn, AStartTableOutsideMemoryIsReported) {
  Fixture f = gameWith(Machine::Cpc, defaultGameInPlay());
  const FixtureLayout l = f.build();
  f.pokeWord(static_cast<uint16_t>(l.pointerBase + 20), 0x0100);
  const RunResult r = runDorvanePlay({f.write(), "--seed", "1"}, "inve\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(
      r.err,
      "CPC snapshot signature found.\n"
      "dorvane-play: address 0x0100 outside memory while reading the database header\n");
}

// Nothing was measured for the Spectrum's early layout.
TEST(PlayCarryOn, TheEarlyLayoutStartsAfresh) {
  Fixture fresh(Machine::Spectrum, false);
  const RunResult expected =
      runDorvanePlay({fresh.write("fresh"), "--seed", "1"}, "look\n");
  Fixture f(Machine::Spectrum, false);
  f.stateBlock = defaultGameInPlay();
  const RunResult r = runDorvanePlay({f.write(), "--seed", "1"}, "look\n");
  EXPECT_EQ(r.out, expected.out);
  EXPECT_EQ(r.err, "");
}

}  // namespace
