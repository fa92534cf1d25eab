// SPDX-License-Identifier: GPL-3.0-or-later
// The command line, the usage text, the choice of output and the listing
// road, checked end to end on the real binary: stdout, stderr and the exit
// code byte for byte.  What it shares with the other programs:
// programs_test.cc.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "base/version.h"
#include "support/child_process.h"
#include "support/expected_text.h"
#include "support/fixture.h"
#include "support/fixture_kinds.h"
#include "support/story_play.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

const std::string kFound = announcement(Machine::Spectrum);
const std::string kIgnoringRun = "dorvane: -O present. Ignoring -TR\n";

// "@" in an argument stands for `path`.
Args withPath(Args args, const std::string& path) {
  for (std::string& arg : args) {
    size_t at = arg.find('@');
    if (at != std::string::npos)
      arg.replace(at, 1, path);
  }
  return args;
}

uint16_t wordAt(Fixture& f, uint16_t address) {
  const std::vector<uint8_t>& m = f.memory();
  return static_cast<uint16_t>(m[address] | m[static_cast<uint16_t>(address + 1)] << 8);
}

bool exists(const std::string& path) {
  return std::filesystem::exists(path);
}

// The default Spectrum database with every section skipped lists as its
// first line alone.
const std::string kHead = "6000: Player can carry 4 objects.\n\n";

std::string defaultSnapshot() {
  Fixture f(Machine::Spectrum);
  return f.write();
}

// ---------------------------------------------------------------------------
// The usage text.

// Lines 3 to 29, word for word, for the program name "dorvane".
const std::string kUsageBody =
    "Command format is dorvane input-file {-Ooutput-file} {-opt -opt ... }\n\n"
    "  Decompiles .SNA snapshots of Quilled games to text.\n"
    "Options are:\n"
    "-TR: Run the game!\n"
    "-TI: Output a source file for Inform\n"
    "-T5: Output a Z5 file for Z-code interpreters\n"
    "-TZ: Outputs text in ZXML (converts Spectrum colour/\n"
    "     flash controls to HTML-style <ATTR> commands).\n"
    "[more]\n"
    "-C  : Force output of Z-code to standard output\n"
    "-G  : Make the Z-code file use graphical drawing characters\n"
    "-M  : Make the Z-code file not use colours\n"
    "-L  : Attempt to interpret as a 'later' type Quill file.\n"
    "-O  : Redirect output to a file. If this option is not\n"
    "     present, stdout is used.\n"
    "-Sx : Skip section x. x can be one of:\n"
    "     C - condition tables\n"
    "     O - object texts\n"
    "     M - message texts\n"
    "     N - coNNections\n"
    "     L - location texts\n"
    "     V - vocabulary tables\n"
    "     S - system messages\n"
    "     U - User-defined graphics\n"
    "-V : Verbose. Annotate condition and connection tables\n"
    "    with message, object and location texts.\n"
    "-Q : Quiet (no beeping)\n";

// Lines 1, 2 and 30 are our own wording: the banner names the program, its
// version and its date, as the second credit does, an empty line follows
// that, and the closing line gives a mail address.
void expectUsageText(const std::string& err) {
  size_t end1 = err.find('\n');
  ASSERT_NE(end1, std::string::npos) << err;
  const std::string banner = err.substr(0, end1);
  EXPECT_NE(banner.find("Dorvane"), std::string::npos) << banner;
  EXPECT_NE(banner.find("v" DORVANE_VERSION), std::string::npos) << banner;
  EXPECT_TRUE(banner.ends_with(", released " DORVANE_RELEASE_DATE)) << banner;
  size_t end2 = err.find('\n', end1 + 1);
  ASSERT_NE(end2, std::string::npos) << err;
  EXPECT_GT(end2, end1 + 1) << "the second credit line is empty";
  EXPECT_TRUE(err.substr(end1 + 1, end2 - end1 - 1).ends_with(DORVANE_RELEASE_DATE))
      << err;
  ASSERT_EQ(err.compare(end2 + 1, 1, "\n"), 0) << "no empty line after line 2";
  const size_t body = end2 + 2;
  ASSERT_EQ(err.compare(body, kUsageBody.size(), kUsageBody), 0)
      << err.substr(body);
  const std::string closing = err.substr(body + kUsageBody.size());
  ASSERT_FALSE(closing.empty());
  EXPECT_EQ(closing.find('\n'), closing.size() - 1) << closing;
  EXPECT_NE(closing.find('@'), std::string::npos) << closing;
}

class UsageShown : public testing::TestWithParam<Args> {};

TEST_P(UsageShown, OnStandardErrorWithExitCode1) {
  RunResult r = runDorvane(GetParam());
  EXPECT_FALSE(r.timedOut) << "the pause waited with no terminal";
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  expectUsageText(r.err);
}

// Argument 1 alone decides; whatever follows it is not even parsed.
INSTANTIATE_TEST_SUITE_P(
    Driver, UsageShown,
    testing::Values(Args{}, Args{"-h"}, Args{"-H"}, Args{"-?"}, Args{"-/"},
                    Args{"/h"}, Args{"/H"}, Args{"/?"}, Args{"//"},
                    Args{"[h"}, Args{"[H"}, Args{"[?"}, Args{"[/"},
                    Args{"-"}, Args{"/"}, Args{"["}, Args{"-help"},
                    Args{"/?", "game.sna", "-X", "-TT"}));

