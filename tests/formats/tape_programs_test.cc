// SPDX-License-Identifier: GPL-3.0-or-later
// Tapes that hold several games, one after another as they were sold: each
// program is a BASIC header and the blocks up to the next, and each must
// list exactly as a .sna of that program's memory alone does, however the
// programs before and after it overlap it in memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "apps/common/load_notes.h"
#include "base/stop.h"
#include "formats/formats.h"
#include "formats/input_file.h"
#include "quill/layout.h"
#include "support/address_sanitizer.h"
#include "support/child_process.h"
#include "support/expected_text.h"
#include "support/fixture.h"
#include "support/in_process.h"
#include "support/real_games.h"
#include "support/spectrum_files.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

// ---- Three games, told apart by their places

Fixture game(bool later, const std::string& place) {
  Fixture f(Machine::Spectrum, later);
  f.locations = {"You are in the " + place + " hall.",
                 "You are in the " + place + " corridor.",
                 "You are in the " + place + " cellar."};
  f.build();
  return f;
}

// A: later, its graphics (1 to 168) where a fresh machine has its own.
// B: later, at the same addresses as A but loading only its tables, far
// less than A; its graphics are the fresh machine's zeros, so any byte of
// A left behind shows in B's graphics dump.
// C: early, the whole window.
struct Games {
  Fixture a = game(true, "amber");
  Fixture b = bGame();
  Fixture c = game(false, "cobalt");

  static Fixture bGame() {
    Fixture f = game(true, "beryl");
    f.udg = std::vector<uint8_t>(168, 0);
    f.build();
    return f;
  }
};

std::vector<TapeBlock> whole(Fixture& f) {
  return codeBlock(f.memory(), 0x5C00, 0xA400);
}

// Only the database: from its signature to its last table.
std::vector<TapeBlock> tablesOnly(Fixture& f) {
  const FixtureLayout& l = f.layout();
  return codeBlock(f.memory(), l.signature, l.end - l.signature);
}

// ---- Reading a program in-process

InputFile fileOf(const std::string& path) {
  return readInputFile(path);
}

// As the programs load it, the notes left unread.
LoadedImage load(const std::string& path, int program) {
  Notes notes;
  return loadProgram(fileOf(path), LoadChoice{.program = program}, notes.file());
}

Layout layoutOf(Fixture& f) {
  return f.later() ? Layout::Later : Layout::Early;
}

// ---- Every tape, every program

struct Expected {
  const char* name;  // on the tape
  Fixture Games::*game;
};

struct ProgramTape {
  const char* name;
  const char* fileName;
  std::function<Bytes(Games&)> make;
  std::vector<Expected> programs;
  const char* format;
};

void PrintTo(const ProgramTape& t, std::ostream* os) { *os << t.name; }

std::vector<TapeBlock> twoPrograms(Games& g) {
  return basicLoader("alpha") + whole(g.a) + basicLoader("beta") + tablesOnly(g.b);
}

const ProgramTape kTapes[] = {
    {.name = "TwoProgramsTap",
     .fileName = "games.tap",
     .make = [](Games& g) { return tapFile(twoPrograms(g)); },
     .programs = {{"alpha", &Games::a}, {"beta", &Games::b}},
     .format = "TAP tape"},
    {.name = "ThreeProgramsTzx",
     .fileName = "games.tzx",
     .make =
         [](Games& g) {
           return tzxFile(twoPrograms(g) + basicLoader("gamma") + whole(g.c));
         },
     .programs = {{"alpha", &Games::a}, {"beta", &Games::b}, {"gamma", &Games::c}},
     .format = "TZX tape"},
    // Back again: the early game first, then the later one over it.
    {.name = "EarlyThenLaterTzx",
     .fileName = "games.tzx",
     .make =
         [](Games& g) {
           return tzxFile(basicLoader("gamma") + whole(g.c) + basicLoader("beta") +
                          tablesOnly(g.b));
         },
     .programs = {{"gamma", &Games::c}, {"beta", &Games::b}},
     .format = "TZX tape"},
    // CODE blocks before any BASIC header belong to the first program.
    {.name = "CodeBeforeTheFirstProgram",
     .fileName = "games.tzx",
     .make =
         [](Games& g) {
           return tzxFile(whole(g.a) + basicLoader("alpha") + basicLoader("beta") +
                          tablesOnly(g.b));
         },
     .programs = {{"alpha", &Games::a}, {"beta", &Games::b}},
     .format = "TZX tape"},
    {.name = "GzippedTwoPrograms",
     .fileName = "games.tap.gz",
     .make = [](Games& g) { return gzip(tapFile(twoPrograms(g))); },
     .programs = {{"alpha", &Games::a}, {"beta", &Games::b}},
     .format = "TAP tape"},
};

