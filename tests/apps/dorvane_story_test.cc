// SPDX-License-Identifier: GPL-3.0-or-later
// dorvane -TI and -T5: the Inform 6 program and the Z5 story of a game,
// the very ones dorvane-export inform and z5 write for it (the program's
// heading names dorvane as its writer), in the layout the listing would
// read, to standard output or the -O file as a listing goes; and the
// failures that leave an -O file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/expected_text.h"
#include "support/fixture.h"
#include "support/fixture_kinds.h"
#include "support/story_play.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

const std::string kFound = announcement(Machine::Spectrum);

#define SKIP_WITHOUT_COMPILER()     \
  if (informCompilerPath().empty()) \
  GTEST_SKIP()                      \
      << "the Inform 6 compiler is not installed (apt-get install inform6-compiler)"

RunResult runExport(const Args& args) {
  return runChild(
      {.args = args, .program = DORVANE_EXPORT_BINARY, .argv0 = "dorvane-export"});
}

// dorvane-export inform's program, as dorvane writes it: only the writer
// in its heading differs.
std::string informProgramOf(const Args& exportArgs) {
  const RunResult r = runExport(cat({"inform"}, exportArgs));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::string program = r.out;
  const std::string writer = "! written by dorvane-export ";
  const size_t at = program.find(writer);
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos)
    program.replace(at, writer.size(), "! written by dorvane ");
  return program;
}

// dorvane-export z5's story.
std::string storyOf(const Args& exportArgs) {
  const std::string path = tempPath("exported.z5");
  const RunResult r = runExport(cat(cat({"z5"}, exportArgs), {"-o", path}));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return readFile(path);
}

std::string fileHolding(const std::string& text) {
  return writeFile("old.out", {text.begin(), text.end()});
}

// Every kind of game, in its own layout: -L chooses on the Spectrum, and
// without it a game that only the later layout reads through is read in
// that one, with its note.  -O takes the program as it takes a listing.
TEST(InformProgram, IsDorvaneExportsInTheListingsLayout) {
  for (const FixtureKind& kind : fixtureKinds()) {
    SCOPED_TRACE(kind.name);
    Fixture f(kind.machine, kind.later);
    const std::string game = f.write();
    const std::string program = informProgramOf({game});
    RunResult r = runDorvane(cat({game, "-TI"}, kind.listingOptions));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, announcement(kind.machine));
    EXPECT_EQ(r.out, program);

    const std::string outPath = fileHolding(std::string(300000, 'x'));
    r = runDorvane(cat({game, "-TI", "-O" + outPath}, kind.listingOptions));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readFile(outPath), program);
  }
  Fixture later(Machine::Spectrum, true);
  const std::string game = later.write();
  RunResult r = runDorvane({game, "-TI"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, kFound + game +
                       ": read in the later layout (-L): the early one does not fit.\n");
  EXPECT_EQ(r.out, informProgramOf({game}));
  // -L forces the later layout on an early game, as --layout later does.
  Fixture early(Machine::Spectrum);
  const std::string earlyGame = early.write();
  r = runDorvane({earlyGame, "-L", "-TI"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, informProgramOf({earlyGame, "--layout", "later"}));
}

// To the -O file, or to standard output when -C lets it; a story over an
// older, longer file replaces it whole.
TEST(Z5Story, IsDorvaneExportsToTheFileOrWithCToStandardOutput) {
  SKIP_WITHOUT_COMPILER();
  Fixture f(Machine::Spectrum, true);
  const std::string game = f.write();
  const std::string story = storyOf({game});
  ASSERT_FALSE(story.empty());
  const std::string outPath = fileHolding(std::string(story.size() * 2, 'x'));
  RunResult r = runDorvane({game, "-L", "-T5", "-O" + outPath});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, kFound);
  EXPECT_EQ(readFile(outPath), story);
  for (const Args& options : {Args{"-L", "-T5", "-C"}, Args{"-C", "/t5", "-l"}}) {
    SCOPED_TRACE(testing::PrintToString(options));
    r = runDorvane(cat({game}, options));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, kFound);
    EXPECT_EQ(r.out, story);
  }
}

