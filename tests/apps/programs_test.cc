// SPDX-License-Identifier: GPL-3.0-or-later
// What the three programs share, run as a user runs them and compared
// byte for byte: the version they show, the output they lose, a game that
// cannot be opened (the one road from a file to a game, worded by each),
// and runs inside one process that give what a fresh process gives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/dorvane/driver.h"
#include "apps/export/exporter.h"
#include "apps/play/play.h"
#include "base/version.h"
#include "formats/formats.h"
#include "formats/input_file.h"
#include "quill/detect.h"
#include "support/child_process.h"
#include "support/expected_text.h"
#include "support/fixture.h"
#include "support/tap_file.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

// A program run inside the test process, on streams of the test's own.
using InProcessRun = int (*)(int argc, const char* const* argv, FILE* input, int output,
                             FILE* errors);

struct Program {
  const char* name;  // as it calls itself: argv[0], and its man page
  const char* binary;
  InProcessRun runHere;
};

void PrintTo(const Program& p, std::ostream* os) {
  *os << p.name;
}

const Program kLister = {
    "dorvane", DORVANE_BINARY,
    [](int argc, const char* const* argv, FILE* input, int output, FILE* errors) {
      return runDorvane(argc, argv, {.input = input, .output = output, .errors = errors});
    }};
const Program kPlayer = {
    "dorvane-play", DORVANE_PLAY_BINARY,
    [](int argc, const char* const* argv, FILE* input, int output, FILE* errors) {
      // getopt permutes argv's pointers, never the strings.
      return runPlay(argc, const_cast<char**>(argv),
                     {.input = input, .output = output, .errors = errors});
    }};
const Program kExporter = {
    "dorvane-export", DORVANE_EXPORT_BINARY,
    [](int argc, const char* const* argv, FILE*, int output, FILE* errors) {
      return runExporter(argc, argv, {.output = output, .errors = errors});
    }};

const Program kPrograms[] = {kLister, kPlayer, kExporter};

std::string nameOf(const testing::TestParamInfo<Program>& info) {
  std::string name = info.param.name;
  name.erase(0, name.find('-') + 1);
  return name == "dorvane" ? "lister" : name;
}

RunResult runProgram(const Program& p, const Args& args, const std::string& input = "") {
  return runChild({.args = args, .program = p.binary, .argv0 = p.name, .input = input});
}

// "GAME" in a word stands for `path`.
Args withGame(Args args, const std::string& path) {
  for (std::string& arg : args)
    for (size_t at; (at = arg.find("GAME")) != std::string::npos;)
      arg.replace(at, 4, path);
  return args;
}

std::string withGame(std::string text, const std::string& path) {
  return withGame(Args{std::move(text)}, path)[0];
}

// ------------------------------------------------------------ the version

class ProgramVersion : public testing::TestWithParam<Program> {};

INSTANTIATE_TEST_SUITE_P(Programs, ProgramVersion, testing::ValuesIn(kPrograms), nameOf);

// The version and its date have one home, CMakeLists.txt; each man page
// shows both.
TEST_P(ProgramVersion, TheManPageShowsTheBuildsVersionAndDate) {
  const std::string page =
      readFile(DORVANE_MAN_DIR "/" + std::string(GetParam().name) + ".1");
  EXPECT_NE(page.find("\"" DORVANE_RELEASE_MONTH "\" \"Dorvane " DORVANE_VERSION "\""),
            std::string::npos)
      << page.substr(0, 300);
}

class VersionOption : public testing::TestWithParam<Program> {};

INSTANTIATE_TEST_SUITE_P(Programs, VersionOption, testing::ValuesIn(kPrograms), nameOf);