// --help and --version as argument 1, whatever follows: the usage text
// whole, without its pause, or the version line, on standard output with
// exit code 0.  The other ways of asking for help keep theirs.
TEST(StandardRequests, HelpAndVersionAnswerOnStandardOutput) {
  const RunResult usage = runDorvane({"-h"});
  std::string whole = usage.err;
  const size_t more = whole.find("[more]\n");
  ASSERT_NE(more, std::string::npos);
  whole.erase(more, 7);
  const struct {
    Args args;
    std::string out;
  } cases[] = {{{"--help"}, whole},
               {{"--help", "game.sna", "-X"}, whole},
               {{"--version"}, "dorvane (Dorvane) " DORVANE_VERSION "\n"},
               {{"--version", "-TR"}, "dorvane (Dorvane) " DORVANE_VERSION "\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const RunResult r = runDorvane(c.args);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
}

// A file of that name is the snapshot, as any first argument is.
TEST(StandardRequests, AFileOfThatNameIsTheSnapshot) {
  const std::string dir =
      std::filesystem::path(tempPath("x")).parent_path().string() + "/requests";
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(defaultSnapshot(), dir + "/--help");
  FILE* file = fopen((dir + "/--version").c_str(), "w");
  ASSERT_NE(file, nullptr);
  fputs("no snapshot\n", file);
  fclose(file);
  auto runIn = [&](const Args& args) {
    std::string command = "cd '" + dir + "' && exec '" DORVANE_BINARY "'";
    for (const std::string& arg : args)
      command += " '" + arg + "'";
    return runChild({.args = {"-c", command}, .program = "/bin/sh", .argv0 = "sh"});
  };
  RunResult r = runIn(cat({"--help"}, kSkipAll));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, kHead);
  EXPECT_EQ(r.err, kFound);
  r = runIn({"--version"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "--version: not a snapshot: a 48K .SNA is 49179 bytes, this file has 12\n");
}

// Anything else in argument 1 is the input path, even when it looks like an
// option.
TEST(UsageNotShown, ArgumentOneIsTheInputPath) {
  for (const char* first : {"-x", "--h", "-TR", "h", "?", "x-h", "]h", "\\h", "-V",
                            "--Help", "--help=x", "--versions"}) {
    SCOPED_TRACE(first);
    RunResult r = runDorvane({first});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string(first) + ": No such file or directory\n");
  }
}

// An absolute path that begins like a request for help ("/home/...",
// "//srv/...") is read when it names a regular file; one that names none,
// or a directory, still asks for help.
TEST(UsageNotShown, AbsolutePathOfAFileIsTheInputPath) {
  const std::string snapshot = std::filesystem::absolute(defaultSnapshot()).string();
  const std::string directory = std::filesystem::path(snapshot).parent_path().string();
  std::vector<std::string> read = {"/" + snapshot};
  // "/home/../tmp/...": the same file, by a path that begins with /h.
  if (std::filesystem::is_directory("/home"))
    read.push_back("/home/.." + snapshot);
  for (const std::string& path : read) {
    SCOPED_TRACE(path);
    RunResult r = runDorvane(cat({path}, kSkipAll));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, kHead);
    EXPECT_EQ(r.err, kFound);
  }
  for (const std::string& path : {"/" + directory, "/" + snapshot + ".missing"}) {
    SCOPED_TRACE(path);
    RunResult r = runDorvane({path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    expectUsageText(r.err);
  }
}

TEST(UsageNotShown, RunOptionAsArgumentOneIgnoresTheSnapshotAfterIt) {
  const std::string snapshot =
      std::filesystem::relative(defaultSnapshot()).string();
  ASSERT_NE(snapshot[0], '/');
  RunResult r = runDorvane({"-TR", snapshot});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "-TR: No such file or directory\n");
}

// The pause waits only for someone at a terminal, reading the text on it
// and typing there: standard input and standard error both terminals.  It
// then takes one key without Enter and without echo, and leaves the
// terminal as it found it; Ctrl-C is a key like any other there, so it
// cannot leave the terminal raw.  With either stream elsewhere (the text
// piped into a pager, the keys from a script) the text comes whole at once.
struct PauseCase {
  const char* name;
  bool inputFromTerminal;
  bool errorsToTerminal;
  std::string key{};  // typed at the pause; empty: there must be none
};

void PrintTo(const PauseCase& c, std::ostream* os) {
  *os << c.name;
}

// What the terminal shows, with its output's "\r\n" as plain newlines.
std::string shownText(std::string text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
      plain += text[i];
  return plain;
}

class UsagePause : public testing::TestWithParam<PauseCase> {};

TEST_P(UsagePause, WaitsForOneKeyOnlyAtATerminal) {
  const PauseCase& c = GetParam();
  Terminal terminal;
  if (!terminal.ok())
    GTEST_SKIP() << "no pseudo-terminal available";
  const unsigned before = terminal.localFlags();
  ASSERT_TRUE(before & ICANON);
  ASSERT_TRUE(before & ECHO);
  Child child({.args = {"-h"},
               .terminal = terminal.path(),
               .inputFromTerminal = c.inputFromTerminal,
               .errorsToTerminal = c.errorsToTerminal,
               .timeLimit = 20});
  std::string shown;
  auto errSoFar = [&] {
    if (!c.errorsToTerminal)
      return child.errSoFar();
    shown += terminal.shown();
    return shownText(shown);
  };

  if (!c.key.empty()) {
    // The first half, then the pause in raw mode.
    const bool paused = eventually(
        [&] {
          return errSoFar().ends_with("[more]") &&
                 !(terminal.localFlags() & (ICANON | ECHO));
        },
        20);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(paused) << errSoFar();
    ASSERT_EQ(child.exitCodeIfEnded(), -1) << "did not wait for a key";
    terminal.type(c.key);  // one key, no Enter
  }
  const RunResult r = child.wait();
  ASSERT_FALSE(r.timedOut) << (c.key.empty() ? "waited for a key" : "still waiting after the key");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  // The echo of a key would show inside the text.
  expectUsageText(c.errorsToTerminal ? errSoFar() : r.err);
  if (!c.errorsToTerminal) {
    EXPECT_EQ(terminal.shown(), "") << "the key was echoed";
  }
  EXPECT_EQ(terminal.localFlags(), before) << "terminal settings not restored";
}

INSTANTIATE_TEST_SUITE_P(
    Driver, UsagePause,
    testing::Values(
        PauseCase{.name = "Letter", .inputFromTerminal = true, .errorsToTerminal = true, .key = "q"},
        PauseCase{.name = "CtrlC", .inputFromTerminal = true, .errorsToTerminal = true, .key = "\x03"},
        // dorvane -h 2>&1 | less
        PauseCase{.name = "TextPiped", .inputFromTerminal = true, .errorsToTerminal = false},
        // dorvane -h </dev/null
        PauseCase{.name = "KeysFromAFile", .inputFromTerminal = false, .errorsToTerminal = true}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Option parsing.

struct BadOption {
  Args args;  // after the input path
  std::string err;
};

void PrintTo(const BadOption& c, std::ostream* os) {
  *os << testing::PrintToString(c.args);
}

class RejectedOption : public testing::TestWithParam<BadOption> {};

// Parsing comes before the output and the input are opened: the snapshot
// does not exist, the -O file is not created, and only the first bad
// option is named.
TEST_P(RejectedOption, EndsWithItsDiagnosticBeforeAnythingIsOpened) {
  const std::string outPath = tempPath("never.txt");
  RunResult r = runDorvane(cat({tempPath("missing.sna")}, withPath(GetParam().args, outPath)));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, GetParam().err);
  EXPECT_FALSE(exists(outPath));
}

const std::string kBadT = "dorvane: Incorrect -T option. Type dorvane -H for help \n";
const std::string kBadS = "dorvane: Syntax error. -S only takes C,O,M,N,L,V,S,U\n";

INSTANTIATE_TEST_SUITE_P(
    Driver, RejectedOption,
    testing::Values(
        BadOption{{"-X"}, "dorvane: Invalid option: -X\n"},
        BadOption{{"-H"}, "dorvane: Invalid option: -H\n"},
        BadOption{{"/h"}, "dorvane: Invalid option: /h\n"},
        BadOption{{"-?"}, "dorvane: Invalid option: -?\n"},
        BadOption{{"-"}, "dorvane: Invalid option: -\n"},
        BadOption{{"/"}, "dorvane: Invalid option: /\n"},
        BadOption{{"["}, "dorvane: Invalid option: [\n"},
        BadOption{{"--"}, "dorvane: Invalid option: --\n"},
        BadOption{{"-Xyz abc"}, "dorvane: Invalid option: -Xyz abc\n"},
        // A path after argument 1 that starts with '/' is an option.
        BadOption{{"/home/game.sna"}, "dorvane: Invalid option: /home/game.sna\n"},
        BadOption{{"/tmp/game.sna"}, kBadT},
        BadOption{{"-X", "-Y"}, "dorvane: Invalid option: -X\n"},
        BadOption{{"-O@", "-X"}, "dorvane: Invalid option: -X\n"},
        BadOption{{"-TT"}, kBadT},
        BadOption{{"-T"}, kBadT},
        BadOption{{"/tx"}, kBadT},
        BadOption{{"-T6"}, kBadT},
        BadOption{{"-V", "-TZ", "-TT", "-X"}, kBadT},
        BadOption{{"-S"}, kBadS},
        BadOption{{"-SX"}, kBadS},
        BadOption{{"[sa"}, kBadS},
        BadOption{{"-SC", "-S1"}, kBadS},
        // The warning of -TR after -O comes as the arguments are read.
        BadOption{{"-O@", "-TR", "-S"}, kIgnoringRun + kBadS}));

// Options that change nothing in a listing whose sections are all skipped,
// and arguments that are not options at all.
TEST(AcceptedOptions, LeaveTheListingAsItIs) {
  const std::string snapshot = defaultSnapshot();
  const Args cases[] = {{},          {"-C"},   {"-c"},        {"/C", "[c"},
                        {"-Cfoo"},   {"-G"},   {"[g"},        {"-M"},
                        {"-m", "-M"}, {"-Q"},  {"/q"},        {"extra"},
                        {"", "x", "y.sna", "?", "]"},         {"-V"},
                        {"-su"},     {"-SUx"}};
  for (const Args& extra : cases) {
    SCOPED_TRACE(testing::PrintToString(extra));
    RunResult r = runDorvane(cat(cat({snapshot}, extra), kSkipAll));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, kHead);
    EXPECT_EQ(r.err, kFound);
  }
}

// -V as any word that starts with V.  One carried object shows the
// annotation: its own text on a continuation line of 44 spaces and ";".
TEST(AcceptedOptions, AnyWordStartingWithVIsVerbose) {
  Fixture f(Machine::Spectrum);
  f.objects = {"Lamp"};
  f.objectStarts = {254};
  const std::string snapshot = f.write();
  const FixtureLayout& l = f.layout();
  const std::string texts = "\nThere are 1 Objects.\n\n" + hex4(l.objectTexts[0]) +
                            ": Object 0:\n      Lamp\n";
  const std::string start = "\n" + hex4(l.objectStartTable) + ": Object   0 is initially carried.";
  const std::string plain = kHead + texts + start + "\n";
  const std::string verbose = kHead + texts + start + "\n" + std::string(44, ' ') + ";Lamp\n";
  const Args others = {"-SC", "-SM", "-SN", "-SL", "-SV", "-SS", "-SU"};
  const struct {
    Args options;
    const std::string& out;
  } cases[] = {{{}, plain},
               {{"-V"}, verbose},
               {{"-Verbose"}, verbose},
               {{"/v"}, verbose},
               {{"[VERBOSE", "-V"}, verbose}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    RunResult r = runDorvane(cat(cat({snapshot}, c.options), others));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, kFound);
  }
}