// dorvane on a PATH of `dir` alone.
RunResult runWithPath(const std::string& dir, const Args& args) {
  return runChild(
      {.args = cat({"PATH=" + dir, DORVANE_BINARY}, args), .program = "/usr/bin/env"});
}

std::string directory(const std::string& name) {
  const std::string dir = tempPath(name);
  std::filesystem::create_directories(dir);
  return dir;
}

// Without the compiler there is no story: said before the snapshot is
// read, with exit code 1, and the -O file left as it was.  The refusal of
// standard output comes first, and -TI needs no compiler.
TEST(Z5Story, WithoutTheCompilerFailsAndLeavesTheFileAsItWas) {
  const std::string empty = directory("no-tools");
  const std::string game = Fixture(Machine::Spectrum).write();
  const std::string missing =
      std::string(DORVANE_BINARY) +
      ": -T5 needs the Inform 6 compiler, inform6, which is not on PATH; install it "
      "with: apt-get install inform6-compiler\n";
  const std::string outPath = fileHolding("yesterday's story\n");
  for (const std::string& target : {"-O" + outPath, std::string("-C")}) {
    SCOPED_TRACE(target);
    for (const std::string& snapshot : {game, tempPath("missing.sna")}) {
      const RunResult r = runWithPath(empty, {snapshot, "-T5", target});
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, missing);
      EXPECT_EQ(readFile(outPath), "yesterday's story\n");
    }
  }
  RunResult r = runWithPath(empty, {game, "-T5"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, std::string(DORVANE_BINARY) +
                       ": Z-Code files are not written to standard output. If this is "
                       "really\nwhat you want to do, use the -C option.\n\n");
  r = runWithPath(empty, {game, "-TI"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, kFound);
  EXPECT_NE(r.out, "");
}

// A compiler that fails: its words, then the failure, exit code 1, and
// the -O file as it was.
TEST(Z5Story, AFailedCompileLeavesTheFileAsItWas) {
  const std::string tools = directory("tools");
  const std::string compiler = tools + "/inform6";
  FILE* file = fopen(compiler.c_str(), "w");
  ASSERT_NE(file, nullptr);
  fputs("#!/bin/sh\necho 'Inform 6.41 (fake)'\necho 'line 3: Error: no'\nexit 2\n", file);
  fclose(file);
  ASSERT_EQ(chmod(compiler.c_str(), 0755), 0);
  const std::string game = Fixture(Machine::Spectrum).write();
  const std::string outPath = fileHolding("yesterday's story\n");
  const RunResult r =
      runWithPath(tools + ":/usr/bin:/bin", {game, "-T5", "-O" + outPath});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, kFound + "line 3: Error: no\ndorvane: " + compiler +
                       " failed with exit code 2; no story was written\n");
  EXPECT_EQ(readFile(outPath), "yesterday's story\n");
}

// A snapshot without a database stops both as it stops the listing,
// writing nothing.
TEST(StoryModes, StopWhereTheListingStops) {
  Fixture f(Machine::Spectrum);
  f.poke(f.layout().signature, 0);
  const std::string game = f.write();
  const std::string noDatabase = game +
                                 " does not seem to be a valid Quill .SNA file. If you\n"
                                 "know it is, you have found a bug in dorvane.\n";
  std::vector<Args> modes = {{"-TI"}, {"-TI", "-O@"}};
  if (!informCompilerPath().empty())
    modes.insert(modes.end(), {{"-T5", "-C"}, {"-T5", "-O@"}});
  for (Args mode : modes) {
    SCOPED_TRACE(testing::PrintToString(mode));
    const std::string outPath = fileHolding("yesterday's\n");
    for (std::string& arg : mode)
      if (arg == "-O@")
        arg = "-O" + outPath;
    const RunResult r = runDorvane(cat({game}, mode));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, noDatabase);
    EXPECT_EQ(readFile(outPath), "yesterday's\n");
  }
}

}  // namespace