// One format for every program: its name, "(Dorvane)", the build's version.
TEST_P(VersionOption, ShowsTheVersionLineOnStandardOutput) {
  const RunResult r = runProgram(GetParam(), {"--version"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, std::string(GetParam().name) + " (Dorvane) " DORVANE_VERSION "\n");
  EXPECT_EQ(r.err, "");
}

// ------------------------------------------------------------ lost output

// A listing far longer than any stream buffer, so that writes fail while
// it is written and not only at the end.
std::string longListingGame() {
  Fixture f(Machine::Cpc);
  f.messages.assign(100, std::string(200, 'm'));
  return f.write();
}

std::string defaultGame() {
  Fixture f(Machine::Spectrum);
  return f.write();
}

struct OutputRun {
  const char* name;
  Program program;
  Args (*args)();
  const char* inputPath;  // a game fed commands for ever must still end
  std::string errBefore;  // what standard error says before the failure
};

enum class Sink { DevFull, Closed, BrokenPipe };

struct LostOutput {
  OutputRun run;
  Sink sink;
};

void PrintTo(const LostOutput& c, std::ostream* os) {
  *os << c.run.name;
}

const std::string kCpcFound = announcement(Machine::Cpc);
const std::string kSpectrumFound = announcement(Machine::Spectrum);

Args listingRun() {
  return {longListingGame(), "-TZ"};
}
Args walkThroughRun() {
  return {defaultGame(), "-TR"};
}
Args gameRun() {
  return {defaultGame(), "--seed", "1"};
}
Args jsonRun() {
  return {"json", longListingGame()};
}
Args catalogRun() {
  return {"catalog", defaultGame()};
}

const OutputRun kOutputRuns[] = {
    {"Listing", kLister, listingRun, "/dev/null", kCpcFound},
    {"WalkThrough", kLister, walkThroughRun, "/dev/zero", kSpectrumFound},
    {"Game", kPlayer, gameRun, "/dev/zero", ""},
    // The export written whole at the end, and the catalogue line by line.
    {"Json", kExporter, jsonRun, "/dev/null", kCpcFound},
    {"Catalog", kExporter, catalogRun, "/dev/null", ""},
};

std::vector<LostOutput> lostOutputs() {
  std::vector<LostOutput> cases;
  for (const OutputRun& run : kOutputRuns)
    for (Sink sink : {Sink::DevFull, Sink::Closed, Sink::BrokenPipe})
      cases.push_back({run, sink});
  return cases;
}

class ProgramLostOutput : public testing::TestWithParam<LostOutput> {};

// The first failed write to standard output stops the run with the
// system's words for it, after the program's name but for dorvane's.  A closed standard
// output stays one that fails (no file the run opens takes its place), and a pipe whose
// reader has gone is a failed write too, not a silent death by SIGPIPE.
TEST_P(ProgramLostOutput, StopsTheRunAtTheFirstFailedWrite) {
  const LostOutput& c = GetParam();
  ChildSetup setup{.args = c.run.args(),
                   .program = c.run.program.binary,
                   .argv0 = c.run.program.name,
                   .inputPath = c.run.inputPath,
                   .timeLimit = 20};
  int pipeEnds[2] = {-1, -1};
  const char* reason = "";
  switch (c.sink) {
    case Sink::DevFull:
      setup.outputPath = "/dev/full";
      reason = "No space left on device";
      break;
    case Sink::Closed:
      setup.closed = {1};
      reason = "Bad file descriptor";
      break;
    case Sink::BrokenPipe:
      ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
      close(pipeEnds[0]);  // nobody reads
      setup.outputFd = pipeEnds[1];
      reason = "Broken pipe";
      break;
  }
  const RunResult r = runChild(setup);
  if (pipeEnds[1] >= 0)
    close(pipeEnds[1]);
  EXPECT_FALSE(r.timedOut) << "went on after the output was lost";
  EXPECT_EQ(r.exitCode, 1);
  const std::string speaker = c.run.program.binary == kLister.binary
                                  ? ""
                                  : std::string(c.run.program.name) + ": ";
  EXPECT_EQ(r.err, c.run.errBefore + speaker + "stdout: " + reason + "\n");
}

std::string lostOutputName(const testing::TestParamInfo<LostOutput>& info) {
  const char* const sinks[] = {"ToDevFull", "ToAClosedStdout", "ToABrokenPipe"};
  return std::string(info.param.run.name) + sinks[static_cast<int>(info.param.sink)];
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramLostOutput, testing::ValuesIn(lostOutputs()),
                         lostOutputName);

// ------------------------------------------- a game that cannot be opened

// A Spectrum memory with nothing but a signature whose header starts at
// `header`, as a .sna.
std::string signatureOnly(uint16_t header) {
  Fixture f(Machine::Spectrum);
  std::vector<uint8_t>& memory = f.memory();
  memory.assign(0x10000, 0);
  const uint8_t signature[] = {16, 0, 17, 7, 18, 0, 19, 0, 20, 0, 21, 0};
  std::copy(std::begin(signature), std::end(signature), memory.begin() + header - 13);
  return writeFile("signature.sna", f.snapshot());
}

std::string unsignedGame() {
  Fixture f(Machine::Spectrum);
  f.poke(f.layout().signature, 0);
  return f.write();
}

// Whatever detection says of the file.
std::string detectionsReason(const std::string& path) {
  return detectLayout(loadImage(readInputFile(path))).reason;
}

struct OpenFault {
  const char* name;
  Program program;
  std::function<std::string()> game;
  Args args;        // "GAME" is the game's path
  std::string err;  // "GAME" likewise; "REASON" is what detection says
};

void PrintTo(const OpenFault& c, std::ostream* os) {
  *os << c.program.name << " " << c.name;
}

const std::string kNoDatabase =
    "GAME: the image holds no Quill database (no signature)\n";
const std::string kHeaderOutside =
    "GAME: address 0x0000 outside memory while reading the database header in the early "
    "layout\n";
const std::string kUndetected =
    "GAME: cannot tell the layout: REASON; choose one with --layout\n";
const std::string kForeign =
    "GAME: --layout c64 does not fit a game of the ZX Spectrum (its layout is early)\n";
auto kMissing = [] { return tempPath("missing.sna"); };
auto kTop = [] { return signatureOnly(0xFFED); };
auto kBare = [] { return signatureOnly(0x8000); };

const std::string kNoFile = "GAME: No such file or directory\n";
const std::string kListerNoDatabase =
    "GAME does not seem to be a valid Quill .SNA file. If you\n"
    "know it is, you have found a bug in dorvane.\n";
const std::string kListerOutside =
    kSpectrumFound + "\nInvalid address 0000 requested. Try including the -L option.\n";
const std::string kPlay = "dorvane-play: ";
const std::string kExport = "dorvane-export: ";

const OpenFault kOpenFaults[] = {
    {"Missing", kLister, kMissing, {"GAME"}, kNoFile},
    {"Missing", kPlayer, kMissing, {"GAME"}, kPlay + kNoFile},
    {"Missing", kExporter, kMissing, {"json", "GAME"}, kExport + kNoFile},
    // The lister keeps the words its users know.
    {"NoDatabase", kLister, unsignedGame, {"GAME"}, kListerNoDatabase},
    {"NoDatabase", kPlayer, unsignedGame, {"GAME"}, kPlay + kNoDatabase},
    {"NoDatabase", kExporter, unsignedGame, {"map", "GAME"}, kExport + kNoDatabase},
    {"HeaderOutside", kLister, kTop, {"GAME"}, kListerOutside},
    {"HeaderOutside", kPlayer, kTop, {"GAME", "-l", "early"}, kPlay + kHeaderOutside},
    {"HeaderOutside",
     kExporter,
     kTop,
     {"map", "--layout=early", "GAME"},
     kExport + kHeaderOutside},
    // Told from the bytes, neither layout fits: the user may name one.
    {"NeitherLayoutFits", kPlayer, kBare, {"GAME"}, kPlay + kUndetected},
    {"NeitherLayoutFits", kExporter, kBare, {"inform", "GAME"}, kExport + kUndetected},
    {"ForeignLayout", kPlayer, defaultGame, {"GAME", "-l", "c64"}, kPlay + kForeign},
    {"ForeignLayout",
     kExporter,
     defaultGame,
     {"map", "--layout=c64", "GAME"},
     kExport + kForeign},
};

class ProgramOpenFault : public testing::TestWithParam<OpenFault> {};

INSTANTIATE_TEST_SUITE_P(Programs, ProgramOpenFault, testing::ValuesIn(kOpenFaults),
                         [](const auto& info) {
                           return std::string(info.param.name) + "_" +
                                  nameOf({info.param.program, info.index});
                         });

TEST_P(ProgramOpenFault, EndsTheRunWithTheProgramsWords) {
  const OpenFault& c = GetParam();
  const std::string game = c.game();
  std::string err = withGame(c.err, game);
  if (const size_t at = err.find("REASON"); at != std::string::npos)
    err.replace(at, 6, detectionsReason(game));
  const RunResult r = runProgram(c.program, withGame(c.args, game));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, err);
}