class EveryProgramTape : public testing::TestWithParam<ProgramTape> {};

INSTANTIATE_TEST_SUITE_P(TapePrograms, EveryProgramTape, testing::ValuesIn(kTapes),
                         [](const auto& info) { return info.param.name; });

TEST_P(EveryProgramTape, EachProgramListsAsTheSnaOfItsOwnMemory) {
  Games games;
  const ProgramTape& t = GetParam();
  const std::string tape = writeFile(t.fileName, t.make(games));
  for (size_t i = 0; i < t.programs.size(); ++i) {
    SCOPED_TRACE(t.programs[i].name);
    Fixture& f = games.*(t.programs[i].game);
    const int number = static_cast<int>(i) + 1;
    const LoadedImage program = load(tape, number);
    const LoadedImage sna = load(f.write(), 1);
    for (bool verbose : {false, true})
      EXPECT_EQ(listingOf(program, layoutOf(f), verbose),
                listingOf(sna, layoutOf(f), verbose));
    EXPECT_EQ(program.program, number);
    EXPECT_EQ(program.format, t.format);
  }
}

TEST_P(EveryProgramTape, TheCatalogueAndTheImageNameEveryProgram) {
  Games games;
  const ProgramTape& t = GetParam();
  const std::string tape = writeFile(t.fileName, t.make(games));
  const Catalogue catalogue = catalogueOf(fileOf(tape));
  EXPECT_EQ(catalogue.machine, Machine::Spectrum);
  EXPECT_EQ(catalogue.format, t.format);
  const LoadedImage image = load(tape, 1);
  for (const std::vector<ProgramEntry>* programs : {&catalogue.programs, &image.programs}) {
    ASSERT_EQ(programs->size(), t.programs.size());
    for (size_t i = 0; i < t.programs.size(); ++i) {
      EXPECT_EQ((*programs)[i].number, static_cast<int>(i) + 1);
      EXPECT_EQ((*programs)[i].name, t.programs[i].name);
    }
  }
}

// Loading every program in one go (the catalogue's way) gives each what
// loading it alone gives, notes and all, in order.
TEST_P(EveryProgramTape, LoadingEachGivesWhatLoadingItAloneGives) {
  Games games;
  const ProgramTape& t = GetParam();
  const std::string tape = writeFile(t.fileName, t.make(games));
  std::vector<ProgramLoad> loads;
  loadEachProgram(fileOf(tape),
                  [&](const ProgramLoad& program) { loads.push_back(program); });
  ASSERT_EQ(loads.size(), t.programs.size());
  std::string each, alone;
  for (size_t i = 0; i < loads.size(); ++i) {
    SCOPED_TRACE(t.programs[i].name);
    const int number = static_cast<int>(i) + 1;
    const LoadedImage expected = loadImage(fileOf(tape), LoadChoice{.program = number});
    alone += noteLines(tape, expected);
    EXPECT_EQ(loads[i].number, number);
    EXPECT_EQ(loads[i].format, t.format);
    EXPECT_FALSE(loads[i].failure);
    ASSERT_TRUE(loads[i].image);
    each += noteLines(tape, *loads[i].image);
    EXPECT_EQ(loads[i].image->program, number);
    EXPECT_EQ(loads[i].image->programs.size(), t.programs.size());
    EXPECT_EQ(loads[i].image->notes, expected.notes);
    EXPECT_TRUE(loads[i].image->memory.bytes == expected.memory.bytes);
  }
  EXPECT_EQ(each, alone);
}

// The program itself reads the first, and says what else is there.
TEST_P(EveryProgramTape, DorvaneReadsTheFirstAndNamesTheOthers) {
  Games games;
  const ProgramTape& t = GetParam();
  const std::string tape = writeFile(t.fileName, t.make(games));
  Fixture& first = games.*(t.programs[0].game);
  const Args layout = first.later() ? Args{"-L"} : Args{};
  const RunResult sna = runDorvane(cat({first.write()}, layout));
  ASSERT_EQ(sna.exitCode, 0) << sna.err;
  const RunResult r = runDorvane(cat({tape}, layout));
  std::string notes = std::string(t.format) + " read.\nProgram 1 of " +
                      std::to_string(t.programs.size()) + " read: \"" +
                      t.programs[0].name + "\".\n";
  for (size_t i = 1; i < t.programs.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    notes += "Program " + n + ": \"" + t.programs[i].name +
             "\" (read it with --program " + n +
             " of dorvane-play or dorvane-export).\n";
  }
  EXPECT_EQ(r.out, sna.out);
  EXPECT_EQ(r.err, notes + sna.err);
  EXPECT_EQ(r.exitCode, 0);
}

