// SPDX-License-Identifier: GPL-3.0-or-later
// The dorvane-export program's command line, end to end: help, every
// malformed command, and bad input, each with its exact output and exit
// code.  What it shares with the other programs: programs_test.cc.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "apps/export/command_line.h"
#include "base/version.h"
#include "support/child_process.h"
#include "support/expected_text.h"
#include "support/fixture.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

// The args hold only what follows the program's name, so an empty vector is the bare command. The
// designated initialisers must stay in the order in which the child's setup declares its members.
RunResult runExport(const std::vector<std::string>& args) {
  return runChild({.args = args, .program = DORVANE_EXPORT_BINARY, .argv0 = "dorvane-export"});
}

// Starts with the newline that ends the problem's own line, so a caller appends it straight to the
// problem. "json" gives "Try 'dorvane-export json --help'."; an empty `where` leaves out the space
// as well.
std::string tryHelp(const std::string& where) {
  return "\nTry 'dorvane-export" + (where.empty() ? "" : " " + where) + " --help'.\n";
}

TEST(ExporterHelp, EachSubcommandAndTheProgram) {
  struct Case {
    std::vector<std::string> args;
    Subcommand subcommand;
  };
  // Help wins wherever it stands: `map -h x` has an argument after it, and `snapshot game.tap
  // --help` lacks the -o that the command otherwise insists on.
  const Case cases[] = {
      {{"--help"}, Subcommand::None},       {{"-h"}, Subcommand::None},
      {{"json", "--help"}, Subcommand::Json}, {{"map", "-h", "x"}, Subcommand::Map},
      {{"catalog", "--help"}, Subcommand::Catalog},
      {{"snapshot", "game.tap", "--help"}, Subcommand::Snapshot},
      {{"inform", "--help"}, Subcommand::Inform}, {{"z5", "-h"}, Subcommand::Z5},
  };
  for (const Case& c : cases) {
    // Needs at least one argument in every case: args[0] and back() are undefined on an empty
    // vector. A lone --help is traced as "--help --help".
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    const RunResult r = runExport(c.args);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    // Compares with the same function the test links, so this proves only that the right text is
    // printed, whole and alone. What the text says is pinned by the searches below.
    EXPECT_EQ(r.out, helpText(c.subcommand));
  }
  const std::string program = helpText(Subcommand::None);
  // The version joins its neighbours as adjacent literals, so DORVANE_VERSION must be a string
  // literal.
  for (const char* word :
       {"json GAME", "map GAME", "catalog PATH", "snapshot GAME -o OUT", "inform GAME",
        "z5 GAME", "dorvane-export (Dorvane) " DORVANE_VERSION "\n"})
    EXPECT_NE(program.find(word), std::string::npos) << word;
  EXPECT_NE(helpText(Subcommand::Map).find("apt-get install"), std::string::npos);
  EXPECT_NE(helpText(Subcommand::Z5).find("apt-get install inform6-compiler"), std::string::npos);
}

TEST(ExporterHelp, ManPageShowsEverySubcommand) {
  const std::string page = readFile(DORVANE_MAN_DIR "/dorvane-export.1");
  // A list kept by hand: a new subcommand is checked against the page only once it is added here.
  // ".SS" is the man macro for a subsection heading.
  for (const char* sub : {"json", "map", "catalog", "snapshot", "inform", "z5"})
    EXPECT_NE(page.find(std::string(".SS ") + sub), std::string::npos) << sub;
}