// ---------------------------------------------------------------------------
// The output mode and where the listing goes.

// One location text with a character that ZXML escapes shows which mode
// wrote the listing; every other section is skipped.
struct ModeListing {
  std::string snapshot, plain, zxml;
};

ModeListing modeListing() {
  Fixture f(Machine::Spectrum);
  f.locations = {"1<2"};
  f.connections = {{}};
  f.objectStarts = {0, 0, 0};
  ModeListing m;
  m.snapshot = f.write();
  const std::string top = kHead + "\nThere are 1 Locations.\n\n" +
                          hex4(f.layout().locationTexts[0]) + ": Location 0:\n      ";
  m.plain = top + "1<2\n";
  m.zxml = top + "1&lt;2\n";
  return m;
}

const Args kAllButLocations = {"-SC", "-SO", "-SM", "-SN", "-SV", "-SS", "-SU"};

// -TI writes the Inform program, -T5 the story: told apart here by their
// first bytes (dorvane_story_test.cc compares them whole).
enum class Listed { Plain, Zxml, Inform, Story };

struct ModeCase {
  const char* name;
  Args options{};     // "@" is the -O file
  std::string err{};  // before the signature line
  Listed listed = Listed::Plain;
  bool toFile = false;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.options);
}

class OutputMode : public testing::TestWithParam<ModeCase> {};