// ---- Choosing what is not there

std::string stopMessage(const std::function<void()>& work, int& exitCode) {
  try {
    work();
  } catch (const RunStop& stop) {
    exitCode = stop.exitCode;
    return stop.message;
  }
  exitCode = 0;
  return "";
}

TEST(TapePrograms, ANumberBeyondTheTapeIsRefusedWithWhatIsThere) {
  Games games;
  const std::string tape = writeFile("games.tap", tapFile(twoPrograms(games)));
  for (int program : {3, 0, -1}) {
    SCOPED_TRACE(program);
    int exitCode;
    const std::string message =
        stopMessage([&] { load(tape, program); }, exitCode);
    EXPECT_EQ(message, tape + ": there is no program " + std::to_string(program) +
                           "; the TAP tape holds 2:\n"
                           "  program 1: \"alpha\"\n"
                           "  program 2: \"beta\"\n");
    EXPECT_EQ(exitCode, 1);
  }
}

TEST(TapePrograms, ASnapshotHoldsOneProgramWithoutAName) {
  Games games;
  const std::string sna = games.c.write();
  const Catalogue catalogue = catalogueOf(fileOf(sna));
  ASSERT_EQ(catalogue.programs.size(), 1u);
  EXPECT_EQ(catalogue.programs[0].name, "");
  EXPECT_EQ(catalogue.format, "SNA snapshot");
  int exitCode;
  EXPECT_EQ(stopMessage([&] { load(sna, 2); }, exitCode),
            sna + ": there is no program 2; the SNA snapshot holds one:\n"
                  "  program 1: (no name)\n");
  EXPECT_EQ(exitCode, 1);
}

// A later program that loads no CODE is still a program, and says so
// when it is chosen; the others still load.
TEST(TapePrograms, AProgramWithoutCodeEndsWithItsOwnDiagnostic) {
  Games games;
  const std::string tape = writeFile(
      "games.tzx", tzxFile(basicLoader("alpha") + whole(games.a) + basicLoader("beta")));
  EXPECT_EQ(catalogueOf(fileOf(tape)).programs.size(), 2u);
  EXPECT_EQ(listingOf(load(tape, 1), Layout::Later),
            listingOf(load(games.a.write(), 1), Layout::Later));
  int exitCode;
  EXPECT_EQ(stopMessage([&] { load(tape, 2); }, exitCode),
            tape + ": program 2 of the tape, \"beta\", holds no standard CODE "
                   "block (header and data); the game may load with a custom "
                   "loader\n");
  EXPECT_EQ(exitCode, 1);

  std::vector<ProgramLoad> loads;
  loadEachProgram(fileOf(tape),
                  [&](const ProgramLoad& program) { loads.push_back(program); });
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_TRUE(loads[0].image);
  ASSERT_TRUE(loads[1].failure);
  EXPECT_FALSE(loads[1].image);
  EXPECT_EQ(loads[1].failure->subject, tape);
  EXPECT_EQ(failureLine(*loads[1].failure),
            stopMessage([&] { load(tape, 2); }, exitCode));

  // The only program of a tape that loads nothing is the file's failure.
  const std::string lone = writeFile("lone.tzx", tzxFile(basicLoader("beta")));
  try {
    loadEachProgram(fileOf(lone), [](auto&) {});
    ADD_FAILURE() << "the tape loaded";
  } catch (const dorvane::formats::LoadFailure& failure) {
    EXPECT_EQ(failure.subject, lone);
    EXPECT_EQ(failure.reason,
              "the tape holds no standard CODE block (header and data); the game "
              "may load with a custom loader");
  }
}

// Only the chosen program's blocks are read, so only its damage is told;
// blocks keep their numbers on the whole tape.
TEST(TapePrograms, DamageIsToldOnlyForTheProgramRead) {
  Games games;
  Bytes tap = tapFile(twoPrograms(games));
  tap.back() ^= 0x01;  // the checksum of beta's CODE data, block 8
  const std::string tape = writeFile("games.tap", tap);
  const RunResult first = runDorvane({tape, "-L"});
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.err.find("checksum"), std::string::npos) << first.err;

  Notes notes;
  loadProgram(fileOf(tape), LoadChoice{.program = 2}, notes.file());
  EXPECT_EQ(notes.text(),
            tape + ": tape block 8 fails its checksum; loading it anyway\n"
                   "TAP tape read.\n"
                   "Program 2 of 2 read: \"beta\".\n"
                   "Program 1: \"alpha\" (read it with --program 1 of "
                   "dorvane-play or dorvane-export).\n");
}

