// SPDX-License-Identifier: GPL-3.0-or-later
// The dorvane-play program run as a player runs it: its command line, a
// fixture game played from piped commands with --seed 1 (standard output,
// standard error and the exit code compared byte for byte), transcripts,
// saved games, the # commands, and line editing at a terminal.  What it
// shares with the other programs: programs_test.cc.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/hash.h"
#include "formats/formats.h"
#include "formats/input_file.h"
#include "quill/layout.h"
#include "support/child_process.h"
#include "support/expected_text.h"
#include "support/fixture.h"
#include "support/in_process.h"
#include "support/real_games.h"
#include "support/tap_file.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

RunResult play(const Args& args, const std::string& input = "") {
  return runChild({.args = args,
                   .program = DORVANE_PLAY_BINARY,
                   .argv0 = "dorvane-play",
                   .input = input});
}

uint8_t op(Action action) {
  return static_cast<uint8_t>(opcodeOf(Layout::Later, action));
}

const std::string kHall = "You are in a dark hall.\nYou can also see:\nA brass lamp\n";
const std::string kCorridor = "You are in a long corridor.\n";
const std::string kOpening = kHall + "You have taken 0 turns.\n";

// The default game with the words and entries a session needs.
Fixture sessionFixture() {
  Fixture f(Machine::Spectrum, true);
  f.vocabulary.push_back({"QUIT", 30});
  f.vocabulary.push_back({"SAVE", 31});
  f.vocabulary.push_back({"LOAD", 32});
  f.responses = {{25, 255, {}, {op(Action::Desc)}},
                 {30, 255, {}, {op(Action::Quit), op(Action::Turns), op(Action::End)}},
                 {31, 255, {}, {op(Action::Save)}},
                 {32, 255, {}, {op(Action::Load)}},
                 {20, 22, {}, {op(Action::Get), 0, op(Action::Ok)}}};
  return f;
}

// ----------------------------------------------------------- command line

TEST(PlayCommandLine, HelpGoesToStandardOutput) {
  for (const char* help : {"--help", "-h"}) {
    const RunResult r = play({help});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.out.starts_with("Usage: dorvane-play [OPTION]... GAME\n")) << r.out;
    for (const char* option :
         {"--layout", "--seed", "--transcript", "--restore", "--width", "--reflow",
          "--screen", "--ascii", "--no-wait", "--program", "--from-start", "#undo",
          "#save FILE"})
      EXPECT_NE(r.out.find(option), std::string::npos) << option;
  }
}

struct RefusalCase {
  const char* name;
  Args args;  // "GAME" stands for a fixture game's path
  std::string err;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

const std::string kTry = "\nTry 'dorvane-play --help' for more information.\n";

const RefusalCase kRefusals[] = {
    {.name = "NoGame", .args = {}, .err = "dorvane-play: no game file given" + kTry},
    {.name = "TwoGames",
     .args = {"GAME", "other"},
     .err = "dorvane-play: one game at a time: other is one too many" + kTry},
    {.name = "UnknownOption",
     .args = {"GAME", "--colour"},
     .err = "dorvane-play: unknown option --colour" + kTry},
    {.name = "UnknownShortOption",
     .args = {"-x", "GAME"},
     .err = "dorvane-play: unknown option -x" + kTry},
    {.name = "MissingArgument",
     .args = {"GAME", "--seed"},
     .err = "dorvane-play: option --seed needs an argument" + kTry},
    {.name = "SeedNotANumber",
     .args = {"GAME", "-s", "12x"},
     .err = "dorvane-play: --seed 12x: a number from 0 to 4294967295" + kTry},
    {.name = "SeedTooLarge",
     .args = {"GAME", "--seed=4294967296"},
     .err = "dorvane-play: --seed 4294967296: a number from 0 to 4294967295" + kTry},
    {.name = "WidthTooNarrow",
     .args = {"GAME", "-w", "31"},
     .err = "dorvane-play: --width 31: a number from 32 to 127" + kTry},
    {.name = "WidthTooWide",
     .args = {"GAME", "--width", "128"},
     .err = "dorvane-play: --width 128: a number from 32 to 127" + kTry},
    {.name = "NoSuchLayout",
     .args = {"GAME", "--layout", "middle"},
     .err = "dorvane-play: --layout middle: the layouts are auto, early, later and c64" +
            kTry},
    {.name = "ProgramZero",
     .args = {"GAME", "-p", "0"},
     .err = "dorvane-play: --program 0: a number from 1 to 2147483647" + kTry},
    {.name = "ProgramNotANumber",
     .args = {"GAME", "--program", "two"},
     .err = "dorvane-play: --program two: a number from 1 to 2147483647" + kTry},
    {.name = "ProgramWithATail",
     .args = {"GAME", "-p2x"},
     .err = "dorvane-play: --program 2x: a number from 1 to 2147483647" + kTry},
    {.name = "ReflowAndScreen",
     .args = {"GAME", "--reflow", "--screen"},
     .err = "dorvane-play: --reflow and --screen exclude each other" + kTry},
};

class PlayRefusals : public testing::TestWithParam<RefusalCase> {};

INSTANTIATE_TEST_SUITE_P(PlayCommandLine, PlayRefusals, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PlayRefusals, SayWhyAndExitWith1) {
  const RefusalCase& c = GetParam();
  Fixture f(Machine::Spectrum, true);
  const std::string game = f.write();
  Args args = c.args;
  for (std::string& arg : args)
    if (arg == "GAME")
      arg = game;
  const RunResult r = play(args);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, c.err);
}

// A Spectrum game whose tables fit neither layout, or both, is not guessed
// at: the player is told so and pointed at --layout, which then decides.
TEST(PlayGameFile, LayoutThatCannotBeToldNamesTheOption) {
  Fixture f(Machine::Spectrum, true);
  const FixtureLayout l = f.build();
  f.poke(static_cast<uint16_t>(l.vocabulary + 1), 255);  // a letter no word holds
  const std::string game = f.write();
  RunResult r = play({game}, "look\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.starts_with("dorvane-play: " + game +
                                ": cannot tell the layout: the database fits neither layout"))
      << r.err;
  EXPECT_TRUE(r.err.ends_with("; choose one with --layout\n")) << r.err;
  r = play({game, "--seed", "1", "--layout", "later"}, "");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, kOpening + "What next?\n>\n");
}

