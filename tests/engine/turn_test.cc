// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of a turn, played in-process on small fixture games with a
// script: the description and the darkness, the process table every turn,
// the count-down flags, the exits before the response table, what is said
// when nothing was done, and opcodes the layout lacks.
#include "engine/turn.h"

#include <gtest/gtest.h>

#include <cctype>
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
// On `machine`, whose Commodore 64 layout numbers some actions otherwise.
uint8_t op(Machine machine, Action action) {
  return static_cast<uint8_t>(
      opcodeOf(machine == Machine::C64 ? Layout::C64 : Layout::Later, action));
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
Fixture bareFixture(Machine machine = Machine::Spectrum) {
  Fixture f(machine, true);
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
  EXPECT_EQ(played(f, "look\n"), kHall + kLampHere + "You have taken 0 turns.\n" +
                                     kPrompts[0] + ">LOOK\n" + kHall + kLampHere +
                                     kPrompts[1] + ">\n");
}

TEST(TurnFrame, ProcessTableRunsEveryTurnWhateverItsWords) {
  Fixture f = bareFixture();
  // The words of a process entry are only a label.
  f.processes = {{1, 22, {}, {op(Action::Message), 0}}};
  f.responses = {{25, 255, {}, {op(Action::Desc)}}};
  const std::string glows = "The lamp glows.\n";
  EXPECT_EQ(played(f, "xyzzy\nlook\n"), kHall + kLampHere + glows + kPrompts[0] +
                                            ">XYZZY\n" + "I don't understand that.\n" +
                                            glows + kPrompts[1] + ">LOOK\n" + kHall +
                                            kLampHere + glows + kPrompts[2] + ">\n");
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
            kHall + kLampHere + kPrompts[0] + ">DARK\n" +  //
                kPrompts[1] + ">LOOK\n" +                  // no entry for LOOK
                "You can't do that.\n" + kPrompts[2] + ">EAST\n" + kDark + kPrompts[3] +
                ">WEST\n" + kHall + kLampHere + kPrompts[4] + ">GRAB\n" + kPrompts[5] +
                ">EAST\n" + kCorridor + "Your orders?\n>\n");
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
// below 13 and 8 any other.
TEST(Commands, ExitsFirstThenResponsesThenTheRefusals) {
  Fixture f = bareFixture();
  f.vocabulary.push_back({"LEAP", 12});
  f.vocabulary.push_back({"SING", 13});
  f.responses = {
      {3, 255, {}, {op(Action::Message), 1}},                       // EAST
      {20, 23, {op(Condition::At), 0}, {op(Action::Message), 1}},   // GET KEY
      {21, 255, {}, {op(Action::Plus), 20, 1}},                     // DROP
      {1, 255, {op(Condition::At), 1}, {op(Action::Message), 2}},   // NORTH
  };
  State state;
  EXPECT_EQ(
      played(f, "east\nnorth\nsouth\nget key\nget lamp\ndrop\nwest\neast\nleap\nsing\n",
             &state),
      kHall + kLampHere + kPrompts[0] + ">EAST\n" + kCorridor +  //
          kPrompts[1] + ">NORTH\n" + "Welcome!\n" +              // an entry
          kPrompts[2] + ">SOUTH\n" + kCellar +                   // an exit
          "You can also see:\nA wool cloak\n" + kPrompts[3] + ">GET KEY\n" +
          "You can't do that.\n" +                                // conditions fail
          kPrompts[4] + ">GET LAMP\n" + "You can't do that.\n" +  // no entry
          kPrompts[5] + ">DROP\n" +                               // silent action
          "Your orders?\n>WEST\n" + "You can't go that way.\n" +  // no exit
          "Your orders?\n>EAST\n" + "Nothing happens.\n" +        // no exit: the entry
          "Your orders?\n>LEAP\n" + "You can't go that way.\n" +  // verb 12
          "What now?\n>SING\n" + "You can't do that.\n" +         // verb 13
          "What next?\n>\n");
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
            kHall + kLampHere + kPrompts[0] + ">GET\n" + "Nothing happens.\nWelcome!\n" +
                kPrompts[1] + ">GET LAMP\n" + "The lamp glows.\nNothing happens.\n" +
                kPrompts[2] + ">\n");
}

// An empty line is no command: the prompt stands for the next line, and
// no turn is counted.  A line of blanks is a command without words: it
// counts, and the flags keep the last command's words.
TEST(Commands, AnEmptyLineIsNoCommandALineOfBlanksOneWithoutWords) {
  Fixture f = bareFixture();
  State state;
  EXPECT_EQ(played(f, "look lamp\nxyzzy\n\n   \n", &state),
            kHall + kLampHere + kPrompts[0] + ">LOOK LAMP\n" + "You can't do that.\n" +
                kPrompts[1] + ">XYZZY\n" + "I don't understand that.\n" + kPrompts[2] +
                ">   \n" + "I don't understand that.\n" + kPrompts[3] + ">\n");
  EXPECT_EQ(state.flags[31], 3);
  EXPECT_EQ(state.flags[kVerb], 25);
  EXPECT_EQ(state.flags[kNoun], 22);
}