// Names lose the blanks that pad them; what a terminal would show
// otherwise (tokens, graphics, controls) becomes '?'.
TEST(TapePrograms, NamesAreShownAsTheTapeSpellsThem) {
  Games games;
  const std::string tape = writeFile(
      "games.tap",
      tapFile(basicLoader("Gull\x7FRock") + whole(games.a) + basicLoader(" two words") +
              tablesOnly(games.b) + basicLoader("\x90\xC5") + whole(games.c)));
  const std::vector<ProgramEntry> programs = catalogueOf(fileOf(tape)).programs;
  ASSERT_EQ(programs.size(), 3u);
  EXPECT_EQ(programs[0].name, "Gull?Rock");
  EXPECT_EQ(programs[1].name, " two words");
  EXPECT_EQ(programs[2].name, "??");
}

// A tape without any BASIC program is one program, named after its first
// file; a tape with one program says nothing of programs.
TEST(TapePrograms, ATapeWithoutABasicProgramIsOneProgram) {
  Games games;
  const std::string tape = writeFile("game.tap", tapFile(whole(games.a)));
  const Catalogue catalogue = catalogueOf(fileOf(tape));
  ASSERT_EQ(catalogue.programs.size(), 1u);
  EXPECT_EQ(catalogue.programs[0].name, "quillgame");
  const RunResult r = runDorvane({tape, "-L"});
  EXPECT_EQ(r.err, "TAP tape read.\n" + announcement(Machine::Spectrum));
  EXPECT_EQ(r.exitCode, 0);
}

// ---- The real tape

// "The Gerbil Riot of '67" holds two games whose second loads less than
// the first: each must be read alone.
TEST(TapeProgramsReal, GerbilRiotHoldsGerbilRiotThenDancesWithBunnyRabbits) {
  const std::string tape = realGame("gerbil-riot.tzx");
  if (tape.empty())
    GTEST_SKIP() << missingRealGame("gerbil-riot.tzx");
  const Catalogue catalogue = catalogueOf(fileOf(tape));
  ASSERT_EQ(catalogue.programs.size(), 2u);
  EXPECT_EQ(catalogue.programs[0].name, "gerbil");
  EXPECT_EQ(catalogue.programs[1].name, "bunny");
  const struct {
    int program;
    const char* title;
  } cases[] = {
      {1, "The Gerbil Riot of '67"},
      {2, "'DANCES WITH BUNNY RABBITS'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const std::string listing = listingOf(load(tape, c.program), Layout::Later);
    const size_t first = listing.find("Location 0:\n");
    const size_t second = listing.find("Location 1:\n");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    const std::string text = listing.substr(first, second - first);
    EXPECT_NE(text.find(c.title), std::string::npos) << text;
  }
}

}  // namespace

// ---- Memory

// The peak resident size of dorvane-export's run with `args`, in KiB.
long peakKib(const std::vector<std::string>& args) {
  std::vector<std::string> words = {"dorvane-export"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const int error =
      posix_spawn(&pid, DORVANE_EXPORT_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0)
    return -1;
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return -1;
  return usage.ru_maxrss;
}

#ifdef DORVANE_UNDER_ASAN
const bool kAddressSanitizer = true;
#else
const bool kAddressSanitizer = false;
#endif

// One program of a long tape costs the tape's bytes, read once, and a 64K
// image, over what one of a short tape costs: nothing is copied, and no
// other program is kept.  (The sanitizer's shadow takes an eighth more.)
TEST(TapeMemory, OneProgramOfALongTapeCostsItsSizeAndAnImage) {
  Games games;
  const std::vector<TapeBlock> one = basicLoader("alpha") + whole(games.a);
  std::vector<TapeBlock> many;
  for (int i = 0; i < 600; ++i)
    many = many + one;
  const Bytes longTape = tapFile(many);
  const std::string shortPath = writeFile("short.tap", tapFile(one));
  const std::string longPath = writeFile("long.tap", longTape);
  const std::vector<std::string> shortArgs = {"json", shortPath};
  const std::vector<std::string> longArgs = {"json", "--program", "300", longPath};
  const long base = peakKib(shortArgs);
  const long peak = peakKib(longArgs);
  ASSERT_GT(base, 0);
  ASSERT_GT(peak, 0);
  const long size = static_cast<long>(longTape.size() / 1024);
  const long bound = base + size + size / (kAddressSanitizer ? 8 : 1000) + 64 + 1024;
  EXPECT_LE(peak, bound) << "a tape of " << size << " KiB, a short one's run " << base
                         << " KiB";
}