// What was written, as the mode it was written in.
void expectListed(const ModeListing& m, Listed listed, const std::string& written) {
  switch (listed) {
    case Listed::Plain: EXPECT_EQ(written, m.plain); break;
    case Listed::Zxml: EXPECT_EQ(written, m.zxml); break;
    case Listed::Inform:
      EXPECT_TRUE(written.starts_with("!% -v5\n")) << written.substr(0, 100);
      EXPECT_NE(written.find("\n! written by dorvane "), std::string::npos);
      break;
    case Listed::Story:
      // The header of a version 5 story, and its length a multiple of 4.
      ASSERT_GT(written.size(), 64u);
      EXPECT_EQ(written[0], 5);
      EXPECT_EQ(written.size() % 4, 0u);
      break;
  }
}

TEST_P(OutputMode, ListsInTheModeAndPlaceChosen) {
  const ModeCase& c = GetParam();
  if (c.listed == Listed::Story && informCompilerPath().empty())
    GTEST_SKIP()
        << "the Inform 6 compiler is not installed (apt-get install inform6-compiler)";
  const ModeListing m = modeListing();
  const std::string outPath = tempPath("listing.txt");
  RunResult r =
      runDorvane(cat(cat({m.snapshot}, withPath(c.options, outPath)), kAllButLocations));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, c.err + kFound);
  if (c.toFile) {
    EXPECT_EQ(r.out, "");
    ASSERT_TRUE(exists(outPath));
    expectListed(m, c.listed, readFile(outPath));
  } else {
    expectListed(m, c.listed, r.out);
    EXPECT_FALSE(exists(outPath));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Driver, OutputMode,
    testing::Values(
        ModeCase{.name = "Default"},
        ModeCase{.name = "Zxml", .options = {"-TZ"}, .listed = Listed::Zxml},
        ModeCase{.name = "ZxmlLowerCase", .options = {"/tz"}, .listed = Listed::Zxml},
        ModeCase{.name = "ZxmlLongWord", .options = {"-TZXML"}, .listed = Listed::Zxml},
        ModeCase{.name = "ZxmlThenInform",
                 .options = {"-TZ", "[TI"},
                 .listed = Listed::Inform},
        ModeCase{
            .name = "InformThenZxml", .options = {"-TI", "-Tz"}, .listed = Listed::Zxml},
        ModeCase{.name = "Inform", .options = {"-TI"}, .listed = Listed::Inform},
        ModeCase{.name = "InformLowerCase", .options = {"-ti"}, .listed = Listed::Inform},
        ModeCase{
            .name = "Z5WithForce", .options = {"-T5", "-C"}, .listed = Listed::Story},
        ModeCase{.name = "Z5WithForceFirst",
                 .options = {"-C", "-t5"},
                 .listed = Listed::Story},
        // -TR then -TZ keeps running set and lists as -TZ alone does.
        ModeCase{
            .name = "RunThenZxml", .options = {"-TR", "-TZ"}, .listed = Listed::Zxml},
        ModeCase{
            .name = "RunThenInform", .options = {"-TR", "-TI"}, .listed = Listed::Inform},
        ModeCase{.name = "File", .options = {"-O@"}, .toFile = true},
        ModeCase{.name = "FileZxml",
                 .options = {"-O@", "-TZ"},
                 .listed = Listed::Zxml,
                 .toFile = true},
        ModeCase{.name = "FileZ5",
                 .options = {"-T5", "-O@"},
                 .listed = Listed::Story,
                 .toFile = true},
        ModeCase{.name = "FileInform",
                 .options = {"-O@", "-TI"},
                 .listed = Listed::Inform,
                 .toFile = true},
        ModeCase{.name = "LastFileWins", .options = {"-O@.first", "-O@"}, .toFile = true},
        // -O after an accepted -TR: a text listing, to the file.
        ModeCase{.name = "RunThenFile",
                 .options = {"-TR", "-O@"},
                 .err = kIgnoringRun,
                 .toFile = true},
        ModeCase{.name = "RunZxmlThenFile",
                 .options = {"-TR", "-TZ", "-O@"},
                 .err = kIgnoringRun,
                 .toFile = true},
        ModeCase{.name = "RunInformThenFile",
                 .options = {"-TR", "-TI", "-O@"},
                 .err = kIgnoringRun,
                 .toFile = true},
        // -TR after -O: ignored, the mode before it stays.
        ModeCase{.name = "FileThenRun",
                 .options = {"-O@", "-TR"},
                 .err = kIgnoringRun,
                 .toFile = true},
        ModeCase{.name = "ZxmlFileThenRun",
                 .options = {"-TZ", "-O@", "/tr"},
                 .err = kIgnoringRun,
                 .listed = Listed::Zxml,
                 .toFile = true},
        ModeCase{.name = "RunFileRun",
                 .options = {"-TR", "-O@", "-TR"},
                 .err = kIgnoringRun + kIgnoringRun,
                 .toFile = true}),
    [](const auto& info) { return info.param.name; });