TEST(ExporterCommandLine, MalformedCommandsAreRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string where;  // the subcommand, or "" for the program
    // Without the program's name before it or the newline after it; the comparison below adds
    // both.
    std::string problem;
  };
  // Limits are tried just outside their range: 0 where counting starts at 1, and 4294967296, one
  // past the largest 32-bit seed. An option given in its short form may be reported by its long
  // one, as -j is by --jobs. No file "a" is made here: the complaint must be about the command,
  // not about a file.
  const Case cases[] = {
      {{}, "", "no subcommand given (json, map, catalog, snapshot, inform or z5)"},
      {{"list"},
       "",
       "unknown subcommand 'list' (json, map, catalog, snapshot, inform or z5)"},
      {{"--verbose"}, "", "unknown option '--verbose'"},
      {{"json"}, "json", "no GAME given"},
      {{"json", "a", "b"}, "json", "one GAME only, not 2"},
      {{"json", "--layout=sideways", "a"},
       "json",
       "--layout takes auto, early, later or c64, not 'sideways'"},
      {{"json", "--program=0", "a"},
       "json",
       "--program takes a number from 1 to 2147483647, not '0'"},
      {{"json", "--program", "1x", "a"},
       "json",
       "--program takes a number from 1 to 2147483647, not '1x'"},
      {{"json", "-x", "a"}, "json", "unknown option '-x'"},
      {{"json", "--nope=3", "a"}, "json", "unknown option '--nope'"},
      {{"json", "a", "-o"}, "json", "option '-o' needs an argument"},
      {{"json", "a", "--layout"}, "json", "option '--layout' needs an argument"},
      {{"json", "a", "-o", ""}, "json", "-o needs a file name"},
      {{"map", "--jobs=2", "a"}, "map", "unknown option '--jobs'"},
      {{"catalog"}, "catalog", "no PATH given"},
      {{"catalog", "-j", "0", "a"},
       "catalog",
       "--jobs takes a number from 1 to 1024, not '0'"},
      {{"catalog", "--svg", "a"}, "catalog", "unknown option '--svg'"},
      {{"snapshot", "a"},
       "snapshot",
       "-o OUT is needed: the snapshot's kind is taken from its extension"},
      {{"snapshot", "--layout=early", "a", "-o", "b.z80"},
       "snapshot",
       "unknown option '--layout'"},
      {{"inform", "--seed=-1", "a"},
       "inform",
       "--seed takes a number from 0 to 4294967295, not '-1'"},
      {{"inform", "--seed", "4294967296", "a"},
       "inform",
       "--seed takes a number from 0 to 4294967295, not '4294967296'"},
      {{"z5", "--seed=", "a"},
       "z5",
       "--seed takes a number from 0 to 4294967295, not ''"},
      {{"inform", "--inform=inform6", "a"}, "inform", "unknown option '--inform'"},
      {{"z5", "a", "--inform="}, "z5", "--inform needs the compiler's path"},
      {{"z5", "a", "--no-wait=1"}, "z5", "unknown option '--no-wait'"},
      {{"map", "--svg=yes", "a"}, "map", "unknown option '--svg'"},
  };
  for (const Case& c : cases) {
    // Traced by the problem, not by args[0], because the first case has no arguments.
    SCOPED_TRACE(c.problem);
    const RunResult r = runExport(c.args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    // For `catalog -j 0 a` this builds "dorvane-export catalog: --jobs takes a number from 1 to
    // 1024, not '0'", then the line that points at --help. Any further output on standard error
    // fails the test.
    EXPECT_EQ(r.err, "dorvane-export" + (c.where.empty() ? "" : " " + c.where) + ": " +
                         c.problem + tryHelp(c.where));
  }
}

// Options and arguments in any order, as getopt_long takes them.
TEST(ExporterCommandLine, OptionsMayFollowTheGame) {
  Fixture f(Machine::Cpc);
  const std::string game = f.write();
  const RunResult before = runExport({"map", "--layout=later", game});
  // Also covers the option's two spellings, `--layout=later` and `--layout later`; --program=1
  // names the first program and must change nothing.
  const RunResult after = runExport({"map", game, "--layout", "later", "--program=1"});
  // Without this, two runs that both failed with nothing on standard output would pass as equal.
  EXPECT_EQ(before.exitCode, 0);
  EXPECT_EQ(after.out, before.out);
}

// ---- Bad input: the file and the problem, exit code 1 (a file that holds
// no game: programs_test.cc)