// ------------------------------------------------------------- a session

TEST(PlaySession, PipedCommandsAreEchoedAfterThePrompt) {
  Fixture f = sessionFixture();
  const RunResult r = play({f.write(), "--seed", "1"}, "look\neast\nquit\ny\nn\n");
  EXPECT_EQ(r.out, kOpening + "What next?\n>LOOK\n" + kHall + "Tell me what to do.\n" +
                       ">EAST\n" + kCorridor + "Your orders?\n" + ">QUIT\n" +
                       "Do you want to quit?\n>y\nYou have taken 3 turns.\n"
                       "The end. Play again?\n>n\nGoodbye.\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exitCode, 0);
}

// The end of the input, #quit, and END answered no: each ends the game
// there, with exit code 0.
TEST(PlaySession, EndsWithExitCode0) {
  Fixture f = sessionFixture();
  for (const char* input : {"", "#quit\nlook\n", "quit\ny\nn\nlook\n"}) {
    SCOPED_TRACE(input);
    const RunResult r = play({f.write(), "--seed", "1"}, input);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find(">look"), std::string::npos) << "played on";
  }
}

TEST(PlaySession, ASeedRepeatsARunAndTheClockVariesIt) {
  Fixture f = sessionFixture();
  const std::string game = f.write();
  const std::string commands = "look\nlook\nlook\nlook\nlook\nlook\nlook\nlook\n";
  const RunResult first = play({game, "-s", "7"}, commands);
  EXPECT_EQ(play({game, "--seed=7"}, commands).out, first.out);
  EXPECT_NE(play({game, "--seed", "8"}, commands).out, first.out);
  // Two runs from the clock almost never draw the same eight prompts.
  int differing = 0;
  for (int i = 0; i < 3; ++i)
    differing += play({game}, commands).out != play({game}, commands).out;
  EXPECT_GT(differing, 0);
}

TEST(PlaySession, ATextWidthAndReflow) {
  Fixture f = sessionFixture();
  f.locations[0] = "A room whose text the author padded to  the screen, as the "
                   "authors did.";
  f.objects[0] = "A lamp";
  const std::string game = f.write();
  RunResult r = play({game, "--seed", "1"}, "");
  EXPECT_EQ(r.out,
            "A room whose text the author pad\nded to  the screen, as the autho\n"
            "rs did.\nYou can also see:\nA lamp\nYou have taken 0 turns.\nWhat next?\n>\n");
  r = play({game, "--seed", "1", "-w", "40"}, "");
  EXPECT_EQ(r.out,
            "A room whose text the author padded to\nthe screen, as the authors did.\n"
            "You can also see:\nA lamp\nYou have taken 0 turns.\nWhat next?\n>\n");
  r = play({game, "--seed", "1", "--reflow", "-w", "40"}, "");
  EXPECT_EQ(r.out,
            "A room whose text the author padded to\nthe screen, as the authors did.\n"
            "You can also see:\nA lamp\nYou have taken 0 turns.\nWhat next?\n>\n");
  // Without a terminal and without -w, paragraphs are 80 wide.
  r = play({game, "--seed", "1", "--reflow"}, "");
  EXPECT_EQ(r.out,
            "A room whose text the author padded to  the screen, as the authors did.\n"
            "You can also see:\nA lamp\nYou have taken 0 turns.\nWhat next?\n>\n");
}

// ------------------------------------------------------------ characters

// What SAVE and LOAD offer: the game's file name with .sav.
std::string saveNameOf(const std::string& game) {
  const std::string name = game.substr(game.rfind('/') + 1);
  return name.substr(0, name.rfind('.')) + ".sav";
}

RunResult playIn(const std::string& locale, const Args& args,
                 const std::string& input = "") {
  return runChild({.args = args,
                   .program = DORVANE_PLAY_BINARY,
                   .argv0 = "dorvane-play",
                   .input = input,
                   .locale = locale});
}

struct CharactersCase {
  const char* name;
  Machine machine;
  std::string codes;  // the first location's text
  std::string unicode, ascii;
};

void PrintTo(const CharactersCase& c, std::ostream* os) {
  *os << c.name;
}

const CharactersCase kCharacters[] = {
    {"Spectrum", Machine::Spectrum,
     "\x7f 1991, \x60"
     "5, \x5e, \x85, \x90.",
     "© 1991, £5, ↑, ▐, \xEF\xBF\xBD.", "? 1991, `5, ^, ?, ?."},
    {"Cpc", Machine::Cpc, "\xa4 1990, \xa7Oh', \x85, \xf0, \xc0.",
     "© 1990, ‘Oh', ▌, ↑, \xEF\xBF\xBD.", "? 1990, ?Oh', ?, ?, ?."},
    // Held normalised, which is ASCII already: never normalised twice.
    {"C64", Machine::C64, "Caf\xc5.", "cafE.", "cafE."},
};

class PlayCharacters : public testing::TestWithParam<CharactersCase> {};

INSTANTIATE_TEST_SUITE_P(PlaySession, PlayCharacters, testing::ValuesIn(kCharacters),
                         [](const auto& info) { return std::string(info.param.name); });

// In a UTF-8 locale the machine's characters show in Unicode; in the C
// locale, or with --ascii, those beyond ASCII show as "?", as the
// machine's own control codes always do.
TEST_P(PlayCharacters, ShowInUnicodeInAUtf8Locale) {
  const CharactersCase& c = GetParam();
  Fixture f(c.machine, true);
  f.locations[0] = c.codes;
  const std::string game = f.write();
  const Args args = {game, "--seed", "1"};
  const auto first = [](const RunResult& r) { return r.out.substr(0, r.out.find('\n')); };
  EXPECT_EQ(first(playIn("C.UTF-8", args)), c.unicode);
  EXPECT_EQ(first(playIn("C.UTF-8", {game, "--seed", "1", "--ascii"})), c.ascii);
  EXPECT_EQ(first(playIn("C", args)), c.ascii);
}