// A later -O replaces the earlier path: that file is never created.
TEST(OutputFile, OnlyTheLastPathIsOpened) {
  const std::string first = tempPath("first.txt");
  const std::string second = tempPath("second.txt");
  RunResult r = runDorvane(cat({defaultSnapshot(), "-O" + first, "-O" + second}, kSkipAll));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, kFound);
  EXPECT_FALSE(exists(first));
  EXPECT_EQ(readFile(second), kHead);
}

// A file holding `text`, at a fresh path.
std::string fileHolding(const std::string& name, const std::string& text) {
  return writeFile(name, {text.begin(), text.end()});
}

// The output is opened before the input, but emptied only at its first
// byte: a run that stops before writing anything leaves an existing file
// as it was, and a missing one created empty.
TEST(OutputFile, IsLeftAsItWasWhenTheRunStopsBeforeWriting) {
  Fixture noDatabase(Machine::Spectrum);
  noDatabase.poke(noDatabase.layout().signature, 0);
  const std::string missing = tempPath("missing.sna");
  const std::string unsigned_ = noDatabase.write();
  const struct {
    std::string snapshot, err;
  } stops[] = {
      {missing, missing + ": No such file or directory\n"},
      {unsigned_, unsigned_ + " does not seem to be a valid Quill .SNA file. If you\n"
                              "know it is, you have found a bug in dorvane.\n"},
  };
  for (const auto& stop : stops) {
    for (bool existed : {false, true}) {
      SCOPED_TRACE(stop.snapshot + (existed ? " over an old listing" : " to a new file"));
      const std::string outPath =
          existed ? fileHolding("out.txt", "yesterday's listing\n") : tempPath("out.txt");
      RunResult r = runDorvane({stop.snapshot, "-O" + outPath});
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, stop.err);
      ASSERT_TRUE(exists(outPath));
      EXPECT_EQ(readFile(outPath), existed ? "yesterday's listing\n" : "");
    }
  }
}

// A run that ends well replaces the whole of an old, longer file with
// what it writes: the listing, or the Inform program.
TEST(OutputFile, IsReplacedWholeByARunThatEndsWell) {
  const std::string snapshot = defaultSnapshot();
  const std::string old(300000, 'x');
  for (const Args& options : {kSkipAll, Args{"-TI"}}) {
    SCOPED_TRACE(testing::PrintToString(options));
    const RunResult toStdout = runDorvane(cat({snapshot}, options));
    ASSERT_EQ(toStdout.exitCode, 0);
    const std::string outPath = fileHolding("out.txt", old);
    RunResult r = runDorvane(cat({snapshot, "-O" + outPath}, options));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, kFound);
    EXPECT_EQ(readFile(outPath), toStdout.out);
  }
}