// ---------------------------------------------------- program numbers

// A tape of 299 BASIC programs without a game, then one with it: program
// 300, past any byte-sized count.
std::string tapeOf300Programs() {
  Fixture f(Machine::Spectrum);
  const std::vector<uint8_t> game = windowTape(f.memory(), "game");
  // A block is its length, two bytes, then the block: the loader's header
  // and its program are the first two.
  size_t loader = 0;
  for (int block = 0; block < 2; ++block)
    loader += 2 + (game[loader] | game[loader + 1] << 8);
  std::vector<uint8_t> tape;
  for (int i = 0; i < 299; ++i)
    tape.insert(tape.end(), game.begin(), game.begin() + static_cast<long>(loader));
  tape.insert(tape.end(), game.begin(), game.end());
  return writeFile("many.tap", tape);
}

// dorvane-play and dorvane-export take any program the file holds; past
// the last, the file itself refuses the number.
TEST(ProgramNumbers, AnyTheFileHoldsIsTaken) {
  const std::string tape = tapeOf300Programs();
  const RunResult played = runProgram(kPlayer, {tape, "--program", "300", "--seed", "1"});
  EXPECT_EQ(played.exitCode, 0) << played.err;
  EXPECT_NE(played.out.find("You are in a dark hall."), std::string::npos);
  const RunResult exported = runProgram(kExporter, {"json", "--program=300", tape});
  EXPECT_EQ(exported.exitCode, 0) << exported.err;
  EXPECT_NE(exported.out.find("\"program\": 300"), std::string::npos);
  for (const Program& p : {kPlayer, kExporter}) {
    SCOPED_TRACE(p.name);
    const Args args = p.binary == kPlayer.binary ? Args{tape, "-p", "301"}
                                                 : Args{"map", tape, "--program", "301"};
    const RunResult r = runProgram(p, args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.starts_with(std::string(p.name) + ": " + tape +
                                  ": there is no program 301; the TAP tape holds 300:\n"
                                  "  program 1: \"game\"\n"))
        << r.err.substr(0, 300);
    EXPECT_TRUE(r.err.ends_with("  program 300: \"game\"\n"))
        << r.err.substr(r.err.size() - 100);
  }
  // The largest a program number may be, and one past it.
  const RunResult largest = runProgram(kExporter, {"json", "--program=2147483647", tape});
  EXPECT_NE(largest.err.find("there is no program 2147483647;"), std::string::npos);
  const RunResult past = runProgram(kExporter, {"json", "--program=2147483648", tape});
  EXPECT_EQ(past.err,
            "dorvane-export json: --program takes a number from 1 to 2147483647, not "
            "'2147483648'\nTry 'dorvane-export json --help'.\n");
}