// The machine's characters are laid out as themselves, whichever way they
// are then shown: at the screen's edge a Spectrum's "©" stays no "?".
TEST(PlayMachineCharacters, AreLaidOutAlikeInEitherLocale) {
  Fixture f = sessionFixture();
  f.locations[0] = std::string(30, '.') +
                   " \x7f"
                   "Simon.";
  const Args args = {f.write(), "--seed", "1", "--reflow"};
  const auto first = [](const RunResult& r) { return r.out.substr(0, r.out.find('\n')); };
  EXPECT_EQ(first(playIn("C.UTF-8", args)), std::string(30, '.') + " ©Simon.");
  EXPECT_EQ(first(playIn("C", args)), std::string(30, '.') + " ?Simon.");
}

// The engine's own words are the player's, not the machine's: a file name
// is shown as it is in either locale, beyond ASCII and with the ^ and `
// that a Spectrum shows as an arrow and a pound.
TEST(PlayMachineCharacters, LeaveTheEnginesOwnWordsAsTheyAre) {
  Fixture f = sessionFixture();
  for (const std::string& game : {f.write("caf\xc3\xa9.sna"), f.write("up^and`.sna")}) {
    for (const char* locale : {"C", "C.UTF-8"}) {
      SCOPED_TRACE(game + " in " + locale);
      const RunResult r = playIn(locale, {game, "--seed", "1", "-w", "127"}, "save\n");
      EXPECT_NE(r.out.find("File name (Enter for " + saveNameOf(game) + "):\n"),
                std::string::npos)
          << r.out;
    }
  }
}

// One table of each machine's characters: every character code shows in
// play as the JSON export gives it.
TEST(PlayMachineCharacters, AreTheJsonExports) {
  for (Machine machine : {Machine::Spectrum, Machine::Cpc}) {
    SCOPED_TRACE(traitsOf(machine).name);
    Fixture f(machine, true);
    // Every code from 33 to the last character code, tokens aside.
    std::string codes;
    for (int code = 33; code < (machine == Machine::Spectrum ? 165 : 256); ++code)
      codes += static_cast<char>(code);
    f.locations[0] = codes;
    const std::string game = f.write();
    const RunResult played = playIn("C.UTF-8", {game, "--seed", "1"});
    std::string shown = played.out.substr(0, played.out.find("You can also see:"));
    std::erase(shown, '\n');
    const RunResult exported = runChild({.args = {"json", game},
                                         .program = DORVANE_EXPORT_BINARY,
                                         .argv0 = "dorvane-export"});
    const std::string text = nlohmann::json::parse(exported.out)["locations"][0]["text"];
    EXPECT_EQ(shown, text);
  }
}