// No temporary file and no rename: the listing goes through a symbolic
// link into its target, and into a FIFO to whoever reads it.
TEST(OutputFile, IsWrittenThroughLinksAndFifos) {
  const std::string snapshot = defaultSnapshot();
  const std::string target = fileHolding("target.txt", "an old listing, longer than the new\n");
  const std::string link = tempPath("link.txt");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  RunResult r = runDorvane(cat({snapshot, "-O" + link}, kSkipAll));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, kFound);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readFile(target), kHead);

  const std::string fifo = tempPath("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Open for reading first, so that the child's open does not wait; the
  // listing is far shorter than what a FIFO holds.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  r = runDorvane(cat({snapshot, "-O" + fifo}, kSkipAll));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, kFound);
  char buffer[256];
  const ssize_t n = read(reader, buffer, sizeof buffer);
  close(reader);
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0), kHead);
  struct stat status;
  ASSERT_EQ(lstat(fifo.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// A -O file that cannot be opened ends the run before the snapshot is
// looked at (it does not exist here).  An empty path gets the system's
// text alone.
TEST(OutputFile, CannotBeOpened) {
  const std::string directory = std::filesystem::path(tempPath("x")).parent_path().string();
  const std::string noDirectory = tempPath("nowhere") + "/out.txt";
  const struct {
    std::string option, err;
  } cases[] = {{"-O", "No such file or directory\n"},
               {"-O" + directory, directory + ": Is a directory\n"},
               {"-O" + noDirectory, noDirectory + ": No such file or directory\n"}};
  for (const auto& c : cases) {
    for (const Args& mode : {Args{}, Args{"-T5"}, Args{"-TZ"}}) {
      SCOPED_TRACE(c.option + " " + testing::PrintToString(mode));
      RunResult r = runDorvane(cat({tempPath("missing.sna"), c.option}, mode));
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, c.err);
    }
  }
}

// The output is opened before the snapshot is read and emptied at its
// first byte, so an -O path that names the snapshot itself would destroy
// it: refused, and the snapshot is left whole.
TEST(OutputFile, NamingTheSnapshotItselfIsRefused) {
  const std::string snapshot = defaultSnapshot();
  const std::string original = readFile(snapshot);
  const std::string link = tempPath("link.sna");
  ASSERT_EQ(symlink(snapshot.c_str(), link.c_str()), 0);
  const std::string dotted = std::filesystem::path(snapshot).parent_path().string() + "/./" +
                             std::filesystem::path(snapshot).filename().string();
  for (const std::string& target : {snapshot, link, dotted}) {
    for (const Args& mode : {Args{}, Args{"-T5"}}) {
      SCOPED_TRACE(target + " " + testing::PrintToString(mode));
      RunResult r = runDorvane(cat({snapshot, "-O" + target}, mode));
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "dorvane: -O" + target + " is the input file; it is left as it is\n");
      EXPECT_EQ(readFile(snapshot), original);
    }
  }
}

// Mode 5 on standard output is refused before the input is opened, with
// exit code 0; -C or -O lets the run load and locate the database.
TEST(ZcodeMode, RefusedOnStandardOutputWithoutForce) {
  const std::string refusal =
      "dorvane: Z-Code files are not written to standard output. If this is really\n"
      "what you want to do, use the -C option.\n\n";
  const std::string missing = tempPath("missing.sna");
  for (const Args& options : {Args{"-T5"}, Args{"/t5"}, Args{"-TR", "-T5"}, Args{"-T5", "-TZ", "-T5"}}) {
    SCOPED_TRACE(testing::PrintToString(options));
    RunResult r = runDorvane(cat({missing}, options));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, refusal);
  }
  // Allowed, the run goes on to the snapshot.
  RunResult forced = runDorvane({missing, "-T5", "-C"});
  EXPECT_EQ(forced.exitCode, 1);
  EXPECT_EQ(forced.err, missing + ": No such file or directory\n");
  RunResult toFile = runDorvane({missing, "-T5", "-O" + tempPath("z5")});
  EXPECT_EQ(toFile.exitCode, 1);
  EXPECT_EQ(toFile.err, missing + ": No such file or directory\n");
}

// ---------------------------------------------------------------------------
// The listing road: the sections in their fixed order, each behind its
// skip switch.  An empty database lists every section in a few fixed lines.

class ListingRoad : public testing::TestWithParam<FixtureKind> {};

struct Sections {
  std::string head, conditions, objects, locations, messages, connections,
      vocabulary, objectStarts, objectWords, systemMessages, graphics;
};

std::string emptyTextSection(const char* name, uint16_t first) {
  return std::string("\nThere are 0 ") + name + "s.\n\n" + hex4(first) + ": " + name +
         " 0:\n      ";
}

