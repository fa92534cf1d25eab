// SPDX-License-Identifier: GPL-3.0-or-later
// Scripted games: commands piped into the real binary with -TR, the whole
// console dialogue compared byte for byte.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.h"
#include "support/expected_text.h"
#include "support/fixture.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

const std::string kClear(24, '\n');
const std::string kHall = "You are in a dark hall.\n";
const std::string kCorridor = "You are in a long corridor.\n";
const std::string kCellar = "You are in a cold cellar.\n";
const std::string kAlsoSee = "You can also see:\n";
// The start of the default game: location 0, where the lamp lies.
const std::string kOpening = kClear + kHall + kAlsoSee + "A brass lamp\n";

// The prompts, system messages 2 to 5, with their newline.
const std::string kP2 = "What now?\n";
const std::string kP3 = "What next?\n";
const std::string kP4 = "Your orders?\n";
const std::string kP5 = "Tell me what to do.\n";
// System message 6 has no newline after it; 7 and 8 do.
const std::string kNotUnderstood = "I don't understand that.";
const std::string kNoExit = "You can't go that way.\n";
const std::string kCannot = "You can't do that.\n";

std::vector<std::string> gameArgs(Fixture& f) {
  std::vector<std::string> args = {f.write()};
  if (f.machine() == Machine::Spectrum && f.later())
    args.push_back("-L");
  args.push_back("-TR");
  return args;
}

// What "*F" writes: every flag 0 unless listed.
std::string flagFields(std::vector<std::pair<int, int>> set = {}) {
  std::string fields;
  for (int i = 0; i < 36; ++i) {
    int value = 0;
    for (const auto& [flag, v] : set)
      if (flag == i)
        value = v;
    char field[16];
    snprintf(field, sizeof field, " F%03d:%03d ", i, value);
    fields += field;
  }
  return fields;
}

void expectGame(Fixture& f, const std::string& input,
                const std::string& expectedOut,
                const std::string& errAfterNote = "", int exitCode = 0) {
  RunResult r = runDorvane(gameArgs(f), input);
  EXPECT_EQ(r.out, expectedOut);
  EXPECT_EQ(r.err, announcement(f.machine()) + errAfterNote);
  EXPECT_EQ(r.exitCode, exitCode);
}

std::string repeat(const std::string& s, int times) {
  std::string all;
  for (int i = 0; i < times; ++i)
    all += s;
  return all;
}

TEST(TurnLoop, OpeningAndTheFirstTenPrompts) {
  Fixture f(Machine::Spectrum, true);
  expectGame(f, repeat("xyzzy\n", 9),
             kOpening + kP3 +                         //
                 kNotUnderstood + kP5 + kNotUnderstood + kP4 +  //
                 kNotUnderstood + kP2 + kNotUnderstood + kP3 +  //
                 kNotUnderstood + kP2 + kNotUnderstood + kP4 +  //
                 kNotUnderstood + kP4 + kNotUnderstood + kP4 +  //
                 kNotUnderstood + kP2);
}

// System message 28 follows every prompt line, and an early database's
// system messages go on from the column where the output stopped, so a
// prompt after ">" and message 6 wraps at column 32.
TEST(TurnLoop, EarlyDatabaseAddsMessage28AndKeepsTheColumn) {
  Fixture f(Machine::Spectrum);
  expectGame(f, "xyzzy\neast\n",
             kOpening + kP3 + ">" +                                   //
                 kNotUnderstood + "Tell me\n what to do.\n" + ">" +  //
                 "\n" + kClear + kCorridor + kP4 + ">");
}

TEST(TurnLoop, WalkingAndTheThreeRefusals) {
  Fixture f(Machine::Spectrum, true);
  expectGame(f, "east\nnorth\nget key\nget lamp\nlook\nsouth\n*F\n",
             kOpening + kP3 + "\n" +           // east: moved
                 kClear + kCorridor + kP5 +    // no object here
                 kNoExit + kP4 +               // north: no such exit
                 kCannot + kP2 +               // get key: no entry
                 kP3 +                         // get lamp: an entry
                 kP2 +                         // look: an entry
                 "\n" + kClear + kCellar + kAlsoSee + "A wool cloak\n" +
                 kP4 + flagFields({{31, 6}, {33, 2}, {34, 255}, {35, 2}}));
}