TEST(PlaySession, AnAddressOutsideMemoryEndsTheRunWithExitCode1) {
  Fixture f = sessionFixture();
  f.responses.push_back({21, 255, {}, {op(Action::Message), 1}});  // DROP
  const FixtureLayout l = f.build();
  f.pokeWord(static_cast<uint16_t>(l.messageTextTable + 2), 0x4000);
  const RunResult r = play({f.write(), "--seed", "1", "--layout", "later"}, "drop\nlook\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, kOpening + "What next?\n>DROP\n");
  EXPECT_EQ(r.err, "dorvane-play: address 0x4000 outside memory while reading message 1\n");
}

TEST(PlaySession, AnOpcodeTheLayoutLacksWarnsOnce) {
  Fixture f = sessionFixture();
  f.responses.insert(f.responses.begin(), {25, 255, {}, {50, 51}});
  const FixtureLayout l = f.build();
  char warning[160];
  // The action lies behind the end of the entry's (no) conditions.
  snprintf(warning, sizeof warning,
           "dorvane-play: action 50 at 0x%04x is unknown to the later layout; it is "
           "skipped, as is any other\n",
           l.responseLists[0] + 1);
  // Such a database fits no layout for the detection: it is named.
  const RunResult r = play({f.write(), "--seed", "1", "-l", "later"}, "look\nlook\n");
  EXPECT_EQ(r.err, warning);
  EXPECT_EQ(r.exitCode, 0);
}

// -------------------------------------------------- transcripts and saves

TEST(PlayTranscript, HoldsEverythingShownCommandsIncluded) {
  Fixture f = sessionFixture();
  const std::string game = f.write();
  const std::string file = tempPath("game.txt");
  const RunResult r = play({game, "--seed", "1", "-t", file}, "look\neast\n#flags\n");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(readFile(file), r.out);

  // #transcript starts one in the middle of a game.
  const std::string later = tempPath("later.txt");
  const RunResult m =
      play({game, "--seed", "1", "-w", "127"}, "look\n#transcript " + later + "\neast\n");
  EXPECT_EQ(m.out, kOpening + "What next?\n>LOOK\n" + kHall + "Tell me what to do.\n" +
                       ">#transcript " + later + "\nWriting a transcript to " + later +
                       ".\n>EAST\n" + kCorridor + "Your orders?\n>\n");
  EXPECT_EQ(readFile(later), "Writing a transcript to " + later + ".\n>EAST\n" +
                                 kCorridor + "Your orders?\n>\n");
}

TEST(PlayTranscript, AFileThatCannotBeWrittenStopsTheRun) {
  Fixture f = sessionFixture();
  const std::string file = tempPath("dir") + "/game.txt";
  const RunResult r = play({f.write(), "-t", file}, "look\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "dorvane-play: " + file + ": No such file or directory\n");
}

// A transcript is emptied at its first byte: a run that fails before it
// shows anything leaves an older one as it was.
TEST(PlayTranscript, IsLeftAsItWasByARunThatShowsNothing) {
  Fixture f = sessionFixture();
  const std::string file = writeFile("yesterday.txt", {'o', 'l', 'd', '\n'});
  const RunResult r =
      play({"-t", file, "--restore", tempPath("none.sav"), f.write()}, "look\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(readFile(file), "old\n");
}

// A transcript whose folder is removed during the game is lost: the run
// says so at its end and fails.
TEST(PlayTranscript, RemovedWhileItIsWrittenFailsTheRun) {
  Fixture f = sessionFixture();
  const std::string folder = tempPath("removed");
  std::filesystem::create_directories(folder);
  const std::string file = folder + "/game.txt";
  HeldFifo commands("commands.fifo");
  Child child({.args = {f.write(), "--seed", "1", "-t", file},
               .program = DORVANE_PLAY_BINARY,
               .argv0 = "dorvane-play",
               .inputPath = commands.path(),
               .timeLimit = 20});
  ASSERT_TRUE(eventually([&] { return std::filesystem::exists(file); }, 10));
  std::filesystem::remove_all(folder);
  commands.write("look\n");
  commands.close();
  const RunResult r = child.wait();
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, kOpening + "What next?\n>LOOK\n" + kHall + "Tell me what to do.\n>\n");
  EXPECT_EQ(r.err,
            "dorvane-play: " + file +
                ": the file was removed while it was written; the output is lost\n");
}

// A game saved by #save, by SAVE, and taken up again by -r, #restore and
// LOAD, each at the state it was saved in.
TEST(PlaySaves, SavedAndRestoredEveryWay) {
  Fixture f = sessionFixture();
  const std::string game = f.write();
  const std::string one = tempPath("one.sav"), two = tempPath("two.sav");
  const std::string asked = "File name (Enter for " + saveNameOf(game) + "):\n>";
  RunResult r = play({game, "--seed", "1", "-w", "127"},
                     "get lamp\neast\n#save " + one + "\nsave\n" + two + "\n");
  EXPECT_EQ(r.out, kOpening + "What next?\n>GET LAMP\nOK.\nTell me what to do.\n>EAST\n" +
                       kCorridor + "Your orders?\n>#save " + one + "\nSaved to " + one +
                       ".\n>SAVE\n" + asked + two + "\nWhat now?\n>\n");
  EXPECT_EQ(r.exitCode, 0);

  // The lamp stays carried, the corridor is described afresh.
  r = play({game, "--seed", "1", "-r", one}, "#objects\n");
  EXPECT_EQ(r.out, kCorridor + "What next?\n>#objects\n  0 carried: A brass lamp\n"
                               "  1 carried: A small key\n  2 at 2: A wool cloak\n>\n");
  EXPECT_EQ(r.exitCode, 0);

  r = play({game, "--seed", "1", "-w", "127"},
           "#restore " + two + "\nwest\nload\n" + one + "\n");
  EXPECT_EQ(r.out, kOpening + "What next?\n>#restore " + two + "\n" + kCorridor +
                       "Tell me what to do.\n>WEST\n" +
                       "You are in a dark hall.\nYour orders?\n>LOAD\n" + asked + one +
                       "\n" + kCorridor + "What now?\n>\n");
}

// A save names its game: another game's save, a damaged file, one cut
// short and a file that is no save at all are refused, each in one line.
TEST(PlaySaves, RefusedWithAReason) {
  Fixture f = sessionFixture();
  const std::string game = f.write();
  Fixture other = sessionFixture();
  other.messages[0] = "The lamp is dark.";
  const std::string theirs = tempPath("theirs.sav");
  play({other.write(), "--seed", "1"}, "#save " + theirs + "\n");
  const std::string mine = tempPath("mine.sav");
  play({game, "--seed", "1"}, "#save " + mine + "\n");
  std::string bytes = readFile(mine);
  ASSERT_GT(bytes.size(), 30u);
  std::string damaged = bytes;
  damaged[20] ^= 1;
  const std::string damagedPath = writeFile("damaged.sav", {damaged.begin(), damaged.end()});
  const std::string shortPath = writeFile("short.sav", {bytes.begin(), bytes.begin() + 30});
  const std::string textPath = writeFile("text.sav", {'h', 'e', 'l', 'l', 'o', '\n'});
  const std::string missing = tempPath("missing.sav");
  // A save whose checksum holds, of a player at a location the game lacks.
  const std::string first = tempPath("first.sav");
  play({game, "--seed", "1"}, "#save " + first + "\n");
  const std::string saved = readFile(first);
  std::vector<uint8_t> forgedBytes(saved.begin(), saved.end());
  ASSERT_EQ(forgedBytes.size(), 65u);
  forgedBytes[18 + 35] = 200;
  const uint64_t sum = fnv1a64(forgedBytes.data(), forgedBytes.size() - 8);
  for (int i = 0; i < 8; ++i)
    forgedBytes[forgedBytes.size() - 8 + static_cast<size_t>(i)] =
        static_cast<uint8_t>(sum >> (8 * i));
  const std::string forged = writeFile("forged.sav", forgedBytes);
  // Nobody writes to the FIFO: opened for reading, it would wait for ever.
  const std::string fifo = tempPath("nobody.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

  const std::pair<std::string, std::string> cases[] = {
      {theirs, "it is a saved position of another game."},
      {damagedPath, "the file is damaged."},
      {shortPath, "the file is damaged."},
      {textPath, "not a saved game."},
      {missing, "No such file or directory"},
      {forged, "it puts the player at location 200, which the game does not have."},
      {fifo, "not a regular file"},
      {"/dev/zero", "not a regular file"},
  };
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE(path);
    const std::string line = "Cannot restore " + path + ": " + reason;
    RunResult r = play({game, "--seed", "1", "--restore", path}, "look\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "dorvane-play: " + line + "\n");
    // In the game, the refusal is shown on the screen, laid out at its
    // width, and the game goes on.
    r = play({game, "--seed", "1", "-w", "127"}, "#restore " + path + "\n");
    EXPECT_EQ(r.out, kOpening + "What next?\n>#restore " + path + "\n" + line + "\n>\n");
    EXPECT_EQ(r.exitCode, 0);
  }
}

TEST(PlaySaves, AFileThatCannotBeWrittenIsSaidInOneLine) {
  Fixture f = sessionFixture();
  const std::string game = f.write();
  const std::string fifo = tempPath("nobody.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {
      {tempPath("dir") + "/game.sav", "No such file or directory"},
      {fifo, "not a regular file"},
      {"/dev/null", "not a regular file"},
  };
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE(path);
    const RunResult r = play({game, "--seed", "1", "-w", "127"},
                             "save\n" + path + "\n#save " + path + "\n");
    EXPECT_FALSE(r.timedOut);
    const std::string line = "Cannot save to " + path + ": " + reason + "\n";
    EXPECT_EQ(r.out, kOpening + "What next?\n>SAVE\nFile name (Enter for " +
                         saveNameOf(game) + "):\n>" + path + "\n" + line +
                         "Tell me what to do.\n>#save " + path + "\n" + line + ">\n");
  }
  struct stat status;
  ASSERT_EQ(lstat("/dev/null", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
}

// A save that cannot be written whole (here past the file size limit,
// with SIGXFSZ ignored as a shell can leave it) keeps the save before it.
TEST(PlaySaves, AFailedSaveKeepsTheOneBefore) {
  Fixture f = sessionFixture();
  const std::string game = f.write();
  const std::string path = tempPath("kept.sav");
  play({game, "--seed", "1"}, "#save " + path + "\n");
  const std::string before = readFile(path);
  ASSERT_EQ(before.size(), 65u);
  // Standard output is a pipe, which no size limit applies to.
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  const RunResult r =
      runChild({.args = {"-c", "trap '' XFSZ; ulimit -f 0; exec \"$0\" \"$@\"",
                         DORVANE_PLAY_BINARY, game, "--seed", "1", "-w", "127"},
                .program = "/bin/sh",
                .input = "get lamp\n#save " + path + "\n",
                .outputFd = ends[1]});
  close(ends[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<size_t>(n));
  close(ends[0]);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(
      out.find(">#save " + path + "\nCannot save to " + path + ": File too large\n"),
      std::string::npos)
      << out;
  EXPECT_EQ(readFile(path), before);
}

// Neither a transcript nor a save is ever written onto the game's own
// file, by its name or a link of either kind: -t is refused before the
// game is read, the # commands and the game's SAVE in the game.
TEST(PlaySaves, NeverOntoTheGame) {
  Fixture f = sessionFixture();
  const std::string game = f.write();
  const std::string original = readFile(game);
  const std::string soft = tempPath("soft.sna"), hard = tempPath("hard.sna");
  ASSERT_EQ(symlink(game.c_str(), soft.c_str()), 0);
  ASSERT_EQ(link(game.c_str(), hard.c_str()), 0);
  for (const std::string& path : {game, soft, hard}) {
    SCOPED_TRACE(path);
    const std::string refusal = path + " is the input file; it is left as it is\n";
    RunResult r = play({"-t", path, game}, "look\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "dorvane-play: -t " + refusal);
    r = play({game, "--seed", "1", "-w", "127"},
             "#transcript " + path + "\n#save " + path + "\nsave\n" + path + "\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, kOpening + "What next?\n>#transcript " + path + "\n" + refusal +
                         ">#save " + path + "\n" + refusal +
                         ">SAVE\nFile name (Enter for " + saveNameOf(game) + "):\n>" +
                         path + "\n" + refusal + "Tell me what to do.\n>\n");
    EXPECT_EQ(readFile(game), original);
  }
}

// ------------------------------------------------- the games of one tape

// Location 0's text in a listing as the game shows it: the listing's
// indent of six and the blanks that pad each line dropped.
std::string locationZeroAsShown(const std::string& listing) {
  const size_t first = listing.find("Location 0:\n");
  const size_t end = listing.find(": Location 1:\n");
  if (first == std::string::npos || end == std::string::npos)
    return "";
  const std::string block = listing.substr(first + 12, listing.rfind('\n', end) + 1 - first - 12);
  std::string shown;
  for (size_t at = 0; at < block.size();) {
    const size_t newline = block.find('\n', at);
    std::string line = block.substr(at, newline - at);
    line.erase(0, std::min<size_t>(6, line.size()));
    line.erase(line.find_last_not_of(' ') + 1);
    shown += line + "\n";
    at = newline + 1;
  }
  return shown;
}

// A tape of two games, told apart by their places: the session's game
// ("alpha"), then one on a moor ("beta"), each with its loader.
struct TwoGameTape {
  Fixture first = sessionFixture();
  Fixture second = moorFixture();
  std::string path;

  TwoGameTape() {
    std::vector<uint8_t> tape = windowTape(first.memory(), "alpha");
    const std::vector<uint8_t> more = windowTape(second.memory(), "beta");
    tape.insert(tape.end(), more.begin(), more.end());
    path = writeFile("games.tap", tape);
  }

  static Fixture moorFixture() {
    Fixture f = sessionFixture();
    f.locations = {"You are on a windy moor.", "You are in a dry ditch.",
                   "You are by a stone."};
    return f;
  }
};

// What loading the tape says when it reads program `chosen` of "alpha"
// and "beta".
std::string tapeNotes(int chosen) {
  const char* const names[] = {"alpha", "beta"};
  std::string notes = "TAP tape read.\nProgram " + std::to_string(chosen) + " of 2 read: \"" +
                      names[chosen - 1] + "\".\n";
  const int other = 3 - chosen;
  return notes + "Program " + std::to_string(other) + ": \"" + names[other - 1] +
         "\" (read it with --program " + std::to_string(other) +
         " of dorvane-play or dorvane-export).\n";
}

struct ProgramCase {
  const char* name;
  Args options;
  int plays;  // 1 or 2: the game played; 0: none
};

void PrintTo(const ProgramCase& c, std::ostream* os) {
  *os << c.name;
}

const ProgramCase kProgramCases[] = {
    {.name = "NoOptionPlaysTheFirst", .options = {}, .plays = 1},
    {.name = "ProgramOne", .options = {"-p", "1"}, .plays = 1},
    {.name = "ProgramTwo", .options = {"-p", "2"}, .plays = 2},
    {.name = "LongProgramTwo", .options = {"--program=2"}, .plays = 2},
    {.name = "ProgramThreeIsNotThere", .options = {"--program", "3"}, .plays = 0},
};

class PlayProgram : public testing::TestWithParam<ProgramCase> {};

INSTANTIATE_TEST_SUITE_P(PlayTape, PlayProgram, testing::ValuesIn(kProgramCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The game played is the one a .sna of its memory alone holds, its saves
// named after the tape and the program.
TEST_P(PlayProgram, PlaysTheGameChosen) {
  const ProgramCase& c = GetParam();
  TwoGameTape tape;
  const std::string saved = tempPath("moor.sav");
  const std::string input = "look\neast\nsave\n" + saved + "\n";
  const RunResult r = play(cat({tape.path, "--seed", "1", "-w", "127"}, c.options), input);
  if (c.plays == 0) {
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "dorvane-play: " + tape.path +
                         ": there is no program 3; the TAP tape holds 2:\n"
                         "  program 1: \"alpha\"\n"
                         "  program 2: \"beta\"\n");
    return;
  }
  Fixture& game = c.plays == 1 ? tape.first : tape.second;
  const std::string sna = game.write();
  const RunResult alone = play({sna, "--seed", "1", "-w", "127"}, input);
  ASSERT_EQ(alone.exitCode, 0) << alone.err;
  std::string expected = alone.out;
  std::string offered = saveNameOf(tape.path);  // NN-games.sav
  if (c.plays == 2)
    offered.insert(offered.size() - 4, "-2");
  const size_t at = expected.find(saveNameOf(sna));
  ASSERT_NE(at, std::string::npos) << expected;
  expected.replace(at, saveNameOf(sna).size(), offered);
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.err, tapeNotes(c.plays));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find(c.plays == 1 ? "dark hall" : "windy moor"), std::string::npos);
}

// A program that is no Quill game is named as such, not the whole tape.
TEST(PlayTape, AProgramWithoutADatabaseIsNamed) {
  TwoGameTape tape;
  std::vector<uint8_t> blank(65536, 0);
  std::vector<uint8_t> bytes = windowTape(tape.first.memory(), "alpha");
  const std::vector<uint8_t> more = windowTape(blank, "beta");
  bytes.insert(bytes.end(), more.begin(), more.end());
  const std::string path = writeFile("games.tap", bytes);
  const RunResult r = play({path, "-p", "2"}, "look\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, tapeNotes(2) + "dorvane-play: program 2 of " + path +
                       ": the image holds no Quill database (no signature)\n");
}

// "The Gerbil Riot of '67" holds two games: each is played from its first
// location, whose text is the one dorvane lists.
TEST(PlayTapeReal, GerbilRiotThenDancesWithBunnyRabbits) {
  const std::string tape = realGame("gerbil-riot.tzx");
  if (tape.empty())
    GTEST_SKIP() << missingRealGame("gerbil-riot.tzx");
  const struct {
    Args options;
    int program;
    const char* title;
  } cases[] = {
      {{}, 1, "The Gerbil Riot of '67"},
      {{"-p", "2"}, 2, "'DANCES WITH BUNNY RABBITS'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const RunResult r = play(cat({tape, "--seed", "1"}, c.options), "");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string listing = listingOf(
        loadImage(readInputFile(tape), LoadChoice{.program = c.program}), Layout::Later);
    const std::string text = locationZeroAsShown(listing);
    ASSERT_NE(text.find(c.title), std::string::npos) << text;
    EXPECT_EQ(r.out.substr(0, text.size()), text);
  }
}

// -------------------------------------------------------- lost output

// A closed standard output stays closed to writing: the transcript,
// opened next, does not take its place and receive the game twice.  (The
// lost output of every program: programs_test.cc.)
TEST(PlayLostOutput, AClosedStdoutIsNotTheTranscript) {
  Fixture f = sessionFixture();
  const std::string transcript = tempPath("lost.txt");
  const RunResult r = runChild({.args = {f.write(), "--seed", "1", "-t", transcript},
                                .program = DORVANE_PLAY_BINARY,
                                .argv0 = "dorvane-play",
                                .inputPath = "/dev/zero",
                                .closed = {1},
                                .timeLimit = 20});
  EXPECT_FALSE(r.timedOut) << "went on after the output was lost";
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "dorvane-play: stdout: Bad file descriptor\n");
  EXPECT_EQ(readFile(transcript), kOpening + "What next?\n");
}

// ---------------------------------------------------------- # commands

TEST(PlayMetaCommands, UndoGoesBackAPromptAtATime) {
  Fixture f = sessionFixture();
  const RunResult r = play({f.write(), "--seed", "1"},
                           "get lamp\neast\n#undo\n#undo\n#undo\n#objects\n");
  EXPECT_EQ(r.out, kOpening + "What next?\n>GET LAMP\nOK.\nTell me what to do.\n" +
                       ">EAST\n" + kCorridor + "Your orders?\n" +  //
                       ">#undo\nYou are in a dark hall.\n" +       // the lamp carried
                       ">#undo\n" + kHall +                        // the lamp back
                       ">#undo\nThere is nothing to undo.\n" +
                       ">#objects\n  0 at 0: A brass lamp\n  1 carried: A small key\n"
                       "  2 at 2: A wool cloak\n>\n");
}

TEST(PlayMetaCommands, FlagsRestartHelpAndTheUnknown) {
  Fixture f = sessionFixture();
  const RunResult r = play({f.write(), "--seed", "1"},
                           "east\n#flags\n#restart\n#help\n#Quux\n#save\n");
  EXPECT_EQ(r.out, kOpening + "What next?\n>EAST\n" + kCorridor +
                       "Tell me what to do.\n" +
                       ">#flags\n"
                       " 0:  0   1:  1   2:  0   3:  0\n"
                       " 4:  0   5:  0   6:  0   7:  0\n"
                       " 8:  0   9:  0  10:  0  11:  0\n"
                       "12:  0  13:  0  14:  0  15:  0\n"
                       "16:  0  17:  0  18:  0  19:  0\n"
                       "20:  0  21:  0  22:  0  23:  0\n"
                       "24:  0  25:  0  26:  0  27:  0\n"
                       "28:  0  29:  0  30:  0  31:  1\n"
                       "32:  0  33:  3  34:255  35:  1\n"
                       ">#restart\n" +
                       kOpening + "Your orders?\n" +
                       ">#help\n#undo: back one turn\n#save FILE: save the game\n"
                       "#restore FILE: back to a save\n#restart: start again\n"
                       "#transcript FILE: copy to FILE\n#flags, #objects: the state\n"
                       "#quit: leave the game\n#help: this list\n"
                       ">#Quux\n#quux? See #help.\n"
                       ">#save\n#save needs a file name.\n>\n");
}

// ------------------------------------------------------------ a terminal

// dorvane-play on the session fixture at a pseudo-terminal, the game's
// text to a file.  Keys are typed only once the line editor holds the
// terminal (a prompt drawn, the terminal out of its line mode): typed
// ahead of it, the terminal's own line discipline would take them.  Each
// line ends in a newline on the terminal, and the next prompt follows it.
class TerminalGame {
 public:
  bool ok() const { return terminal_.ok(); }

  void start() {
    child_.emplace(ChildSetup{.args = {game_.write(), "--seed", "1", "--no-wait"},
                              .program = DORVANE_PLAY_BINARY,
                              .argv0 = "dorvane-play",
                              .outputPath = out_,
                              .terminal = terminal_.path(),
                              .timeLimit = 20});
  }

  /// Whether a prompt stands after the lines typed so far, the editor
  /// holding the terminal; false after 20 seconds.
  bool prompted() {
    return eventually(
        [&] {
          shown_ += terminal_.shown();
          size_t from = 0;
          for (size_t i = 0; i < lines_ && from != std::string::npos; ++i)
            from = shown_.find('\n', from + (i > 0 ? 1 : 0));
          return from != std::string::npos &&
                 shown_.find('>', from) != std::string::npos &&
                 !(terminal_.localFlags() & ICANON);
        },
        20);
  }

  void type(const std::string& keys) {
    terminal_.type(keys);
    lines_ += static_cast<size_t>(std::count(keys.begin(), keys.end(), '\r'));
  }

  /// The end of the input at the next prompt, and how the run ended.
  RunResult end() {
    EXPECT_TRUE(prompted()) << shown_;
    terminal_.type("\x04");
    return child_->wait();
  }

  const std::string& shown() const { return shown_; }
  std::string out() const { return readFile(out_); }

 private:
  Terminal terminal_;
  Fixture game_ = sessionFixture();
  std::string out_ = writeFile("terminal.out", {});
  std::optional<Child> child_;
  std::string shown_;
  size_t lines_ = 0;  // typed so far
};

// At a terminal the line is edited: the prompt ">" is drawn there, a typed
// mistake is rubbed out, the cursor moves, and the game sees the line as
// it was left.
TEST(PlayTerminal, EditsTheLineAfterThePrompt) {
  TerminalGame t;
  if (!t.ok())
    GTEST_SKIP() << "no pseudo-terminal available";
  t.start();
  ASSERT_TRUE(t.prompted()) << "no prompt on the terminal: " << t.shown();
  // A rubout, then back to the start of the line for the missing letter.
  t.type(
      "asx\x7ft\x01"
      "e\r");
  ASSERT_TRUE(t.prompted()) << t.shown();
  EXPECT_NE(t.out().find(kCorridor), std::string::npos) << t.out();
  const RunResult r = t.end();
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(t.out(), kOpening + "What next?\n" + kCorridor + "Tell me what to do.\n");
}

// The line editor shows the typing, so the game echoes nothing there.  An
// empty line is no command: the cursor has moved on, so the prompt is
// drawn again.  A line cut at the Spectrum's 30 characters is said to be.
TEST(PlayTerminal, PromptsAgainAfterAnEmptyLineAndSaysALineWasCut) {
  TerminalGame t;
  if (!t.ok())
    GTEST_SKIP() << "no pseudo-terminal available";
  t.start();
  ASSERT_TRUE(t.prompted()) << t.shown();
  t.type("\r");
  ASSERT_TRUE(t.prompted()) << t.shown();
  EXPECT_EQ(t.out(), kOpening + "What next?\n");
  t.type("east, then on past the thirty characters\r");
  const RunResult r = t.end();
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(t.out(), kOpening + "What next?\n(Cut to 30 characters.)\n" + kCorridor +
                         "Tell me what to do.\n");
}

// A description that the author padded for the Spectrum's 32 columns.
Fixture paddedFixture() {
  Fixture f = sessionFixture();
  f.locations[0] =
      "You stand in a long, echoing    hall of grey stone. Doors lead  "
      "north and south, and a stair    climbs into the dark.";
  return f;
}

// The part of `text` from `from` up to `to`, searched from `start`; ""
// when `from` is not there.
std::string between(const std::string& text, const std::string& from,
                    const std::string& to, size_t start = 0) {
  const size_t begin = text.find(from, start);
  if (begin == std::string::npos)
    return "";
  const size_t end = text.find(to, begin);
  return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// dorvane-play with standard input and output on `terminal`.
struct TerminalPlay {
  TerminalPlay(Terminal& terminal, const std::string& game, Args options)
      : terminal(terminal),
        child({.args = withGame(game, options),
               .program = DORVANE_PLAY_BINARY,
               .argv0 = "dorvane-play",
               .outputPath = terminal.path(),
               .terminal = terminal.path(),
               .timeLimit = 20}) {}

  static Args withGame(const std::string& game, Args options) {
    options.insert(options.begin(), game);
    return options;
  }

  // Waits until the line editor holds the terminal with a prompt drawn
  // after `after`, looked for from `start` of the shown text.  That is
  // kept without the carriage returns the terminal puts before line ends.
  bool awaitPrompt(const std::string& after = "", size_t start = 0) {
    return eventually(
        [&] {
          for (char c : terminal.shown())
            if (c != '\r')
              shown += c;
          const size_t from = shown.find(after, start);
          return from != std::string::npos &&
                 shown.find('>', from + after.size()) != std::string::npos &&
                 !(terminal.localFlags() & ICANON);
        },
        20);
  }

  Terminal& terminal;
  Child child;
  std::string shown;
};

const std::string kDescriptionAt50 =
    "You stand in a long, echoing hall of grey stone.\n"
    "Doors lead north and south, and a stair climbs\n"
    "into the dark.\n";
const std::string kDescriptionAt70 =
    "You stand in a long, echoing hall of grey stone. Doors lead north and\n"
    "south, and a stair climbs into the dark.\n";

// At a terminal the author's paragraphs are wrapped at its width, and a
// resize takes effect with the reply to the next command.
TEST(PlayTerminal, ReflowsByDefaultAndFollowsAResize) {
  Terminal terminal;
  if (!terminal.ok())
    GTEST_SKIP() << "no pseudo-terminal available";
  terminal.resize(50, 24);
  Fixture f = paddedFixture();
  TerminalPlay run(terminal, f.write(), {"--seed", "1", "--no-wait"});
  ASSERT_TRUE(run.awaitPrompt()) << run.shown;
  EXPECT_EQ(between(run.shown, "You stand", "You can"), kDescriptionAt50) << run.shown;
  terminal.resize(70, 24);
  const size_t typed = run.shown.size();
  terminal.type("look\r");
  ASSERT_TRUE(run.awaitPrompt("You can also see", typed)) << run.shown;
  EXPECT_EQ(between(run.shown, "You stand", "You can", typed), kDescriptionAt70)
      << run.shown;
  terminal.type("\x04");
  const RunResult r = run.child.wait();
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
}

// --screen, -w without --reflow, and --reflow with -w show at a terminal
// what they show through a pipe.
TEST(PlayTerminal, ShowsWhatAPipeShowsWhenTheLayoutIsChosen) {
  Terminal terminal;
  if (!terminal.ok())
    GTEST_SKIP() << "no pseudo-terminal available";
  terminal.resize(50, 24);
  Fixture f = paddedFixture();
  const std::string game = f.write();
  for (const Args& options :
       {Args{"--screen"}, Args{"-w", "40"}, Args{"--reflow", "-w", "60"}}) {
    SCOPED_TRACE(options.front());
    Args args = {"--seed", "1", "--no-wait"};
    args.insert(args.end(), options.begin(), options.end());
    const std::string piped =
        between(play(TerminalPlay::withGame(game, args)).out, "You stand", "You can");
    ASSERT_NE(piped, "");
    TerminalPlay run(terminal, game, args);
    ASSERT_TRUE(run.awaitPrompt()) << run.shown;
    EXPECT_EQ(between(run.shown, "You stand", "You can"), piped) << run.shown;
    terminal.type("\x04");
    EXPECT_EQ(run.child.wait().exitCode, 0);
  }
}

// The one process `parent` started, 0 until it has.
pid_t onlyChildOf(pid_t parent) {
  const std::string children = readFile("/proc/" + std::to_string(parent) + "/task/" +
                                        std::to_string(parent) + "/children");
  return static_cast<pid_t>(atoi(children.c_str()));
}

// A signal that ends dorvane-play at a terminal, at the prompt or while it
// waits for a key, leaves the terminal in its line mode with its echo, and
// ends dorvane-play alone: the shell that started it, in the same process
// group, is not sent the signal too (its trap would say so).
TEST(PlayTerminal, ASignalRestoresTheTerminalAndEndsOnlyThePlayer) {
  Fixture f = sessionFixture();
  f.vocabulary.push_back({"WAIT", 33});
  f.responses.push_back({33, 255, {}, {op(Action::Anykey)}});
  const std::string game = f.write();
  for (bool waiting : {false, true}) {
    for (int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) {
      SCOPED_TRACE(std::string(waiting ? "waiting for a key, " : "at the prompt, ") +
                   strsignal(signal));
      Terminal terminal;
      if (!terminal.ok())
        GTEST_SKIP() << "no pseudo-terminal available";
      Child shell(
          {.args = {"-c",
                    "ulimit -c 0; trap 'echo the shell got it >&2' HUP INT QUIT TERM; "
                    "\"$0\" \"$@\"; echo \"ended $?\" >&2",
                    DORVANE_PLAY_BINARY, game, "--seed", "1"},
           .program = "/bin/sh",
           .outputPath = writeFile("signalled.out", {}),
           .terminal = terminal.path(),
           .timeLimit = 20});
      std::string shown;
      const auto editing = [&] {
        shown += terminal.shown();
        return shown.find('>') != std::string::npos && !(terminal.localFlags() & ICANON);
      };
      ASSERT_TRUE(eventually(editing, 20)) << shown;
      if (waiting) {
        terminal.type("wait\r");
        // The raw key is read with the terminal's signals off.
        ASSERT_TRUE(eventually([&] { return !(terminal.localFlags() & ISIG); }, 20));
      }
      pid_t player = 0;
      ASSERT_TRUE(
          eventually([&] { return (player = onlyChildOf(shell.pid())) > 0; }, 10));
      kill(player, signal);
      const RunResult r = shell.wait();
      EXPECT_FALSE(r.timedOut);
      // The shell may name the signal first.
      EXPECT_EQ(r.err.find("the shell got it"), std::string::npos) << r.err;
      EXPECT_TRUE(r.err.ends_with("ended " + std::to_string(128 + signal) + "\n"))
          << r.err;
      EXPECT_EQ(terminal.localFlags() & (ICANON | ECHO | ISIG),
                static_cast<unsigned>(ICANON | ECHO | ISIG));
    }
  }
}

}  // namespace
