// SPDX-License-Identifier: GPL-3.0-or-later
// dorvane-export map: the DOT graph byte for byte, its labels, and the SVG
// that Graphviz's dot makes of it when it is installed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/program_path.h"
#include "export/graphviz.h"
#include "export/map.h"
#include "support/child_process.h"
#include "support/fixture.h"
#include "support/golden_files.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

// Checks the map command from three sides: whole runs of the export binary compared with exact DOT
// text, direct calls to the label and quoting functions, and SVG runs in which PATH decides what
// dot is found. The graph tests write a game through Fixture or take a sample file, pass it to
// runExport and compare exit code, stdout and stderr. Where a test needs its own PATH it goes
// through /usr/bin/env, so the test process's environment stays unchanged.
const std::string kSampleDir = DORVANE_SAMPLE_DIR "/";

RunResult runExport(const std::vector<std::string>& args) {
  return runChild({.args = args, .program = DORVANE_EXPORT_BINARY, .argv0 = "dorvane-export"});
}

// The default game, with a quote and a backslash in a text and GOTOs:
// from the two locations an entry's AT conditions name, from anywhere
// (no AT), and two GOTOs in one entry.
Fixture mapFixture() {
  Fixture f(Machine::Spectrum);
  f.locations[2] = "A \"cold\" \\ cellar.";
  const uint8_t kGoto = 12;  // early layout
  // Conditions are read as code and argument pairs: 0,2 and 0,1 are the two ATs, while 4,2 between
  // them names no location. The edges come out in that order, l2 -> l0 before l1 -> l0.
  f.responses.push_back({20, 24, {0, 2, 4, 2, 0, 1}, {kGoto, 0}});
  // 255 in either word place is printed as *, so this entry is labelled "* *".
  f.responses.push_back({255, 255, {}, {kGoto, 2}});
  // The 4,0 condition must not be taken for an AT, so both edges start from anywhere. The 5
  // between the GOTOs has no argument; reading the next byte as one would lose the second GOTO. 99
  // is printed as a number, while 22 becomes LAMP.
  f.responses.push_back({99, 22, {4, 0}, {kGoto, 1, 5, kGoto, 2}});
  return f;
}

TEST(Map, FixtureGraph) {
  Fixture f = mapFixture();
  const RunResult r = runExport({"map", f.write()});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  // The order is part of the contract: location nodes, solid connections, the anywhere node, then
  // dashed GOTOs. Each \\n here is a backslash and an n in the DOT text, not a line break.
  EXPECT_EQ(r.out,
            "digraph locations {\n"
            "  node [shape=box];\n"
            "  l0 [label=\"0\\nYou are in a dark hall.\"];\n"
            "  l1 [label=\"1\\nYou are in a long corridor.\"];\n"
            "  l2 [label=\"2\\nA \\\"cold\\\" \\\\ cellar.\"];\n"
            "  l0 -> l1 [label=\"EAST\"];\n"
            "  l1 -> l0 [label=\"WEST\"];\n"
            "  l1 -> l2 [label=\"SOUT\"];\n"
            "  l2 -> l1 [label=\"NORT\"];\n"
            "  anywhere [label=\"anywhere\", shape=plaintext];\n"
            "  l2 -> l0 [style=dashed, label=\"GET CLOA\"];\n"
            "  l1 -> l0 [style=dashed, label=\"GET CLOA\"];\n"
            "  anywhere -> l2 [style=dashed, label=\"* *\"];\n"
            "  anywhere -> l1 [style=dashed, label=\"99 LAMP\"];\n"
            "  anywhere -> l2 [style=dashed, label=\"99 LAMP\"];\n"
            "}\n");
}

// Without a GOTO from anywhere there is no such node.
TEST(Map, NoAnywhereNodeWithoutItsEdges) {
  Fixture f(Machine::Cpc);
  const RunResult r = runExport({"map", f.write()});
  EXPECT_EQ(r.exitCode, 0);
  // Searching for the bare word catches the node as well as edges that leave it.
  EXPECT_EQ(r.out.find("anywhere"), std::string::npos) << r.out;
}

TEST(Map, SampleMatchesTheGoldenGraph) {
  const RunResult r = runExport({"map", kSampleDir + "sample.sna"});
  EXPECT_EQ(r.exitCode, 0);
  expectGolden("export/sample-map.dot", r.out);
  // The same game on every machine draws the same map.
  for (const char* file : {"sample-later.sna", "sample-cpc.sna", "sample-c64.vsf"})
    EXPECT_EQ(runExport({"map", kSampleDir + file}).out, r.out) << file;
}