// ------------------------------------------------------ in one process

// A run with streams of the test's own: the commands read from `input`,
// the output into a file opened here, the errors into a FILE*.
RunResult runInThisProcess(const Program& p, const Args& args, const std::string& input) {
  const Args words = cat({p.name}, args);
  std::vector<const char*> argv;
  for (const std::string& word : words)
    argv.push_back(word.c_str());
  argv.push_back(nullptr);
  const std::string inPath = writeFile("commands", {input.begin(), input.end()});
  const std::string outPath = tempPath("in-process.out");
  const std::string errPath = tempPath("in-process.err");
  FILE* commands = fopen(inPath.c_str(), "rb");
  const int output =
      open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  FILE* errors = fopen(errPath.c_str(), "w");
  if (commands == nullptr || output < 0 || errors == nullptr)
    throw std::runtime_error("cannot open the streams of an in-process run");
  const int exitCode =
      p.runHere(static_cast<int>(words.size()), argv.data(), commands, output, errors);
  fclose(commands);
  close(output);
  fclose(errors);
  return {readFile(outPath), readFile(errPath), exitCode};
}

struct HereRun {
  const char* name;
  Args args;  // "GAME" is the run's game
  std::string input{};
  int exitCode = 0;
  std::string err{};                 // "GAME" likewise
  std::optional<std::string> out{};  // unset: any, but not nothing
  int sameOutAs = -1;                // the earlier run it writes what
};

struct RunsInOneProcess {
  Program program;
  std::function<std::string()> game;
  std::vector<HereRun> runs;
};