TEST_P(ListingRoad, SectionsInOrderBehindTheirSwitches) {
  const FixtureKind& kind = GetParam();
  Fixture f(kind.machine, kind.later);
  f.carryLimit = 7;
  f.responses = {};
  f.processes = {};
  f.objects = {};
  f.locations = {};
  f.messages = {};
  f.vocabulary = {};
  f.connections = {{}};  // location 0's list, though no location is counted
  f.objectStarts = {};
  f.objectWords = {};
  const bool early = kind.machine == Machine::Spectrum && !kind.later;
  // An early database always has 32 system messages; one letter each.
  f.systemMessages = {};
  if (early)
    for (int i = 0; i < 32; ++i)
      f.systemMessages.push_back(std::string(1, static_cast<char>('A' + i % 26)));
  if (kind.machine == Machine::Spectrum)
    f.udg.assign(168, 0xa5);
  const std::string snapshot = f.write();
  const FixtureLayout& l = f.layout();

  Sections s;
  s.head = hex4(l.header) + ": Player can carry 7 objects.\n\n";
  s.conditions = hex4(l.responseTable) + ": Response [Event] table\n\n" + hex4(l.processTable) +
                 ": Process [Status] table\n\n";
  s.objects = emptyTextSection("Object", wordAt(f, l.objectTextTable));
  s.locations = emptyTextSection("Location", wordAt(f, l.locationTextTable));
  s.messages = emptyTextSection("Message", wordAt(f, l.messageTextTable));
  s.connections = "\n" + hex4(l.connectionLists[0]) + ": Connections from   0:\n      ";
  s.vocabulary = "\n";
  s.objectStarts = "\n";
  s.objectWords = f.later() && kind.machine != Machine::C64 ? "\n" : "";
  if (early) {
    s.systemMessages = "\nThere are 32 System messages.\n";
    for (int i = 0; i < 32; ++i)
      s.systemMessages += "\n" + hex4(l.systemMessageTexts[i]) + ": System message " +
                          std::to_string(i) + ":\n      " + f.systemMessages[i];
    s.systemMessages += "\n";
  } else {
    s.systemMessages = emptyTextSection("System message", wordAt(f, l.systemMessageTable));
  }
  if (kind.machine == Machine::Spectrum) {
    s.graphics = "#define udg_width 168\n#define udg_height 8\n\nstatic char udg_bits[] = {\n";
    for (int line = 0; line < 14; ++line) {
      s.graphics += " 0xa5";
      for (int value = 1; value < 12; ++value)
        s.graphics += ", 0xa5";
      s.graphics += line < 13 ? ",\n" : "};\n";
    }
  }

  // Each switch and the sections it leaves out.
  const struct {
    Args skips;
    std::vector<std::string Sections::*> gone;
  } cases[] = {
      {{}, {}},
      {{"-SC"}, {&Sections::conditions}},
      {{"-SO"}, {&Sections::objects, &Sections::objectStarts, &Sections::objectWords}},
      {{"-SM"}, {&Sections::messages}},
      {{"-SN"}, {&Sections::connections}},
      {{"-SL"}, {&Sections::locations}},
      {{"-SV"}, {&Sections::vocabulary}},
      {{"-SS"}, {&Sections::systemMessages}},
      {{"-SU"}, {&Sections::graphics}},
      {{"-sc", "/sn", "[Su"}, {&Sections::conditions, &Sections::connections, &Sections::graphics}},
      {{"-SCO"}, {&Sections::conditions}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.skips));
    Sections shown = s;
    for (std::string Sections::*section : c.gone)
      shown.*section = "";
    const std::string expected = shown.head + shown.conditions + shown.objects +
                                 shown.locations + shown.messages + shown.connections +
                                 shown.vocabulary + shown.objectStarts + shown.objectWords +
                                 shown.systemMessages + shown.graphics;
    RunResult r = runDorvane(cat(cat({snapshot}, c.skips), kind.listingOptions));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, announcement(kind.machine));
  }
}

INSTANTIATE_TEST_SUITE_P(Driver, ListingRoad, testing::ValuesIn(fixtureKinds()),
                         [](const auto& info) { return info.param.name; });

// Without -L, a Spectrum game whose early reading would leave memory part
// way, while the later one reads it through, is read in the later layout,
// in every mode, after a note that says so.
TEST(LayoutRule, AGameOnlyTheLaterLayoutReadsIsReadInIt) {
  Fixture f(Machine::Spectrum, true);
  const std::string game = f.write();
  const std::string note =
      game + ": read in the later layout (-L): the early one does not fit.\n";
  for (const ListingMode& mode : kListingModes) {
    SCOPED_TRACE(mode.name);
    const RunResult withL = runDorvane(cat({game, "-L"}, mode.options), mode.input);
    ASSERT_EQ(withL.exitCode, 0) << withL.err;
    const RunResult r = runDorvane(cat({game}, mode.options), mode.input);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, withL.out);
    EXPECT_EQ(r.err, kFound + note);
  }
}