// Every cut is marked alike: at the width, and where a padded screen line
// ends the first line before the text ends.
TEST(MapLabels, FirstWordsUpToTheWidth) {
  struct Case {
    std::vector<std::string> lines;
    size_t width;
    const char* label;
  };
  // Widths count the text, not the "7\n" before it. At 24, "You are in a long" takes 17 characters
  // and " corridor" would make 26, so the cut falls before that word. "Welcome to..." already ends
  // in dots and gets no further mark.
  const Case cases[] = {
      {{"You are in a dark hall."}, 32, "7\nYou are in a dark hall."},
      {{"You are in a long corridor with doors"}, 24, "7\nYou are in a long…"},
      {{"You're in a clearing in the", "jungle."}, 32, "7\nYou're in a clearing in the…"},
      {{"You're in a clearing in the jungle"}, 32, "7\nYou're in a clearing in the…"},
      {{"A hut.", "Exits: north"}, 32, "7\nA hut.…"},
      {{"Welcome to...", "TIZPAN"}, 32, "7\nWelcome to..."},
      {{"Two   blanks  "}, 32, "7\nTwo blanks"},
      {{"Supercalifragilistic"}, 5, "7\nSupercalifragilistic"},  // one word is kept whole
      {{}, 32, "7"},
      {{"£ and © count as one each"}, 9, "7\n£ and ©…"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nodeLabel(7, c.lines, c.width), c.label) << testing::PrintToString(c.lines);
  // The result carries its own surrounding quotes, and a real newline turns into a backslash and
  // an n.
  EXPECT_EQ(dotString("a\"b\\c\nd"), "\"a\\\"b\\\\c\\nd\"");
}

// ---- SVG

TEST(MapSvg, SampleRendersWithDot) {
  if (findOnPath("dot", getenv("PATH")).empty())
    GTEST_SKIP() << "Graphviz's dot is not installed (apt-get install graphviz)";
  const std::string path = tempPath("map.svg");
  const RunResult r = runExport({"map", "--svg", kSampleDir + "sample.sna", "-o", path});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const std::string svg = readFile(path);
  EXPECT_EQ(svg.compare(0, 5, "<?xml"), 0) << svg.substr(0, 80);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  // Graphviz writes each node's name into a title element, so l0 to l8 show that nine locations
  // were drawn, whatever their labels say.
  for (int n = 0; n < 9; ++n)
    EXPECT_NE(svg.find("<title>l" + std::to_string(n) + "</title>"), std::string::npos) << n;
  EXPECT_NE(svg.find("ROW BOAT"), std::string::npos);
  EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos) << "the GOTO is dashed";
}

TEST(MapSvg, WithoutDotSaysHowToInstallIt) {
  const std::string empty = tempPath("no-tools");
  ASSERT_EQ(mkdir(empty.c_str(), 0755), 0);
  // env changes PATH before it starts the command, so the export binary has to be named by a path,
  // not looked up.
  const RunResult r = runChild({.args = {"PATH=" + empty, DORVANE_EXPORT_BINARY, "map",
                                         "--svg", kSampleDir + "sample.sna"},
                                .program = "/usr/bin/env"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "dorvane-export: --svg needs Graphviz's dot, which is not on PATH; "
            "install it with: apt-get install graphviz\n");
}

// A dot that fails is reported with its exit code, after its own words.
TEST(MapSvg, AFailingDotIsReported) {
  const std::string dir = tempPath("bad-tools");
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  const std::string dot = dir + "/dot";
  FILE* script = fopen(dot.c_str(), "w");
  ASSERT_NE(script, nullptr);
  // With PATH reduced to this directory the script can use only what needs no lookup: /bin/sh by
  // its full path, and the shell's builtins echo and exit.
  fputs("#!/bin/sh\necho 'dot: syntax error' >&2\nexit 3\n", script);
  fclose(script);
  // fopen creates files without execute permission, and without it this dot would not count as a
  // tool.
  ASSERT_EQ(chmod(dot.c_str(), 0755), 0);
  const RunResult r = runChild({.args = {"PATH=" + dir, DORVANE_EXPORT_BINARY, "map",
                                         "--svg", kSampleDir + "sample.sna"},
                                .program = "/usr/bin/env"});
  // The script's 3 appears only in the message; the exporter's own exit code is 1.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "dot: syntax error\ndorvane-export: dot (" + dot +
                       ") failed with exit code 3\n");
}

TEST(FindOnPath, TakesTheFirstExecutableAndSkipsTheRest) {
  const std::string a = tempPath("a"), b = tempPath("b");
  ASSERT_EQ(mkdir(a.c_str(), 0755), 0);
  ASSERT_EQ(mkdir(b.c_str(), 0755), 0);
  // The same name stands in both directories, but the one in a is not executable. The search has
  // to pass a missing directory and then that file before it reaches b/tool.
  for (const auto& [dir, mode] : {std::pair{a, 0644}, std::pair{b, 0755}}) {
    const std::string tool = dir + "/tool";
    FILE* file = fopen(tool.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fclose(file);
    chmod(tool.c_str(), static_cast<mode_t>(mode));
  }
  const std::string path = "/nonexistent:" + a + ":" + b;
  EXPECT_EQ(findOnPath("tool", path.c_str()), b + "/tool");
  EXPECT_EQ(findOnPath("other", path.c_str()), "");
  EXPECT_EQ(findOnPath("tool", nullptr), "");
}

}  // namespace
