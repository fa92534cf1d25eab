// SPDX-License-Identifier: GPL-3.0-or-later
// The sample adventure, listed and walked through by dorvane and played to
// its end by dorvane-play (walkthrough.txt, --seed 1), compared byte for
// byte with the golden files in tests/golden/sample/: NAME.out holds the
// expected standard output and NAME.err the expected standard error.
//
// After a deliberate change to the sample or to the output, rewrite them
// with
//   DORVANE_UPDATE_GOLDEN=1 ctest --test-dir BUILD -R '^dorvane\.Sample'
// and review every changed line by hand before committing: the golden
// files are only worth what that review is worth.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/expected_text.h"
#include "support/golden_files.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

const std::string kGoldenDir = DORVANE_SOURCE_DIR "/tests/golden/sample/";
const std::string kSampleDir = DORVANE_SAMPLE_DIR "/";

struct GoldenCase {
  const char* name;      // of the golden files, without .out or .err
  const char* snapshot;  // in the sample directory
  std::vector<std::string> options{};
  bool play = false;  // standard input is the game script
  bool engine = false;  // dorvane-play, with the walkthrough as its input
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
  *os << c.name;
}

const GoldenCase kCases[] = {
    {.name = "early-plain", .snapshot = "sample.sna"},
    {.name = "early-verbose", .snapshot = "sample.sna", .options = {"-V"}},
    {.name = "early-zxml", .snapshot = "sample.sna", .options = {"-TZ"}},
    {.name = "early-play", .snapshot = "sample.sna", .options = {"-TR"}, .play = true},
    {.name = "later-plain", .snapshot = "sample-later.sna", .options = {"-L"}},
    {.name = "later-verbose", .snapshot = "sample-later.sna", .options = {"-L", "-V"}},
    {.name = "later-zxml", .snapshot = "sample-later.sna", .options = {"-L", "-TZ"}},
    {.name = "later-play", .snapshot = "sample-later.sna", .options = {"-L", "-TR"}, .play = true},
    {.name = "cpc-plain", .snapshot = "sample-cpc.sna"},
    {.name = "cpc-verbose", .snapshot = "sample-cpc.sna", .options = {"-V"}},
    {.name = "cpc-zxml", .snapshot = "sample-cpc.sna", .options = {"-TZ"}},
    {.name = "cpc-play", .snapshot = "sample-cpc.sna", .options = {"-TR"}, .play = true},
    {.name = "c64-plain", .snapshot = "sample-c64.vsf"},
    {.name = "c64-verbose", .snapshot = "sample-c64.vsf", .options = {"-V"}},
    {.name = "c64-zxml", .snapshot = "sample-c64.vsf", .options = {"-TZ"}},
    {.name = "c64-play", .snapshot = "sample-c64.vsf", .options = {"-TR"}, .play = true},
    {.name = "early-game", .snapshot = "sample.sna", .engine = true},
    {.name = "later-game", .snapshot = "sample-later.sna", .engine = true},
    {.name = "cpc-game", .snapshot = "sample-cpc.sna", .engine = true},
    {.name = "c64-game", .snapshot = "sample-c64.vsf", .engine = true},
};

std::string readGolden(const std::string& file) {
  std::ifstream stream(kGoldenDir + file, std::ios::binary);
  if (!stream) {
    ADD_FAILURE() << "missing golden file " << kGoldenDir << file;
    return "";
  }
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

void expectSame(const std::string& file, const std::string& actual) {
  expectGolden("sample/" + file, actual);
}

class SampleGolden : public testing::TestWithParam<GoldenCase> {};

INSTANTIATE_TEST_SUITE_P(
    Sample, SampleGolden, testing::ValuesIn(kCases), [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name)
        if (c == '-')
          c = '_';
      return name;
    });

RunResult playWalkthrough(const std::string& snapshot) {
  return runChild({.args = {kSampleDir + snapshot, "--seed", "1"},
                   .program = DORVANE_PLAY_BINARY,
                   .argv0 = "dorvane-play",
                   .input = readGolden("walkthrough.txt")});
}

TEST_P(SampleGolden, OutputMatchesTheGoldenFiles) {
  const GoldenCase& c = GetParam();
  std::vector<std::string> args = {kSampleDir + c.snapshot};
  args.insert(args.end(), c.options.begin(), c.options.end());
  std::string input = c.play ? readGolden("script.txt") : "";

  RunResult r = c.engine ? playWalkthrough(c.snapshot) : runDorvane(args, input);
  // The game ends normally at the end of its script.
  EXPECT_EQ(r.exitCode, 0);
  expectSame(std::string(c.name) + ".out", r.out);
  expectSame(std::string(c.name) + ".err", r.err);
}

// The walkthrough wins the game on every machine: the lens lit, the full
// score, and the answer no to another game.
TEST(SampleWalkthrough, WinsOnEveryMachine) {
  for (const char* snapshot :
       {"sample.sna", "sample-later.sna", "sample-cpc.sna", "sample-c64.vsf"}) {
    SCOPED_TRACE(snapshot);
    const RunResult r = playWalkthrough(snapshot);
    EXPECT_EQ(r.exitCode, 0);
    std::string shown = r.out;
    for (char& c : shown)
      if (c == '\n')
        c = ' ';
    for (const char* line : {"You have scored 100%.", "Would you like another game?",
                             ">n Farewell, keeper."})
      EXPECT_NE(shown.find(line), std::string::npos) << line;
    EXPECT_TRUE(r.out.ends_with("Farewell, keeper.\n"));
  }
}

// The README's command for writing a ZXML listing to a file: the file gets
// the very listing that standard output would, and standard output nothing.
TEST(SampleFiles, ZxmlListingWrittenWithOptionO) {
  if (updatingGolden())
    GTEST_SKIP() << "the golden file may be being rewritten";
  std::string path = tempPath("sample.zxml");
  RunResult r =
      runDorvane({kSampleDir + "sample.sna", "-TZ", "-O" + path}, "");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, announcement(Machine::Spectrum));
  std::string expected = readGolden("early-zxml.out");
  std::string written = readFile(path);
  EXPECT_TRUE(written == expected) << firstDifference(expected, written);
}

}  // namespace