TEST(ExporterInput, ProblemsNameTheFile) {
  Fixture spoilt(Machine::Spectrum);
  // Poked before write(), so that the file carries the damage. Asking for program 3 of it must
  // still be answered with the list of programs, not with the missing signature.
  spoilt.poke(spoilt.layout().signature, 0);
  const std::string noQuill = spoilt.write();
  Fixture cpc(Machine::Cpc);
  // Built first because the poke needs the table's address. Entries are two bytes each, so +2 is
  // the second one and message 0 keeps its text.
  const FixtureLayout l = cpc.build();
  cpc.pokeWord(l.messageTextTable + 2, 0xC000);  // message 1, outside the image
  const std::string outside = cpc.write();
  struct Case {
    std::vector<std::string> args;
    // All of standard error, including the note on the snapshot's format that precedes the
    // problem.
    std::string err;
  };
  const Case cases[] = {
      {{"json", "--layout=later", outside},
       "CPC snapshot signature found.\ndorvane-export: " + outside +
           ": address 0xc000 outside memory while reading the database in the later "
           "layout\n"},
      // Off the Spectrum the machine names the layout, unchecked, as for
      // the listing.
      {{"json", outside},
       "CPC snapshot signature found.\ndorvane-export: " + outside +
           ": address 0xc000 outside memory while reading the database in the later "
           "layout\n"},
      {{"json", noQuill, "--program=3"},
       "dorvane-export: " + noQuill +
           ": there is no program 3; the SNA snapshot holds one:\n"
           "  program 1: (no name)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const RunResult r = runExport(c.args);
    EXPECT_EQ(r.exitCode, 1);
    // The bad address is met while the database is being read, yet no part of a document may have
    // been printed by then.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

// An export never lands on its own game, by any path to it (a catalogue's
// on any game it is given), and a failed export leaves an existing -o file
// as it was.
TEST(ExporterInput, OutputFileIsSafe) {
  Fixture f(Machine::Spectrum);
  const std::string game = f.write();
  const std::string before = readFile(game);
  const std::string soft = tempPath("soft.sna"), hard = tempPath("hard.sna");
  // Asserted, since without the links the runs below would be writing to ordinary new files.
  ASSERT_EQ(symlink(game.c_str(), soft.c_str()), 0);
  ASSERT_EQ(link(game.c_str(), hard.c_str()), 0);
  // The Fixture is a temporary, gone after this statement; only the path is kept, so the file has
  // to outlast it.
  const std::string other = Fixture(Machine::Cpc).write();
  // The last command gives the game as its second input, so a check of the first path alone would
  // fail here.
  const std::vector<std::vector<std::string>> commands = {
      {"json", game},     {"map", game},     {"inform", game},
      {"snapshot", game}, {"catalog", game}, {"catalog", other, game}};
  for (const std::vector<std::string>& command : commands) {
    // The hard link is a second name for the same file, with nothing to resolve: comparing paths
    // would not reveal it, only the file's identity does.
    for (const std::string& output : {game, soft, hard}) {
      SCOPED_TRACE(testing::PrintToString(command) + " -o " + output);
      const RunResult self = runExport(cat(command, {"-o", output}));
      EXPECT_EQ(self.exitCode, 1);
      EXPECT_EQ(self.out, "");
      // The message names the path as -o gave it, not the game it leads to.
      EXPECT_EQ(self.err, "dorvane-export: -o " + output +
                              " is the input file; it is left as it is\n");
      // Read after every run, so that damage is reported under the command that did it.
      EXPECT_EQ(readFile(game), before);
    }
  }

  const std::string kept = writeFile("kept.json", {'o', 'l', 'd'});
  const RunResult failed = runExport({"json", tempPath("missing"), "-o", kept});
  EXPECT_EQ(failed.exitCode, 1);
  // A program that emptied its output on opening it, before reading the game, would leave "" here.
  EXPECT_EQ(readFile(kept), "old");
}

}  // namespace