void PrintTo(const RunsInOneProcess& c, std::ostream* os) {
  *os << c.program.name;
}

std::string cpcStoppedPartWay() {
  Fixture cpc(Machine::Cpc);
  cpc.pokeWord(static_cast<uint16_t>(cpc.layout().pointerBase + 12), 0xBFFF);  // messages
  return cpc.write();
}

std::string laterSpectrum() {
  Fixture f(Machine::Spectrum, true);
  return f.write();
}

const std::string kCpcStop =
    announcement(Machine::Cpc) +
    "\nInvalid address c000 requested. Probably not a Quilled game.\n";

// What each run leaves behind must not change the next: a listing that
// stops part way, getopt's place in its globals, a failed command line.
const RunsInOneProcess kInOneProcess[] = {
    {kLister,
     cpcStoppedPartWay,
     {{.name = "CPC listing stopped part way",
       .args = {"GAME", "-V"},
       .exitCode = 1,
       .err = kCpcStop},
      {.name = "Spectrum walk-through",
       .args = {"GAME2", "-L", "-TR"},
       .input = "east\nsouth\nget lamp\n*F\n",
       .err = announcement(Machine::Spectrum)}}},
    {kPlayer,
     laterSpectrum,
     {{.name = "refused",
       .args = {"GAME", "--colour"},
       .exitCode = 1,
       .err = "dorvane-play: unknown option --colour\n"
              "Try 'dorvane-play --help' for more information.\n",
       .out = ""},
      {.name = "played",
       .args = {"GAME", "-s", "3", "--layout", "later"},
       .input = "look\neast\n"},
      {.name = "played again",
       .args = {"--layout=later", "GAME", "--seed=3"},
       .input = "look\neast\n",
       .sameOutAs = 1},
      {.name = "version",
       .args = {"--version"},
       .out = "dorvane-play (Dorvane) " DORVANE_VERSION "\n"}}},
    {kExporter,
     defaultGame,
     {{.name = "map", .args = {"map", "--layout=early", "GAME"}},
      {.name = "options after the game",
       .args = {"map", "GAME", "--layout", "early"},
       .sameOutAs = 0},
      {.name = "layout told", .args = {"map", "GAME"}, .sameOutAs = 0},
      {.name = "refused",
       .args = {"map", "GAME", "--layout"},
       .exitCode = 1,
       .err = "dorvane-export map: option '--layout' needs an argument\n"
              "Try 'dorvane-export map --help'.\n",
       .out = ""},
      {.name = "version",
       .args = {"--version"},
       .out = "dorvane-export (Dorvane) " DORVANE_VERSION "\n"}}},
};

class ProgramInProcess : public testing::TestWithParam<RunsInOneProcess> {};

INSTANTIATE_TEST_SUITE_P(Programs, ProgramInProcess, testing::ValuesIn(kInOneProcess),
                         [](const auto& info) {
                           return nameOf({info.param.program, info.index});
                         });

// One process may run a program many times, and each run must give what a
// fresh process gives, whatever the run before it left behind.
TEST_P(ProgramInProcess, EachRunGivesWhatAFreshProcessGives) {
  const RunsInOneProcess& c = GetParam();
  const std::string game = c.game();
  const std::string game2 = laterSpectrum();
  std::vector<std::string> outs;
  for (const HereRun& run : c.runs) {
    SCOPED_TRACE(run.name);
    Args args = run.args;
    for (std::string& arg : args)
      if (arg == "GAME2")
        arg = game2;
    args = withGame(args, game);
    const RunResult fresh = runProgram(c.program, args, run.input);
    ASSERT_EQ(fresh.exitCode, run.exitCode);
    ASSERT_EQ(fresh.err, withGame(run.err, game));
    if (run.out) {
      ASSERT_EQ(fresh.out, *run.out);
    } else {
      ASSERT_NE(fresh.out, "");
    }
    if (run.sameOutAs >= 0) {
      ASSERT_EQ(fresh.out, outs[run.sameOutAs]);
    }
    outs.push_back(fresh.out);
    const RunResult here = runInThisProcess(c.program, args, run.input);
    EXPECT_EQ(here.out, fresh.out);
    EXPECT_EQ(here.err, fresh.err);
    EXPECT_EQ(here.exitCode, fresh.exitCode);
  }
}

}  // namespace
