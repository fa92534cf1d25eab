// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of a turn, played in-process on small fixture games with a
// script: the description and the darkness, the process table every turn,
// the count-down flags, the exits before the response table, what is said
// when nothing was done, and opcodes the layout lacks.
#include "engine/turn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/stop.h"
#include "quill/layout.h"
#include "quill/running_state.h"
#include "support/engine_in_process.h"
#include "support/fixture.h"

using namespace dorvane::support;

namespace {

// Later-layout opcodes by name.
uint8_t op(Action action) {
  return static_cast<uint8_t>(opcodeOf(Layout::Later, action));
}
uint8_t op(Condition condition) {
  return static_cast<uint8_t>(condition);
}

const std::string kHall = "You are in a dark hall.\n";
const std::string kCorridor = "You are in a long corridor.\n";
const std::string kCellar = "You are in a cold cellar.\n";
const std::string kLampHere = "You can also see:\nA brass lamp\n";
const std::string kDark = "It is too dark to see.\n";
// The prompts that seed 1 draws when nothing else draws: system
// messages 3, 5, 4, 2, 3, 2.
const std::vector<std::string> kPrompts = {
    "What next?\n", "Tell me what to do.\n", "Your orders?\n",
    "What now?\n",  "What next?\n",          "What now?\n"};

// The default game in the later layout, with nothing in its tables.
Fixture bareFixture() {
  Fixture f(Machine::Spectrum, true);
  f.responses.clear();
  f.processes.clear();
  return f;
}

std::string played(Fixture& f, const std::string& script, State* after = nullptr) {
  EngineInProcess run(f, script);
  playGame(run.session);
  if (after != nullptr)
    *after = run.session.state;
  return run.take();
}

TEST(TurnFrame, DescriptionThenProcessTableThenPrompt) {
  Fixture f(Machine::Spectrum, true);  // process: EQ 31 0; TURNS
  EXPECT_EQ(played(f, "look\n"),
            kHall + kLampHere + "You have taken 0 turns.\n" + kPrompts[0] +
                ">look\n" + kHall + kLampHere + kPrompts[1] + ">\n");
}

TEST(TurnFrame, ProcessTableRunsEveryTurnWhateverItsWords) {
  Fixture f = bareFixture();
  // The words of a process entry are only a label.
  f.processes = {{1, 22, {}, {op(Action::Message), 0}}};
  f.responses = {{25, 255, {}, {op(Action::Desc)}}};
  const std::string glows = "The lamp glows.\n";
  EXPECT_EQ(played(f, "xyzzy\nlook\n"),
            kHall + kLampHere + glows + kPrompts[0] + ">xyzzy\n" +
                "I don't understand that.\n" + glows + kPrompts[1] + ">look\n" +
                kHall + kLampHere + glows + kPrompts[2] + ">\n");
}

TEST(TurnFrame, ProcessTableDescriptionRunsTheFrameAgain) {
  Fixture f = bareFixture();
  f.processes = {
      {255, 255, {op(Condition::Zero), 20},
       {op(Action::Set), 20, op(Action::Goto), 2, op(Action::Desc)}},
      {255, 255, {}, {op(Action::Message), 0}},
  };
  // The first scan ends at DESC, before the message.
  EXPECT_EQ(played(f, ""), kHall + kLampHere + kCellar +
                               "You can also see:\nA wool cloak\n"
                               "The lamp glows.\n" +
                               kPrompts[0] + ">\n");
}

// A game carried on from a snapshot caught at the prompt: the process
// table ran there and the description before it, so neither runs again
// before the first command, and the description shown counts nothing
// down.  From the first command on, the frame is every turn's.
TEST(TurnFrame, ACarriedOnGameBeginsAtThePrompt) {
  Fixture f = bareFixture();
  f.processes = {{255, 255, {}, {op(Action::Plus), 12, 1, op(Action::Message), 0}}};
  f.responses = {{25, 255, {}, {op(Action::Desc)}}};
  f.stateBlock = defaultGameInPlay();  // the cellar, flag 2 at 5, flag 12 at 40
  for (const char* script : {"", "LOOK\n"}) {
    SCOPED_TRACE(script);
    EngineInProcess run(f, script);
    const StateReading caught = readRunningState(run.game);
    ASSERT_EQ(caught.verdict, StateVerdict::InPlay);
    run.session.state = snapshotState(run.game, caught.state);
    const State before = run.session.state;
    playGame(run.session, Start::CarriedOn);
    const std::string cellar = kCellar + "You can also see:\nA wool cloak\n";
    const State& after = run.session.state;
    if (*script == '\0') {
      EXPECT_EQ(run.take(), cellar + kPrompts[0] + ">\n");
      EXPECT_EQ(after, before);
      continue;
    }
    EXPECT_EQ(run.take(), cellar + kPrompts[0] + ">LOOK\n" + cellar +
                              "The lamp glows.\n" + kPrompts[1] + ">\n");
    EXPECT_EQ(after.flags[2], 4);
    EXPECT_EQ(after.flags[12], 41);
    EXPECT_EQ(turnsOf(after.flags), 58u);
  }
}

TEST(Darkness, DarkWithoutTheLightSourceShowsSystemMessage0) {
  Fixture f = bareFixture();
  f.vocabulary.push_back({"DARK", 30});
  f.vocabulary.push_back({"GRAB", 31});
  f.responses = {{30, 255, {}, {op(Action::Set), 0}},
                 {31, 255, {}, {op(Action::Get), 0, op(Action::Done)}}};
  // Dark with the lamp (object 0) here, dark without it, and dark with it
  // carried.
  EXPECT_EQ(played(f, "dark\nlook\neast\nwest\ngrab\neast\n"),
            kHall + kLampHere + kPrompts[0] + ">dark\n" +  //
                kPrompts[1] + ">look\n" +                   // no entry for LOOK
                "You can't do that.\n" + kPrompts[2] + ">east\n" + kDark +
                kPrompts[3] + ">west\n" + kHall + kLampHere + kPrompts[4] +
                ">grab\n" + kPrompts[5] + ">east\n" + kCorridor +
                "Your orders?\n>\n");
}

// Flag 2 counts down at each description, 3 too when dark, 4 too when
// dark and the light source absent; flags 5 to 8 at each command, 9 too
// when dark, 10 too when dark and the light absent.  None goes below 0.
TEST(CountDowns, AtDescriptionsAndCommands) {
  Fixture f = bareFixture();
  f.vocabulary.push_back({"DARK", 30});
  std::vector<uint8_t> setAll;
  for (uint8_t flag = 2; flag <= 10; ++flag)
    setAll.insert(setAll.end(), {op(Action::Let), flag, 10});
  setAll.insert(setAll.end(), {op(Action::Set), 20});
  f.processes = {{255, 255, {op(Condition::Zero), 20}, setAll}};
  f.responses = {{25, 255, {}, {op(Action::Desc)}},
                 {30, 255, {}, {op(Action::Set), 0}}};
  State state;
  played(f, "look\ndark\neast\nxyzzy\n", &state);
  // The count comes before the command is carried out.  look: 5-8 to 9,
  // then the description takes 2 to 9.  dark: 5-8 to 8.  east: 5-8 to 7,
  // 9 to 9 (dark, the lamp still here); the corridor's description: 2 to
  // 8, 3 to 9, 4 to 9.  xyzzy: 5-8 to 6, 9 to 8, 10 to 9.
  const std::vector<uint8_t> expected = {8, 9, 9, 6, 6, 6, 6, 8, 9};
  EXPECT_EQ(std::vector<uint8_t>(state.flags.begin() + 2, state.flags.begin() + 11),
            expected);
  EXPECT_EQ(state.flags[31], 4);
}

TEST(CountDowns, StopAtZero) {
  Fixture f = bareFixture();
  State state;
  played(f, "xyzzy\nxyzzy\n", &state);
  for (int flag = 2; flag <= 10; ++flag)
    EXPECT_EQ(state.flags[static_cast<size_t>(flag)], 0) << "flag " << flag;
}

// The location's exits are taken before the response table is read: an
// entry for a word that is also an exit there is never reached.  When the
// response table carries out nothing, system message 7 answers a verb
// below 20 and 8 any other.
TEST(Commands, ExitsFirstThenResponsesThenTheRefusals) {
  Fixture f = bareFixture();
  f.responses = {
      {3, 255, {}, {op(Action::Message), 1}},                       // EAST
      {20, 23, {op(Condition::At), 0}, {op(Action::Message), 1}},   // GET KEY
      {21, 255, {}, {op(Action::Plus), 20, 1}},                     // DROP
      {1, 255, {op(Condition::At), 1}, {op(Action::Message), 2}},   // NORTH
  };
  State state;
  EXPECT_EQ(played(f, "east\nnorth\nsouth\nget key\nget lamp\ndrop\nwest\neast\n", &state),
            kHall + kLampHere + kPrompts[0] + ">east\n" + kCorridor +  //
                kPrompts[1] + ">north\n" + "Welcome!\n" +               // an entry
                kPrompts[2] + ">south\n" + kCellar +                    // an exit
                "You can also see:\nA wool cloak\n" + kPrompts[3] +
                ">get key\n" + "You can't do that.\n" +                // conditions fail
                kPrompts[4] + ">get lamp\n" + "You can't do that.\n" +  // no entry
                kPrompts[5] + ">drop\n" +                                // silent action
                "Your orders?\n>west\n" + "You can't go that way.\n" +  // no exit
                "Your orders?\n>east\n" + "Nothing happens.\n" +  // no exit: the entry
                "Your orders?\n>\n");
  EXPECT_EQ(state.flags[20], 1);
  EXPECT_EQ(state.flags[kLocation], 2);
}

// With no noun, only the entries for any noun (255) and for none (254)
// match; a noun matches its own entries and those for any noun.
TEST(Commands, TheNounMatchesAsTheWalkThroughMatchesIt) {
  Fixture f = bareFixture();
  f.responses = {{20, 22, {}, {op(Action::Message), 0}},
                 {20, 255, {}, {op(Action::Message), 1}},
                 {20, 254, {}, {op(Action::Message), 2}}};
  EXPECT_EQ(played(f, "get\nget lamp\n"),
            kHall + kLampHere + kPrompts[0] + ">get\n" + "Nothing happens.\nWelcome!\n" +
                kPrompts[1] + ">get lamp\n" + "The lamp glows.\nNothing happens.\n" +
                kPrompts[2] + ">\n");
}

TEST(Commands, ALineWithoutWordsCountsATurnAndSetsNoWords) {
  Fixture f = bareFixture();
  State state;
  EXPECT_EQ(played(f, "look lamp\nxyzzy\n\n", &state),
            kHall + kLampHere + kPrompts[0] + ">look lamp\n" + "You can't do that.\n" +
                kPrompts[1] + ">xyzzy\n" + "I don't understand that.\n" + kPrompts[2] +
                ">\n" + "I don't understand that.\n" + kPrompts[3] + ">\n");
  EXPECT_EQ(state.flags[31], 3);
  EXPECT_EQ(state.flags[kVerb], 25);
  EXPECT_EQ(state.flags[kNoun], 22);
}

// QUIT goes on to the entry's next actions when confirmed; END starts a
// new game unless answered with system message 31's letter.
TEST(Commands, QuitAndEndAndANewGame) {
  Fixture f = bareFixture();
  f.vocabulary.push_back({"QUIT", 30});
  f.responses = {{30, 255, {}, {op(Action::Quit), op(Action::Turns), op(Action::End)}},
                 {21, 255, {}, {op(Action::Get), 0}}};
  State state;
  const std::string out = played(f, "drop\nquit\nno\nquit\ny\nyes\nquit\nY\nn\n", &state);
  EXPECT_EQ(out,
            kHall + kLampHere + kPrompts[0] + ">drop\n" +                  // lamp taken
                kPrompts[1] + ">quit\n" + "Do you want to quit?\n>no\n" +  //
                kPrompts[2] + ">quit\n" + "Do you want to quit?\n>y\n" +
                "You have taken 3 turns.\n" + "The end. Play again?\n>yes\n" +
                kHall + kLampHere +  // the lamp is back where it began
                kPrompts[3] + ">quit\n" + "Do you want to quit?\n>Y\n" +
                "You have taken 1 turn.\n" + "The end. Play again?\n>n\n" + "Goodbye.\n");
  EXPECT_EQ(state.objects[0], 0);
  EXPECT_EQ(state.flags[1], 1);
}

TEST(Commands, AnEarlyDatabasePromptsWithSystemMessage28) {
  Fixture f(Machine::Spectrum);
  f.processes.clear();
  f.systemMessages[28] = "?>";
  EXPECT_EQ(played(f, "look\n"),
            kHall + kLampHere + kPrompts[0] + "?>look\n" + kHall + kLampHere +
                kPrompts[1] + "?>\n");
}

// An opcode the layout does not name is stepped over with its parameters,
// a condition as if it held; the game says so once on its warnings.
TEST(UnknownOpcodes, SkippedWithTheirParametersAndOneWarning) {
  Fixture f = bareFixture();
  // Condition 17 takes two parameters; action 38 two, 45 none.
  f.responses = {{25, 255, {17, 250, 250},
                  {45, 38, 255, 255, op(Action::Message), 2, 45, op(Action::Message), 0}}};
  const FixtureLayout l = f.build();
  EngineInProcess run(f, "look\nlook\n");
  playGame(run.session);
  const std::string answer = "Welcome!\nThe lamp glows.\n";
  EXPECT_EQ(run.take(), kHall + kLampHere + kPrompts[0] + ">look\n" + answer +
                            kPrompts[1] + ">look\n" + answer + kPrompts[2] + ">\n");
  char warning[160];
  snprintf(warning, sizeof warning,
           "dorvane-play: condition 17 at 0x%04x is unknown to the later layout; "
           "it is skipped, as is any other\n",
           l.responseLists[0]);
  EXPECT_EQ(run.warnings(), warning);
}

// A read outside the image during play ends the run with what was being
// read; what was shown before stays shown.
TEST(OutsideMemory, StopsWithWhatWasBeingRead) {
  Fixture f = bareFixture();
  f.responses = {{25, 255, {}, {op(Action::Message), 3}}};
  const FixtureLayout l = f.build();
  f.pokeWord(static_cast<uint16_t>(l.messageTextTable + 6), 0x4000);
  EngineInProcess run(f, "look\n");
  try {
    playGame(run.session);
    ADD_FAILURE() << "no stop";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.exitCode, 1);
    EXPECT_EQ(stop.message,
              "dorvane-play: address 0x4000 outside memory while reading message 3\n");
  }
  EXPECT_EQ(run.take(), kHall + kLampHere + kPrompts[0] + ">look\n");
}

}  // namespace