TEST(TurnLoop, EmptyLinesCountButKeepTheWords) {
  Fixture f(Machine::Spectrum, true);
  expectGame(f, "look lamp\n\n   \n*F\n",
             kOpening + kP3 + kP5 + kNotUnderstood + kP4 + kNotUnderstood +
                 kP2 + flagFields({{31, 3}, {33, 25}, {34, 22}}));
}

// Debug lines neither count a turn nor prompt; the next line without a
// star is the turn's command.
TEST(TurnLoop, DebugLines) {
  Fixture f(Machine::Spectrum, true);
  // All 255 entries are loaded, though only three objects exist: object 3
  // lies at location 0 and is not described.
  f.objectStarts = {0, 254, 2, 0};
  for (int i = 4; i < 255; ++i)
    f.objectStarts.push_back(static_cast<uint8_t>(i));
  std::string objects;
  for (int i = 0; i < 255; ++i) {
    char field[16];
    snprintf(field, sizeof field, " O%03d:%03d ", i, f.objectStarts[i]);
    objects += field;
  }
  expectGame(f, "x\n*F\n*f\n*\n*Fxyz\n*o\n*O\nx\n *F\n",
             kOpening + kP3 + kNotUnderstood + kP5 +
                 flagFields({{31, 1}}) + flagFields({{31, 1}}) + objects +
                 kNotUnderstood + kP4 +  // the second x
                 kNotUnderstood + kP2);  // " *F" is a command
}

TEST(Responses, NounOfAnyWordOrNone) {
  Fixture f(Machine::Spectrum, true);
  f.responses = {{21, 254, {}, {}},      // DROP, no noun
                 {25, 255, {}, {1}},     // LOOK, any noun or none
                 {20, 22, {}, {5}}};     // GET LAMP
  expectGame(f, "drop\ndrop lamp\nlook\nlook key\nget\nget lamp\ndrop\n*F\n",
             kOpening + kP3 +       // drop: silent
                 kP5 + kCannot +    // drop lamp
                 kP4 +              // look: silent
                 kP2 +              // look key: silent
                 kP3 + kCannot +    // get
                 kP2 +              // get lamp: silent
                 kP4 +              // drop: silent
                 kP4 + flagFields({{31, 7}, {33, 21}, {34, 255}}));
}