// A game that neither layout reads through is read early, as without the
// rule, and -L still forces the later layout: each fails at its own read
// outside memory, with its own advice.
TEST(LayoutRule, NeitherLayoutReadingThroughLeavesTheChoiceAsItWas) {
  Fixture f(Machine::Spectrum, true);
  f.pokeWord(f.layout().connectionTable, 0x0000);
  const std::string game = f.write();
  const RunResult early = runDorvane({game});
  EXPECT_EQ(early.exitCode, 1);
  EXPECT_TRUE(early.err.starts_with(kFound + "\nInvalid address ")) << early.err;
  EXPECT_TRUE(early.err.ends_with(" requested. Try including the -L option.\n"))
      << early.err;
  const RunResult later = runDorvane({game, "-L"});
  EXPECT_EQ(later.exitCode, 1);
  EXPECT_EQ(later.err,
            kFound + "\nInvalid address 0000 requested. Try omitting the -L option.\n");
}

// ---------------------------------------------------------------------------
// Lost writes and fatal stops.

// Runs dorvane with standard output on `stdoutPath` (such as /dev/full);
// `out` of the result stays empty.
RunResult runWithStdout(const Args& args, const std::string& stdoutPath) {
  return runChild({.args = args, .inputPath = "/dev/null", .outputPath = stdoutPath});
}

// A listing far longer than any stream buffer, so that writes fail while
// it is written and not only at the end.
std::string longListingSnapshot() {
  Fixture f(Machine::Cpc);
  f.messages.assign(100, std::string(200, 'm'));
  return f.write();
}

TEST(LostWrites, ToStandardOutputFailTheRun) {
  const std::string shortListing = defaultSnapshot();
  const std::string longListing = longListingSnapshot();
  const struct {
    Args args;
    std::string err;
  } cases[] = {
      {cat({shortListing}, kSkipAll), kFound + "stdout: No space left on device\n"},
      {{shortListing}, kFound + "stdout: No space left on device\n"},
      {{longListing, "-TZ"},
       announcement(Machine::Cpc) + "stdout: No space left on device\n"},
      {{shortListing, "-TI"}, kFound + "stdout: No space left on device\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    RunResult r = runWithStdout(c.args, "/dev/full");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(LostWrites, ToTheOutputFileFailTheRun) {
  const struct {
    std::string snapshot, err;
    Args options{};
  } cases[] = {
      {defaultSnapshot(), kFound + "/dev/full: No space left on device\n"},
      {longListingSnapshot(),
       announcement(Machine::Cpc) + "/dev/full: No space left on device\n"},
      {defaultSnapshot(), kFound + "/dev/full: No space left on device\n", {"-TI"}},
  };
  for (const auto& c : cases) {
    RunResult r = runDorvane(cat({c.snapshot, "-O/dev/full"}, c.options));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

// Nothing written, nothing lost: a full disk does not matter.
TEST(LostWrites, DoNotHappenWhenNothingIsWritten) {
  const std::string snapshot = defaultSnapshot();
  RunResult refused = runWithStdout({snapshot, "-T5"}, "/dev/full");
  EXPECT_EQ(refused.exitCode, 0);
  RunResult usage = runWithStdout({}, "/dev/full");
  EXPECT_EQ(usage.exitCode, 1);
  expectUsageText(usage.err);
}

// A closed standard stream is opened on /dev/null before anything else, so
// no file the run opens takes its place.  Closed standard error: the -O
// file gets the listing and not the diagnostics, which are lost.  Closed
// standard input: the game reads no snapshot as its commands, and reports
// the input it cannot read.
TEST(ClosedStreams, NoFileTakesTheirPlace) {
  Fixture f(Machine::Spectrum);
  const std::string snapshot = f.write();
  const std::string outPath = tempPath("listing.txt");
  RunResult r = runChild({.args = cat({snapshot, "-O" + outPath}, kSkipAll),
                          .inputPath = "/dev/null", .closed = {2}});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(readFile(outPath), kHead);

  r = runChild({.args = {snapshot, "-TR"}, .closed = {0}});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, std::string(24, '\n') +
                       "You are in a dark hall.\nYou can also see:\nA brass lamp\nWhat next?\n>");
  EXPECT_EQ(r.err, kFound + "stdin: Bad file descriptor\n");
}

// A listing that reads outside the image part way keeps what it wrote
// before, on standard output as in the -O file.
TEST(FatalStop, KeepsWhatWasWrittenBefore) {
  Fixture f(Machine::Cpc);
  f.locationCount = 0;
  const FixtureLayout& l = f.layout();
  const std::string before = "1bd1: Player can carry 4 objects.\n\n" +
                             emptyTextSection("Location", l.locationTexts[0]);
  f.pokeWord(static_cast<uint16_t>(l.pointerBase + 12), 0xBFFF);  // the message table
  const std::string snapshot = f.write();
  const std::string err = announcement(Machine::Cpc) +
                          "\nInvalid address c000 requested. Probably not a Quilled game.\n";
  const Args options = {"-SC", "-SO", "-SN", "-SV", "-SS"};

  RunResult r = runDorvane(cat({snapshot}, options));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, before);
  EXPECT_EQ(r.err, err);

  // Over a longer file, the partial listing is all that is left.
  const std::string outPath = fileHolding("partial.txt", std::string(5000, 'x'));
  RunResult toFile = runDorvane(cat({snapshot, "-O" + outPath}, options));
  EXPECT_EQ(toFile.exitCode, 1);
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(toFile.err, err);
  EXPECT_EQ(readFile(outPath), before);
}

}  // namespace