// Each machine's line input keeps letters, digits and blanks, in capitals,
// up to its length, and echoes what it kept.  After an empty line the
// Spectrum and the CPC read on after the same prompt; the Commodore 64
// shows the empty line and prompts again.  As the machines count: TURNS
// after an empty line and after a line of blanks says 1, 2 and 4.
TEST(Commands, EachMachineKeepsWhatItsLineInputKeeps) {
  struct Case {
    Machine machine;
    size_t length;
    std::string emptyLine;
  };
  const Case cases[] = {
      {Machine::Spectrum, 30, ""}, {Machine::Cpc, 37, ""}, {Machine::C64, 36, ">\n"}};
  const std::string longLine = "turn the lamp, and the key; and the cloak too";
  const std::string kept = "TURN THE LAMP AND THE KEY AND THE CLOAK TOO";
  for (const Case& c : cases) {
    SCOPED_TRACE(traitsOf(c.machine).name);
    // The Commodore 64 shows the fixture's texts in lower case.
    auto shown = [&c](std::string text) {
      if (c.machine == Machine::C64)
        for (char& ch : text)
          ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
      return text;
    };
    Fixture f = bareFixture(c.machine);
    f.vocabulary.push_back({"TURN", 26});
    f.responses = {{26, 255, {}, {op(c.machine, Action::Turns)}}};
    EXPECT_EQ(played(f, "Turn!\n\nturn LAMP?\n   \n" + longLine + "\n"),
              shown(kHall + kLampHere + kPrompts[0]) + ">TURN\n" +
                  shown("You have taken 1 turn.\n" + kPrompts[1]) + c.emptyLine +
                  ">TURN LAMP\n" + shown("You have taken 2 turns.\n" + kPrompts[2]) +
                  ">   \n" + shown("I don't understand that.\n" + kPrompts[3]) + ">" +
                  kept.substr(0, c.length) + "\n" +
                  shown("You have taken 4 turns.\n" + kPrompts[4]) + ">\n");
  }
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
            kHall + kLampHere + kPrompts[0] + ">DROP\n" +                  // lamp taken
                kPrompts[1] + ">QUIT\n" + "Do you want to quit?\n>no\n" +  //
                kPrompts[2] + ">QUIT\n" + "Do you want to quit?\n>y\n" +
                "You have taken 3 turns.\n" + "The end. Play again?\n>yes\n" + kHall +
                kLampHere +  // the lamp is back where it began
                kPrompts[3] + ">QUIT\n" + "Do you want to quit?\n>Y\n" +
                "You have taken 1 turn.\n" + "The end. Play again?\n>n\n" + "Goodbye.\n");
  EXPECT_EQ(state.objects[0], 0);
  EXPECT_EQ(state.flags[1], 1);
}

TEST(Commands, AnEarlyDatabasePromptsWithSystemMessage28) {
  Fixture f(Machine::Spectrum);
  f.processes.clear();
  f.systemMessages[28] = "?>";
  EXPECT_EQ(played(f, "look\n"), kHall + kLampHere + kPrompts[0] + "?>LOOK\n" + kHall +
                                     kLampHere + kPrompts[1] + "?>\n");
}

// ANYKEY's message after a description, once the text has filled the
// screen: the Spectrum's and the Commodore 64's text scrolls on, so the
// message follows the reply at once; the CPC clears its screen for a
// description, so blank rows stand below the reply down to the message's.
TEST(Anykey, AfterADescriptionOnAScrolledScreen) {
  struct Case {
    Machine machine;
    size_t blankRows;
  };
  const Case cases[] = {{Machine::Spectrum, 0}, {Machine::Cpc, 18}, {Machine::C64, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(traitsOf(c.machine).name);
    Fixture f = bareFixture(c.machine);
    f.vocabulary.push_back({"WAIT", 26});
    f.responses = {{25, 255, {}, {op(c.machine, Action::Desc)}},
                   {26,
                    255,
                    {},
                    {op(c.machine, Action::Message), 1, op(c.machine, Action::Anykey)}}};
    std::string script;
    for (int i = 0; i < 8; ++i)
      script += "look\n";
    std::string out = played(f, script + "wait\n");
    // The Commodore 64 shows the fixture's texts in lower case.
    for (char& ch : out)
      ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
    const std::string reply = ">wait\nnothing happens.\n";
    EXPECT_NE(out.find(reply + std::string(c.blankRows, '\n') + "press any key.\n"),
              std::string::npos)
        << out;
  }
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
  EXPECT_EQ(run.take(), kHall + kLampHere + kPrompts[0] + ">LOOK\n" + answer +
                            kPrompts[1] + ">LOOK\n" + answer + kPrompts[2] + ">\n");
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
  EXPECT_EQ(run.take(), kHall + kLampHere + kPrompts[0] + ">LOOK\n");
}

}  // namespace