TEST(Responses, EntriesTakeCommandsBeforeMovement) {
  struct Case {
    const char* name;
    std::vector<CondActEntryDef> responses;
    std::string input, expectedAfterOpening;
  };
  const Case cases[] = {
      {.name = "verb and noun 255 silence every recognised command",
       .responses = {{255, 255, {}, {}}},
       .input = "east\nxyzzy\nget key\n*F\n",
       .expectedAfterOpening = kP3 + kP5 + kNotUnderstood + kP4 + kP2 +
                               flagFields({{31, 3}, {33, 20}, {34, 23}})},
      {.name = "an entry for a direction word",
       .responses = {{3, 255, {}, {}}},
       .input = "east\nwest\n*F\n",
       .expectedAfterOpening =
           kP3 + kP5 + kNoExit + kP4 + flagFields({{31, 2}, {33, 4}, {34, 255}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(Machine::Spectrum, true);
    f.responses = c.responses;
    expectGame(f, c.input, kOpening + c.expectedAfterOpening);
  }
}

TEST(TurnCounter, LowByteWrapsIntoTheHighByte) {
  const std::pair<int, std::pair<int, int>> counts[] = {
      {255, {255, 0}}, {256, {0, 1}}, {257, {1, 1}}};
  for (const auto& [lines, flags] : counts) {
    SCOPED_TRACE(lines);
    Fixture f(Machine::Spectrum, true);
    for (int prompt = 2; prompt <= 5; ++prompt)
      f.systemMessages[prompt] = ">";
    expectGame(f, repeat("look\n", lines) + "*F\n",
               kOpening + repeat(">\n", lines + 1) +
                   flagFields({{31, flags.first},
                               {32, flags.second},
                               {33, 25},
                               {34, 255}}));
  }
}

// A read takes at most 253 characters; the rest of a line cut there is
// dropped before the next command is read, and later lines are played.
TEST(Reading, OverLongLines) {
  const std::string lamp253 = std::string(249, ' ') + "lamp";
  const std::string moved = "\n" + kClear + kCorridor;
  struct Case {
    const char* name;
    std::string input, expectedAfterOpening;
  };
  const Case cases[] = {
      {"rest of the line dropped", lamp253 + " east\n*F\n",
       kP3 + kCannot + kP5 + flagFields({{31, 1}, {33, 22}, {34, 255}})},
      {"253 characters and the end of line", lamp253 + "\neast\n",
       kP3 + kCannot + kP5 + moved + kP4},
      {"252 characters and the end of line", lamp253.substr(1) + "\neast\n",
       kP3 + kCannot + kP5 + moved + kP4},
      {"two long lines in a row",
       std::string(300, 'x') + "\n" + std::string(300, 'y') + "east\n*F\n",
       kP3 + kNotUnderstood + kP5 + kNotUnderstood + kP4 +
           flagFields({{31, 2}})},
      {"NUL at the start of a long line",
       std::string(1, '\0') + std::string(252, 'a') + " east\n*F\n",
       kP3 + kNotUnderstood + kP5 + flagFields({{31, 1}})},
      {"a long debug line is read on, not dropped",
       "*F" + std::string(251, 'x') + "east\n",
       kP3 + flagFields() + moved + kP5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(Machine::Spectrum, true);
    expectGame(f, c.input, kOpening + c.expectedAfterOpening);
  }
}

TEST(Reading, ControlCharactersAndHighBytes) {
  Fixture f(Machine::Spectrum, true);
  expectGame(f,
             "\x01\x02\x1b[A\x7f\n"
             "\xc1\xff\x80\n"
             "get\tlamp\n"
             "lamp\x01\x02 key\n"
             "east\r\n"
             "*F\r\n",
             kOpening + kP3 + kNotUnderstood + kP5 + kNotUnderstood + kP4 +
                 kNotUnderstood + kP2 + kCannot + kP3 + "\n" + kClear +
                 kCorridor + kP2 +
                 flagFields({{31, 5}, {33, 3}, {34, 255}, {35, 1}}));
}

TEST(Reading, EndOfInputEndsTheGame) {
  Fixture f(Machine::Spectrum, true);
  expectGame(f, "", kOpening + kP3);
  // The last line need not end with a newline.
  expectGame(f, "east", kOpening + kP3 + "\n" + kClear + kCorridor + kP5);
}

// Standard input that cannot be read (a directory here) is reported and
// fails the run, after what was already written.
TEST(Reading, ReadErrorIsReported) {
  Fixture f(Machine::Spectrum, true);
  const std::string directory = tempPath("stdin-directory");
  ASSERT_EQ(mkdir(directory.c_str(), 0755), 0);
  const RunResult r = runChild({.args = gameArgs(f), .inputPath = directory});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, kOpening + kP3);
  EXPECT_EQ(r.err, announcement(f.machine()) + "stdin: " + strerror(EISDIR) + "\n");
}

// Only a location below 253 announces its objects with system message 1.
TEST(Description, ObjectsAtSpecialLocations) {
  const std::pair<uint8_t, bool> destinations[] = {
      {252, true}, {253, false}, {254, false}};
  for (const auto& [destination, announced] : destinations) {
    SCOPED_TRACE(destination);
    Fixture f(Machine::Spectrum, true);
    f.locations.resize(255, "Elsewhere.");
    f.locations[destination] = "Somewhere special.";
    f.connections = {{{3, destination}}};
    f.objectStarts = {0, destination, 2};
    expectGame(f, "east\n",
               kOpening + kP3 + "\n" + kClear + "Somewhere special.\n" +
                   (announced ? kAlsoSee : "") + "A small key\n" + kP5);
  }
}

// In a game wrapped lines begin at the left margin, at each machine's
// screen width; a text that fills the line exactly and then ends with its
// own newline leaves an empty line.
TEST(Description, WrapsAtTheScreenWidthWithoutPrefix) {
  const std::string text = "abcdefghijklmnopqrstuvwxyz0123456789abcd";
  const std::pair<Machine, std::string> machines[] = {
      {Machine::Spectrum, text.substr(0, 32) + "\n" + text.substr(32) + "\n"},
      {Machine::Cpc, text + "\n\n"},
      {Machine::C64, text + "\n\n"},
  };
  for (const auto& [machine, description] : machines) {
    SCOPED_TRACE(static_cast<int>(machine));
    Fixture f(machine, true);
    f.locations[0] = text;
    f.objectStarts = {1, 254, 2};
    for (int prompt = 2; prompt <= 5; ++prompt)
      f.systemMessages[prompt] = "?";
    expectGame(f, "", kClear + description + "?\n");
  }
}

std::string invalidAddress(const char* address, const Fixture& f) {
  std::string advice = f.machine() == Machine::Spectrum
                           ? (f.later() ? "Try omitting the -L option.\n"
                                        : "Try including the -L option.\n")
                           : "Probably not a Quilled game.\n";
  return std::string("\nInvalid address ") + address + " requested. " + advice;
}

// A database whose tables lead outside the memory window ends the game
// with the invalid-address diagnostic, never a crash or a hang.
TEST(BadDatabase, ReadsOutsideTheWindow) {
  struct Case {
    const char* name;
    Machine machine;
    // Sets the fixture up; layout() builds it before the pokes.
    std::function<void(Fixture&)> change;
    std::string input{}, expectedOut{};
    const char* badAddress = nullptr;  // nullptr: the game plays on
  };
  auto pokeList = [](Fixture& f, uint16_t at, std::vector<uint8_t> bytes) {
    for (uint8_t b : bytes)
      f.poke(at++, b);
  };
  const Case cases[] = {
      {.name = "object starts 255 bytes before the end",
       .machine = Machine::Cpc,
       .change = [](Fixture& f) { f.pokeWord(f.layout().pointerBase + 20, 0xBF01); },
       .expectedOut = kClear + kHall + kAlsoSee +
                      "A brass lamp\nA small key\nA wool cloak\n" + kP3},
      {.name = "object starts 254 bytes before the end",
       .machine = Machine::Cpc,
       .change = [](Fixture& f) { f.pokeWord(f.layout().pointerBase + 20, 0xBF02); },
       .badAddress = "c000"},
      {.name = "object starts wrapping past ffff",
       .machine = Machine::Spectrum,
       .change = [](Fixture& f) { f.pokeWord(f.layout().pointerBase + 18, 0xFF02); },
       .badAddress = "0000"},
      {.name = "connection list running off the end",
       .machine = Machine::Cpc,
       .change =
           [&](Fixture& f) {
             f.pokeWord(f.layout().connectionTable, 0xBFFC);
             pokeList(f, 0xBFFC, {5, 1, 6, 1});
           },
       .input = "east\n",
       .expectedOut = kOpening + kP3,
       .badAddress = "c000"},
      {.name = "connection list wrapping past ffff",
       .machine = Machine::Spectrum,
       .change =
           [&](Fixture& f) {
             f.pokeWord(f.layout().connectionTable, 0xFFFE);
             pokeList(f, 0xFFFE, {5, 1});
           },
       .input = "east\n",
       .expectedOut = kOpening + kP3 + ">",
       .badAddress = "0000"},
      {.name = "connections of the new location outside",
       .machine = Machine::Cpc,
       .change = [](Fixture& f) { f.pokeWord(f.layout().connectionTable + 2, 0x1000); },
       .input = "east\nwest\n",
       .expectedOut = kOpening + kP3 + "\n" + kClear + kCorridor + kP5,
       .badAddress = "1000"},
      {.name = "process list running off the end, before the first prompt",
       .machine = Machine::Cpc,
       .change =
           [&](Fixture& f) {
             f.pokeWord(f.layout().processTable + 2, 0xBFFE);
             pokeList(f, 0xBFFE, {1, 2});
           },
       .expectedOut = kOpening,
       .badAddress = "c000"},
      {.name = "a later matching response running off: every entry is visited",
       .machine = Machine::Cpc,
       .change =
           [&](Fixture& f) {
             f.responses = {{25, 255, {}, {}}, {25, 255, {}, {}}};
             f.pokeWord(f.layout().responseTable + 6, 0xBFFE);
             pokeList(f, 0xBFFE, {1, 2});
           },
       .input = "look\n",
       .expectedOut = kOpening + kP3,
       .badAddress = "c000"},
      {.name = "the list of an unmatched response is never read",
       .machine = Machine::Cpc,
       .change = [](Fixture& f) { f.pokeWord(f.layout().responseTable + 6, 0x1000); },
       .input = "look\n",
       .expectedOut = kOpening + kP3 + kP5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.machine);
    c.change(f);
    expectGame(f, c.input, c.expectedOut,
               c.badAddress ? invalidAddress(c.badAddress, f) : "",
               c.badAddress ? 1 : 0);
  }
}

}  // namespace
