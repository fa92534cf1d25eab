// SPDX-License-Identifier: GPL-3.0-or-later
// dorvane-export inform and z5: the game as an Inform 6 program and as a
// Z-machine story.  The stories are played by dfrotz from a script and set
// beside dorvane-play --reflow on the same script (support/story_play.h
// says how the transcripts are compared): the sample, the real games, and
// fixture games that use every action, condition and text control of
// each layout.  Every fixture game compiles without a compiler warning.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "base/stop.h"
#include "base/version.h"
#include "quill/layout.h"
#include "story/story.h"
#include "support/child_process.h"
#include "support/expected_text.h"
#include "support/export_fixtures.h"
#include "support/fixture.h"
#include "support/in_process.h"
#include "support/story_play.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

#define SKIP_WITHOUT_STORY_TOOLS()                              \
  if (std::optional<std::string> missing = storyToolsMissing()) \
  GTEST_SKIP() << *missing

RunResult runExport(const std::vector<std::string>& args) {
  return runChild({.args = args, .program = DORVANE_EXPORT_BINARY, .argv0 = "dorvane-export"});
}

// Exports `game` as a story with `exportOptions`, plays it and dorvane-play
// with `engineOptions` on `commands`; "" when the transcripts agree, else
// what differs.  The story compiles without a word from the compiler, and
// the transcripts agree word for word, and line for line where dorvane-play
// wrapped no line.
std::string compareRuns(const std::string& game, const std::string& commands,
                        const std::vector<std::string>& exportOptions = {"--no-wait"},
                        const std::vector<std::string>& engineOptions = {"--seed", "1"},
                        const std::string& prompt = ">") {
  const std::string story = tempPath("story.z5");
  const RunResult exported = exportStory(game, story, exportOptions);
  if (exported.exitCode != 0)
    return "the export failed: " + exported.err;
  // Without the compiler's words, only the notes of loading remain.
  std::vector<std::string> source = {"inform", game};
  source.insert(source.end(), exportOptions.begin(), exportOptions.end());
  const RunResult notes = runExport(source);
  if (exported.err != notes.err)
    return "the compiler said: " + exported.err;
  const RunResult engine = playEngine(game, commands, engineOptions);
  if (engine.exitCode != 0)
    return "dorvane-play failed: " + engine.err;
  const std::string played = withoutEchoes(engine.out, commands, prompt);
  const std::string transcript =
      withoutStoryEchoes(playStory(story, commands), commands, prompt);
  const std::string words = firstDifference(wordsOf(played), wordsOf(transcript));
  if (!words.empty() || !wrapsNoLine(engine.out))
    return words;
  const std::string lines = firstDifference(linesOf(played), linesOf(transcript));
  return lines.empty() ? "" : "the same words, other lines: " + lines;
}

// The layout a fixture kind's database is in.
Layout kindLayout(const FixtureKind& kind) {
  if (kind.machine == Machine::C64)
    return Layout::C64;
  return kind.later ? Layout::Later : Layout::Early;
}

// --layout for both programs: a Spectrum fixture with opcodes no layout
// names fits neither layout by detection.
std::vector<std::string> withLayout(const FixtureKind& kind, std::vector<std::string> options) {
  options.push_back("--layout");
  options.push_back(traitsOf(kindLayout(kind)).name);
  return options;
}

struct Do {
  Action action;
  std::vector<uint8_t> params = {};
};

// The actions in `layout`'s opcodes, each with as many parameters as the
// machine's Quill reads (the CPC's INK takes two); those the layout lacks
// are left out.
std::vector<uint8_t> actions(const FixtureKind& kind, std::initializer_list<Do> steps) {
  std::vector<uint8_t> bytes;
  const Layout layout = kindLayout(kind);
  for (const Do& d : steps) {
    const int opcode = opcodeOf(layout, d.action);
    if (opcode < 0)
      continue;
    bytes.push_back(static_cast<uint8_t>(opcode));
    std::vector<uint8_t> params = d.params;
    params.resize(actionInfo(layout, kind.machine, static_cast<uint8_t>(opcode)).params);
    bytes.insert(bytes.end(), params.begin(), params.end());
  }
  return bytes;
}

uint8_t cond(Condition condition) {
  return static_cast<uint8_t>(condition);
}

// ------------------------------------------------------------ the source

TEST(InformSource, ByteRowsGiveEachRowItsAddress) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    uint16_t first;
    std::string rows;
  };
  const std::vector<uint8_t> seventeen(17, 7);
  const Case cases[] = {
      {.name = "none", .bytes = {}, .first = 0x5c00, .rows = ""},
      {.name = "short row", .bytes = {0, 37, 255}, .first = 0x5c00,
       .rows = "    0  37 255  ! 5c00\n"},
      {.name = "a second row", .bytes = seventeen, .first = 0x1b00,
       .rows = "    7   7   7   7   7   7   7   7   7   7   7   7   7   7   7   7  ! 1b00\n"
               "    7  ! 1b10\n"},
      {.name = "addresses wrap", .bytes = seventeen, .first = 0xfff8,
       .rows = "    7   7   7   7   7   7   7   7   7   7   7   7   7   7   7   7  ! fff8\n"
               "    7  ! 0008\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(informByteRows(c.bytes.data(), c.bytes.size(), c.first), c.rows);
  }
}

TEST(InformSource, CommentTextIsOneLineOfPrintableAscii) {
  EXPECT_EQ(informCommentText("games/Tizpan (1986).z80"), "games/Tizpan (1986).z80");
  EXPECT_EQ(informCommentText("a\nb\tc\x7f\xc3\xa9"), "a?b?c???");
}

// The numbers of the memory array, read back as the compiler reads them.
std::vector<uint8_t> memoryArrayOf(const std::string& source) {
  const std::string start = "Array gameMemory static ->\n";
  size_t at = source.find(start);
  std::vector<uint8_t> bytes;
  if (at == std::string::npos)
    return bytes;
  at += start.size();
  while (at < source.size() && source[at] != ';') {
    if (source[at] == '!') {
      at = source.find('\n', at);
    } else if (isdigit(static_cast<unsigned char>(source[at]))) {
      size_t end = at;
      const unsigned long value = std::stoul(source.substr(at), &end);
      bytes.push_back(static_cast<uint8_t>(value));
      EXPECT_LE(value, 255u);
      at += end;
    } else {
      ++at;
    }
  }
  return bytes;
}

class InformSourceOf : public testing::TestWithParam<FixtureKind> {};

INSTANTIATE_TEST_SUITE_P(Kinds, InformSourceOf, testing::ValuesIn(fixtureKinds()),
                         [](const auto& info) { return std::string(info.param.name); });

// The game's whole window is in the program, byte for byte, and the
// program is what dorvane-export inform writes, to standard output or -o.
TEST_P(InformSourceOf, HoldsTheWholeWindowAsTheExportWritesIt) {
  Fixture f = richFixture(GetParam());
  const std::string game = f.write();
  const Game loaded = loadFixture(f);
  const std::string source =
      informSource(loaded, {.seed = 1,
                            .scripted = false,
                            .sourceName = game,
                            .writtenBy = "dorvane-export " DORVANE_VERSION,
                            .playCommand = "dorvane-play --reflow --seed 1"});
  EXPECT_TRUE(source.starts_with("!% -v5\n"));
  const std::vector<uint8_t> window(loaded.memory.bytes.begin(),
                                    loaded.memory.bytes.begin() + loaded.memory.length);
  EXPECT_EQ(memoryArrayOf(source), window);

  const std::vector<std::string> layout = withLayout(GetParam(), {});
  const RunResult out = runExport(cat({"inform", game}, layout));
  EXPECT_EQ(out.exitCode, 0) << out.err;
  EXPECT_EQ(out.out, source);
  const std::string path = tempPath("game.inf");
  const RunResult file = runExport(cat({"inform", game, "-o", path}, layout));
  EXPECT_EQ(file.exitCode, 0);
  EXPECT_EQ(file.out, "");
  EXPECT_EQ(readFile(path), source);
}

// ------------------------------------------------------------- compiling

// The compiler's messages, and only they, reach standard error: an export
// that also names its file's format says no more than that.
TEST_P(InformSourceOf, CompilesWithoutACompilerWarning) {
  SKIP_WITHOUT_STORY_TOOLS();
  Fixture f = richFixture(GetParam());
  const std::string game = f.write();
  const std::vector<std::string> layout = withLayout(GetParam(), {});
  const RunResult source = runExport(cat({"inform", game}, layout));
  for (const std::vector<std::string>& options : {Args{}, Args{"--no-wait", "--seed", "99"}}) {
    const std::string story = tempPath("game.z5");
    const RunResult r = exportStory(game, story, cat(options, layout));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, source.err);  // the loading notes alone
    EXPECT_EQ(r.out, "");
    const std::string bytes = readFile(story);
    ASSERT_GT(bytes.size(), 64u);
    EXPECT_EQ(bytes[0], 5) << "a version 5 story";
  }
}

TEST(Z5Compiler, FoundOnPathOrNamedOrSaidHowToInstall) {
  const std::string dir = tempPath("bin");
  std::filesystem::create_directories(dir);
  const std::string tool = dir + "/inform6";
  FILE* file = fopen(tool.c_str(), "w");
  ASSERT_NE(file, nullptr);
  fclose(file);
  ASSERT_EQ(chmod(tool.c_str(), 0755), 0);
  EXPECT_EQ(findInformCompiler("", dir.c_str()), tool);
  EXPECT_EQ(findInformCompiler("inform6", ("/nowhere:" + dir).c_str()), tool);
  EXPECT_EQ(findInformCompiler("./any/inform", "/nowhere"), "./any/inform");
  EXPECT_EQ(findInformCompiler("", "/nowhere"), "");
  EXPECT_EQ(findInformCompiler("inform7", "/nowhere"), "");

  // The program looks for it before it reads the game.
  struct Case {
    std::vector<std::string> options;
    std::string message;
  };
  const Case cases[] = {
      {{},
       "dorvane-export: z5 needs the Inform 6 compiler, inform6, which is not on PATH; "
       "install it with: apt-get install inform6-compiler (or name it with --inform "
       "PATH)\n"},
      {{"--inform", "inform7"}, "dorvane-export: --inform inform7: not found on PATH\n"},
  };
  const std::string empty = tempPath("no-tools");
  std::filesystem::create_directories(empty);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const RunResult r =
        runChild({.args = cat({"PATH=" + empty, DORVANE_EXPORT_BINARY, "z5", "game.sna"},
                              c.options),
                  .program = "/usr/bin/env"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.message);
  }
}

// The directories the compiles made in `dir` and left there.
std::vector<std::string> leftBehind(const std::string& dir) {
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().starts_with(".dorvane-export"))
      left.push_back(entry.path().string());
  return left;
}

std::string script(const std::string& name, const std::string& body) {
  const std::string path = tempPath(name);
  FILE* file = fopen(path.c_str(), "w");
  fputs(("#!/bin/sh\n" + body).c_str(), file);
  fclose(file);
  chmod(path.c_str(), 0755);
  return path;
}

// A failed compile is exit code 1 after the compiler's own words, and no
// story: an older one is left as it was, and nothing else stays behind.
TEST(Z5Compiler, AFailedCompileLeavesNoStory) {
  Fixture f(Machine::Spectrum, true);
  const std::string game = f.write();
  struct Case {
    const char* name;
    std::string body;
    std::string said;     // on standard error, the banner dropped
    std::string problem;  // after the compiler's name
  };
  const Case cases[] = {
      {.name = "errors",
       .body = "echo 'Inform 6.41 (fake)'\necho \"line 3: Error: no\"\n"
               "echo 'Compiled with 1 error' >&2\nexit 2\n",
       .said = "line 3: Error: no\nCompiled with 1 error\n",
       .problem = "failed with exit code 2"},
      {.name = "silent", .body = "exit 0\n", .said = "", .problem = "wrote no story"},
      {.name = "killed", .body = "kill -9 $$\n", .said = "", .problem = "was ended by signal 9"},
  };
  const std::string dir = tempPath("stories");
  std::filesystem::create_directories(dir);
  const std::string story = dir + "/game.z5";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string compiler = script(std::string("compiler-") + c.name, c.body);
    for (bool existed : {false, true}) {
      if (existed) {
        FILE* old = fopen(story.c_str(), "w");
        fputs("old", old);
        fclose(old);
      } else {
        std::filesystem::remove(story);
      }
      const RunResult r = runExport({"z5", game, "-o", story, "--inform", compiler});
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.err, c.said + "dorvane-export: " + compiler + " " + c.problem +
                           "; no story was written\n");
      EXPECT_EQ(std::filesystem::exists(story), existed);
      if (existed) {
        EXPECT_EQ(readFile(story), "old");
      }
      EXPECT_EQ(leftBehind(dir), std::vector<std::string>{});
    }
  }
  const RunResult missing = runExport({"z5", game, "--inform", dir + "/none"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "dorvane-export: " + dir +
                             "/none could not be started: No such file or directory; "
                             "no story was written\n");
}

// The story is written through -o as every other export is: a symbolic
// link keeps pointing where it did and its target gets the story, a FIFO's
// reader reads it.  The compile happens in TMPDIR, and nothing stays
// there or beside the story.
TEST(Z5Compiler, WritesTheStoryThroughTheDestination) {
  Fixture f(Machine::Spectrum, true);
  const std::string game = f.write();
  const std::string compiler = script("compiler-writes", "echo STORY > \"$3\"\n");
  const std::string work = tempPath("work"), stories = tempPath("written");
  std::filesystem::create_directories(work);
  std::filesystem::create_directories(stories);
  const std::string target = stories + "/target.z5", link = stories + "/link.z5";
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  const auto exportTo = [&](const std::string& output) {
    return runChild({.args = {"TMPDIR=" + work, DORVANE_EXPORT_BINARY, "z5", game, "-o",
                              output, "--inform", compiler},
                     .program = "/usr/bin/env"});
  };
  RunResult r = exportTo(link);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  struct stat status;
  ASSERT_EQ(lstat(link.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ(readFile(target), "STORY\n");

  HeldFifo fifo("story.fifo");
  r = exportTo(fifo.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const int reader = open(fifo.path().c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  char buffer[64];
  const ssize_t n = read(reader, buffer, sizeof buffer);
  close(reader);
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0), "STORY\n");
  ASSERT_EQ(lstat(fifo.path().c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));

  EXPECT_EQ(leftBehind(work), std::vector<std::string>{});
  EXPECT_EQ(leftBehind(stories), std::vector<std::string>{});
}

// A signal that ends the export while the compiler runs ends the compiler
// too, and leaves no work directory behind; the export dies of it.
TEST(Z5Compiler, ASignalDuringTheCompileLeavesNothingBehind) {
  Fixture f(Machine::Spectrum, true);
  const std::string game = f.write();
  const std::string work = tempPath("signalled");
  std::filesystem::create_directories(work);
  const std::string started = tempPath("compile-started");
  const std::string compiler =
      script("compiler-sleeps", "touch " + started + "\nexec sleep 30\n");
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal);
    std::filesystem::remove(started);
    Child child({.args = {"TMPDIR=" + work, DORVANE_EXPORT_BINARY, "z5", game, "-o",
                          tempPath("never.z5"), "--inform", compiler},
                 .program = "/usr/bin/env",
                 .timeLimit = 20});
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(started); }, 10));
    ASSERT_EQ(leftBehind(work).size(), 1u);
    child.signal(signal);
    const RunResult r = child.wait();
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 128 + signal);
    EXPECT_EQ(leftBehind(work), std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(tempPath("never.z5")));
  }
}

// Without -o the story goes to standard output, the same bytes.
TEST(Z5Compiler, ToStandardOutputOrAFile) {
  SKIP_WITHOUT_STORY_TOOLS();
  Fixture f(Machine::Cpc);
  const std::string game = f.write();
  const std::string story = tempPath("game.z5");
  const RunResult file = exportStory(game, story, {});
  ASSERT_EQ(file.exitCode, 0) << file.err;
  const RunResult out = runExport({"z5", game});
  EXPECT_EQ(out.exitCode, 0);
  EXPECT_EQ(out.out, readFile(story));
  EXPECT_EQ(out.err, file.err);
}

// --------------------------------------------------------------- playing

// The sample, each of its four snapshots, from its walkthrough to the end.
class SampleStory : public testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(Sample, SampleStory,
                         testing::Values("sample.sna", "sample-later.sna", "sample-cpc.sna",
                                         "sample-c64.vsf"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c)))
                               c = '_';
                           return name;
                         });

TEST_P(SampleStory, PlaysTheWalkthroughAsDorvanePlay) {
  SKIP_WITHOUT_STORY_TOOLS();
  const std::string commands = readFile(DORVANE_SOURCE_DIR "/tests/golden/sample/walkthrough.txt");
  EXPECT_EQ(compareRuns(std::string(DORVANE_SAMPLE_DIR "/") + GetParam(), commands), "");
}

// Real games of the 1980s (shared/real-games, see real_games_test.cc):
// each winning list to its ending, its closing message, then system
// message 13, and the probes, which end nowhere.
struct RealStory {
  const char* list;  // of the .commands file
  const char* file;
  const char* closing = nullptr;
  const char* question = nullptr;
};

void PrintTo(const RealStory& g, std::ostream* os) {
  *os << g.list;
}

const RealStory kRealStories[] = {
    {.list = "tizpan",
     .file = "tizpan.z80",
     .closing = "normal. Well Done.",
     .question = "Do you want to try again?"},
    {.list = "prison-blues",
     .file = "prison-blues.z80",
     .closing = "Prison Blues by Simon Avery.",
     .question = "Do you want to try again?"},
    {.list = "cpc-jason",
     .file = "cpc-jason.sna",
     .closing = "throne from Pelias.",
     .question = "island again?"},
    {.list = "tizpan.probe", .file = "tizpan.z80"},
    {.list = "prison-blues.probe", .file = "prison-blues.z80"},
    {.list = "cpc-jason.probe", .file = "cpc-jason.sna"},
    {.list = "c64-jason.probe", .file = "c64-jason.vsf"},
};

class RealGameStory : public testing::TestWithParam<RealStory> {};

INSTANTIATE_TEST_SUITE_P(RealGames, RealGameStory, testing::ValuesIn(kRealStories),
                         [](const auto& info) {
                           return realListTestName(info.param.list);
                         });

TEST_P(RealGameStory, PlaysTheListAsDorvanePlay) {
  const RealStory& g = GetParam();
  const std::optional<std::string> directory = realGamesDirectory();
  const std::string list = directory.value_or("") + "/" + g.list + ".commands";
  if (!directory || !std::filesystem::exists(*directory + "/" + g.file) ||
      !std::filesystem::exists(list))
    GTEST_SKIP() << "skipped: the real games are not beside the repository "
                    "(shared/real-games); DORVANE_REAL_GAMES may name them";
  SKIP_WITHOUT_STORY_TOOLS();
  const std::string game = *directory + "/" + g.file;
  const std::string commands = readFile(list);
  EXPECT_EQ(compareRuns(game, commands), "");
  if (g.closing == nullptr)
    return;

  const std::string story = tempPath("real.z5");
  ASSERT_EQ(exportStory(game, story).exitCode, 0);
  const std::string transcript = playStory(story, commands);
  const size_t closing = transcript.find(g.closing);
  ASSERT_NE(closing, std::string::npos) << "no closing message";
  const std::string after = transcript.substr(closing);
  EXPECT_TRUE(after.ends_with(std::string(g.question) + "\n>")) << after;
}

// A fixture game that does everything once: every action the layout has,
// every condition, darkness, the count-downs, a process table that asks
// for a description, QUIT and END both ways, exits before responses, and
// the lines the machine's input keeps nothing of, or cuts before a word.
// Its hat, the one object of clothes (a word from 200 on), fills the
// Spectrum's line, where the worn note takes a line of its own; its
// shadow has no word, which no noun names.
Fixture everythingFixture(const FixtureKind& kind) {
  Fixture f(kind.machine, kind.later);
  f.carryLimit = 3;
  f.objects.push_back("A silver coin");
  f.objects.push_back("A brass key");  // the same word as the small key
  f.objects.push_back("A battered felt hat with a brim.");
  f.objects.push_back("A shadow");
  f.objectStarts.insert(f.objectStarts.end(), {1, 1, 0, 0});
  if (kind.later)
    f.objectWords = {22, 23, 24, 26, 23, 210, 255};
  if (!kind.later)
    f.systemMessages[28] = "?>";
  const std::vector<Fixture::Word> words = {
      {"COIN", 26}, {"INVE", 30}, {"I", 30},    {"WEAR", 31}, {"REMO", 32}, {"SCOR", 33},
      {"TURN", 34}, {"QUIT", 35}, {"END", 36},  {"WAIT", 37}, {"PAUS", 38}, {"CLS", 39},
      {"ALL", 40},  {"ZAP", 41},  {"SWAP", 42}, {"PLAC", 43}, {"MAKE", 44}, {"KILL", 45},
      {"DARK", 46}, {"LIGH", 47}, {"JUMP", 48}, {"ROLL", 49}, {"TEST", 50}, {"TIME", 51},
      {"BEEP", 52}, {"SAY", 53},  {"FRAM", 54}, {"UP", 15},   {"HAT", 210}};
  f.vocabulary.insert(f.vocabulary.end(), words.begin(), words.end());

  const auto message = [&f](const std::string& text) {
    f.messages.push_back(text);
    return static_cast<uint8_t>(f.messages.size() - 1);
  };
  using A = Action;
  using C = Condition;
  auto& r = f.responses;
  r = {{25, 255, {}, actions(kind, {{A::Desc}})}};
  r.push_back({3, 255, {}, actions(kind, {{A::Message, {message("Never east from the hall.")}}})});
  r.push_back({30, 255, {}, actions(kind, {{A::Inven}})});
  r.push_back({31, 24, {}, actions(kind, {{A::Wear, {2}}, {A::Ok}})});
  r.push_back({31, 255, {}, actions(kind, {{A::Autow}, {A::Ok}})});
  r.push_back({32, 24, {}, actions(kind, {{A::Remove, {2}}, {A::Ok}})});
  r.push_back({32, 255, {}, actions(kind, {{A::Autor}, {A::Ok}})});
  r.push_back({20, 26, {}, actions(kind, {{A::Get, {3}}, {A::Ok}})});
  r.push_back({20, 255, {}, actions(kind, {{A::Autog}, {A::Ok}})});
  r.push_back({21, 40, {}, actions(kind, {{A::Dropall}, {A::Ok}})});
  r.push_back({21, 22, {}, actions(kind, {{A::Drop, {0}}, {A::Ok}})});
  r.push_back({21, 255, {}, actions(kind, {{A::Autod}, {A::Ok}})});
  r.push_back({33, 255, {}, actions(kind, {{A::Score}})});
  r.push_back({34, 255, {}, actions(kind, {{A::Turns}})});
  r.push_back({35, 255, {}, actions(kind, {{A::Quit}, {A::Turns}, {A::End}})});
  r.push_back({36, 255, {}, actions(kind, {{A::End}})});
  r.push_back({37, 255, {}, actions(kind, {{A::Message, {2}}, {A::Anykey}, {A::Message, {1}}})});
  r.push_back({38, 255, {}, actions(kind, {{A::Pause, {0}}, {A::Message, {1}}, {A::Pause, {10}}})});
  r.push_back({39, 255, {}, actions(kind, {{A::Cls}, {A::Message, {2}}})});
  r.push_back({41, 255, {}, actions(kind, {{A::Let, {30, 250}}, {A::Plus, {30, 10}}, {A::Score},
                                          {A::Minus, {30, 200}}, {A::Minus, {30, 100}},
                                          {A::Score}, {A::Let, {30, 5}}, {A::Set, {40}},
                                          {A::Plus, {40, 1}}, {A::Clear, {41}}, {A::Score}})});
  r.push_back({42, 255, {}, actions(kind, {{A::Swap, {0, 2}}, {A::Ok}})});
  r.push_back({43, 255, {}, actions(kind, {{A::Place, {3, 254}}, {A::Place, {1, 2}}, {A::Ok}})});
  r.push_back({44, 255, {}, actions(kind, {{A::Create, {3}}, {A::Ok}})});
  r.push_back({45, 255, {}, actions(kind, {{A::Destroy, {3}}, {A::Ok}})});
  r.push_back({46, 255, {}, actions(kind, {{A::Set, {0}}, {A::Desc}})});
  r.push_back({47, 255, {}, actions(kind, {{A::Clear, {0}}, {A::Desc}})});
  r.push_back({48, 255, {}, actions(kind, {{A::Goto, {2}}, {A::Desc}})});
  for (uint8_t chance : {10, 50, 90})
    r.push_back({49, 255, {cond(C::Chance), chance},
                 actions(kind, {{A::Message, {message("Chance " + std::to_string(chance) +
                                                       " came up.")}}})});
  const std::vector<std::vector<uint8_t>> conditions = {
      {cond(C::At), 0},       {cond(C::NotAt), 0},      {cond(C::AtGt), 0},
      {cond(C::AtLt), 1},     {cond(C::Present), 1},    {cond(C::Absent), 1},
      {cond(C::Worn), 2},     {cond(C::NotWorn), 2},    {cond(C::Carried), 1},
      {cond(C::NotCarried), 1}, {cond(C::Zero), 30},    {cond(C::NotZero), 30},
      {cond(C::Eq), 30, 5},   {cond(C::Gt), 30, 4},     {cond(C::Lt), 30, 6},
      {cond(C::Zero), 40},    {cond(C::At), 1, cond(C::Carried), 0},
      {cond(C::Present), 200}};  // beyond the objects: nowhere
  for (size_t i = 0; i < conditions.size(); ++i) {
    const uint8_t holds = message("Test " + std::to_string(i) + " holds.");
    r.push_back({50, 255, conditions[i], actions(kind, {{A::Message, {holds}}})});
  }
  r.push_back({51, 255, {}, actions(kind, {{A::Let, {2, 3}}, {A::Let, {3, 2}}, {A::Let, {4, 2}},
                                          {A::Let, {5, 2}}, {A::Let, {6, 3}}, {A::Let, {7, 4}},
                                          {A::Let, {8, 5}}, {A::Let, {9, 2}}, {A::Let, {10, 2}},
                                          {A::Ok}})});
  r.push_back({52, 255, {}, actions(kind, {{A::Paper, {1}}, {A::Ink, {2, 3}}, {A::Border, {3}},
                                          {A::Beep, {10, 20}}, {A::Ok}})});
  r.push_back({53, 255, {}, actions(kind, {{A::Message, {2}}, {A::Done}, {A::Message, {1}}})});
  r.push_back({54, 255, {}, actions(kind, {{A::Let, {11, 1}}, {A::Ok}})});

  for (uint8_t flag : {2, 3, 4, 5, 6, 7, 8, 9, 10})
    f.processes.push_back({255, 255, {cond(C::Eq), flag, 1},
                           actions(kind, {{A::Message, {message("Flag " + std::to_string(flag) +
                                                                 " reached 1.")}}})});
  f.processes.push_back({255, 255, {cond(C::Eq), 11, 1},
                         actions(kind, {{A::Clear, {11}}, {A::Message, {message("Again.")}},
                                        {A::Desc}})});
  return f;
}

const char kEverythingCommands[] =
    "look\nget hat\nwear hat\ni\nremove hat\nremove hat\nwear hat\ndrop hat\nget\n"
    "One, two, three, four, five, six, seven, eight: look!\n?!\nlook\ndrop "
    "key\neast\nget key\ni\nup\nwest\ni\nget lamp\ni\nget lamp\nwear lamp\ni\n"
    "wear lamp\nremove\nremove lamp\nremove lamp\n\n  xyzzy   look\nLOOK lamp\nwhat?\n"
    "east\nget coin\nget coin\nnorth\n"
    "east\nsouth\nget cloak\nwear cloak\nget cloak\ni\nremove cloak\nwear cloak\n"
    "drop all\ni\ntake lamp\nnorth\nnorth\nwest\neast\nwest\ndrop lamp\ndrop lamp\n"
    "zap\nscore\nturns\ntest\nswap\nlook\nswap\ni\nplace\ni\nlook\nmake\nlook\ntest\n"
    "kill\nlook\ni\ndrop coin\nget lamp\ndark\ndrop lamp\neast\nlook\nwest\nlight\n"
    "east\ntime\nlook\nlook\ndark\nlook\nlook\nlight\nwait\npause\ncls\nbeep\nsay\nfram\n"
    "jump\n"
    "roll\nroll\nroll\nroll\nroll\nroll\nroll\nroll\ntest\nquit\nno\nquit\n  yes\nyes\n"
    "look\ni\nend\n\nturns\nquit\ny\nnope\nlook\nend\nn\n";

class FixtureStory : public testing::TestWithParam<FixtureKind> {};

INSTANTIATE_TEST_SUITE_P(Kinds, FixtureStory, testing::ValuesIn(fixtureKinds()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(FixtureStory, PlaysEveryRuleAsDorvanePlay) {
  SKIP_WITHOUT_STORY_TOOLS();
  Fixture f = everythingFixture(GetParam());
  const FixtureKind& kind = GetParam();
  EXPECT_EQ(compareRuns(f.write(), kEverythingCommands, withLayout(kind, {"--no-wait"}),
                        withLayout(kind, {"--seed", "1"}), kind.later ? ">" : "?>"),
            "");
}

// The texts of each machine: its controls and characters, tokens, the
// comma and TAB (whose second parameter is skipped unread), a backspace, a
// line that fills the screen's width, blanks up to a break, a word the
// screen splits.
TEST_P(FixtureStory, ShowsEveryTextAsDorvanePlay) {
  SKIP_WITHOUT_STORY_TOOLS();
  const FixtureKind& kind = GetParam();
  Fixture f = richFixture(kind);
  const size_t width = traitsOf(kind.machine).screenWidth;
  f.messages.push_back(std::string(width, '=') + "\rAfter a full line.");
  f.messages.push_back("Blanks" + std::string(width - 6, ' ') + "then more." +
                       std::string(width - 10, ' ') + "  And on.");
  f.messages.push_back(std::string(width - 3, '-') + "splitword\x08X ends.");
  f.messages.push_back("Tab\x17\x0c\x41to 12,\x17\x03\x42on to 3\x06\x06comma.");
  f.vocabulary.push_back({"READ", 27});
  f.responses.insert(f.responses.begin(),
                     {27, 255, {},
                      actions(kind, {{Action::Message, {3}}, {Action::Message, {4}},
                                     {Action::Message, {5}}, {Action::Message, {6}},
                                     {Action::Message, {7}}})});
  EXPECT_EQ(compareRuns(f.write(), "look\nread\nread\nhat\n", withLayout(kind, {"--no-wait"}),
                        withLayout(kind, {"--seed", "1"})),
            "");
}

// Each rule of a break at the screen's edge (text/soft_break.h): the
// lines of every message are short enough for the comparison line by line.
TEST_P(FixtureStory, JoinsTheScreensLinesAsDorvanePlay) {
  SKIP_WITHOUT_STORY_TOOLS();
  const FixtureKind& kind = GetParam();
  Fixture f(kind.machine, kind.later);
  const size_t width = traitsOf(kind.machine).screenWidth;
  // `before` ends a line of the screen that dots begin and `blanks` pad,
  // `after` begins the next.
  const auto edge = [&](const std::string& before, const std::string& after,
                        size_t blanks = 0) {
    return std::string(width - before.size() - blanks, '.') + before +
           std::string(blanks, ' ') + after;
  };
  const std::string title = std::string((width - 7) / 2, ' ') + "A TITLE";
  f.messages = {
      edge("She lives in", "a tree."),           // two words the game has
      edge("A dark hall and a dar", "k hall."),  // a word it has whole
      edge("Paths lead", "NORTH."),
      edge("The Pirahna.", "Paths lead on."),
      edge("It is 'OK!'", "said he."),
      edge("See (W)est", "(U)p."),
      edge("The keeper", " has gone."),
      edge("The keeper", "  set apart."),
      edge("End of one.", " Another one.", 4),
      edge("A frame-", "work of it.", 5),
      title + std::string(width - title.size(), ' ') + "Below it.",
      edge("Exits east.", "You see.", 5),
      edge("Out of the", "ordinary.", 3),
      edge("One.", std::string(width, ' ') + "After a line of blanks."),
      edge("A sign \x7f", "Simon."),  // a character beyond ASCII is no "?"
  };
  f.vocabulary.push_back({"READ", 27});
  std::vector<Do> reads;
  for (uint8_t n = 0; n < f.messages.size(); ++n)
    reads.push_back({Action::Message, {n}});
  f.responses.insert(f.responses.begin(), {27, 255, {}, actions(kind, {})});
  for (const Do& d : reads) {
    const std::vector<uint8_t> one = actions(kind, {d});
    f.responses.front().actions.insert(f.responses.front().actions.end(), one.begin(),
                                       one.end());
  }
  EXPECT_EQ(compareRuns(f.write(), "read\n", withLayout(kind, {"--no-wait"}),
                        withLayout(kind, {"--seed", "1"})),
            "");
}

// The generator in 16-bit halves draws as the 32-bit one for any seed:
// the prompts and CHANCE over many turns, more than flag 31 counts alone.
TEST(StoryRandom, DrawsAsDorvanePlayFromAnySeed) {
  SKIP_WITHOUT_STORY_TOOLS();
  Fixture f(Machine::Spectrum, true);  // its process table counts turns at 0 and 256
  const uint8_t message = static_cast<uint8_t>(opcodeOf(Layout::Later, Action::Message));
  f.messages = {"One.", "Two.", "Three."};
  for (uint8_t i = 0; i < 3; ++i)
    f.processes.push_back(
        {255, 255, {cond(Condition::Chance), static_cast<uint8_t>(30 * i + 20)}, {message, i}});
  const std::string game = f.write();
  std::string commands;
  for (int i = 0; i < 300; ++i)
    commands += "look\n";
  for (const char* seed : {"0", "1", "65535", "65536", "2147483648", "4294967295"}) {
    SCOPED_TRACE(seed);
    EXPECT_EQ(compareRuns(game, commands, {"--no-wait", "--seed", seed}, {"--seed", seed}), "");
  }
}

// An opcode the layout does not name compiles, and the story steps over it
// with its parameters as dorvane-play does.  dorvane-play warns once on
// its standard error; the story has none, and says nothing.
TEST(UnnamedOpcodes, CompileAndAreSkippedAsDorvanePlaySkipsThem) {
  SKIP_WITHOUT_STORY_TOOLS();
  Fixture f(Machine::Spectrum, true);
  f.processes.clear();
  const uint8_t message = static_cast<uint8_t>(opcodeOf(Layout::Later, Action::Message));
  // Condition 17 takes two parameters; action 38 two, 45 none.
  f.responses = {{25, 255, {17, 250, 250}, {45, 38, 255, 255, message, 2, 45, message, 0}}};
  f.processes = {{255, 255, {200, 1, 2}, {200, message, 1}}};
  const std::string game = f.write();
  const std::string story = tempPath("unnamed.z5");
  const Args later = {"--layout", "later"};
  const RunResult exported = exportStory(game, story, cat({"--no-wait"}, later));
  EXPECT_EQ(exported.exitCode, 0);
  EXPECT_EQ(exported.err, "");
  const RunResult engine = playEngine(game, "look\nlook\n", cat({"--seed", "1"}, later));
  EXPECT_NE(engine.err.find("is unknown to the later layout"), std::string::npos);
  EXPECT_EQ(compareRuns(game, "look\nlook\n", cat({"--no-wait"}, later),
                        cat({"--seed", "1"}, later)),
            "");
  const std::string transcript = playStory(story, "look\n");
  EXPECT_NE(transcript.find("Welcome!\nThe lamp glows.\n"), std::string::npos) << transcript;
}

// A read outside the image stops the story as it stops dorvane-play: what
// was shown stays, and the report follows (here right after the prompt, as
// dfrotz does not echo the line it read).  Some system messages the
// export lays out once, as the engine does at every use; they stop the
// story where the engine first needs them.
struct StopCase {
  const char* name;
  bool later;
  std::string commands;
  std::string report;
};

void PrintTo(const StopCase& c, std::ostream* os) {
  *os << c.name;
}

class StoryStops : public testing::TestWithParam<StopCase> {};

INSTANTIATE_TEST_SUITE_P(
    Stops, StoryStops,
    testing::Values(
        StopCase{.name = "a_message", .later = true, .commands = "look\nlook\n",
                 .report = "address 0x4000 outside memory while reading message 3\n"},
        // A blank reply is no yes, and the message is not read for it.
        StopCase{.name = "quit_letter", .later = true, .commands = "quit\n\nquit\ny\n",
                 .report = "address 0x4000 outside memory while reading system message 30\n"},
        StopCase{.name = "end_letter", .later = true, .commands = "end\n  \nend\nno\n",
                 .report = "address 0x4000 outside memory while reading system message 31\n"},
        StopCase{.name = "early_prompt", .later = false, .commands = "look\n",
                 .report = "address 0x0000 outside memory while reading system message 28\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(StoryStops, AtAnAddressOutsideMemoryWithDorvanePlaysReport) {
  SKIP_WITHOUT_STORY_TOOLS();
  const StopCase& c = GetParam();
  Fixture f(Machine::Spectrum, c.later);
  f.processes.clear();
  const Layout layout = c.later ? Layout::Later : Layout::Early;
  const auto op = [layout](Action a) { return static_cast<uint8_t>(opcodeOf(layout, a)); };
  f.vocabulary.push_back({"QUIT", 30});
  f.vocabulary.push_back({"END", 31});
  f.responses = {{25, 255, {}, {op(Action::Message), 3}},
                 {30, 255, {}, {op(Action::Quit)}},
                 {31, 255, {}, {op(Action::End)}}};
  if (c.later) {
    const FixtureLayout l = f.build();
    f.pokeWord(static_cast<uint16_t>(l.messageTextTable + 6), 0x4000);
    f.pokeWord(static_cast<uint16_t>(l.systemMessageTable + 60), 0x4000);
    f.pokeWord(static_cast<uint16_t>(l.systemMessageTable + 62), 0x4000);
  } else {
    // Messages 0 to 27 end at the top of memory: 28 begins beyond it.
    f.systemMessages.resize(28);
    size_t size = 168;
    for (const std::string& text : f.systemMessages)
      size += text.size() + 1;
    f.udgAddress = static_cast<uint16_t>(0x10000 - size);
  }
  const std::string game = f.write();
  const Args options = {"--layout", c.later ? "later" : "early"};
  const std::string story = tempPath("stops.z5");
  ASSERT_EQ(exportStory(game, story, cat({"--no-wait"}, options)).exitCode, 0);
  const RunResult engine = playEngine(game, c.commands, cat({"--seed", "1"}, options));
  EXPECT_EQ(engine.exitCode, 1);
  EXPECT_EQ(engine.err, "dorvane-play: " + c.report);
  const std::string transcript = playStory(story, c.commands);
  EXPECT_TRUE(transcript.ends_with(c.report)) << transcript;
  EXPECT_EQ(firstDifference(wordsOf(withoutEchoes(engine.out, c.commands) + c.report),
                            wordsOf(transcript)),
            "");
}

// SAVE and LOAD through the interpreter's own save and restore: the game
// comes back as it was saved, described, and a restore that fails says so.
TEST(StorySaves, RestoreBringsBackTheSavedGame) {
  SKIP_WITHOUT_STORY_TOOLS();
  Fixture f(Machine::Spectrum, true);
  const auto op = [](Action a) { return static_cast<uint8_t>(opcodeOf(Layout::Later, a)); };
  f.processes.clear();
  f.vocabulary.push_back({"SAVE", 31});
  f.vocabulary.push_back({"LOAD", 32});
  f.vocabulary.push_back({"I", 33});
  f.responses = {{25, 255, {}, {op(Action::Desc)}},
                 {31, 255, {}, {op(Action::Save)}},
                 {32, 255, {}, {op(Action::Load)}},
                 {33, 255, {}, {op(Action::Inven)}},
                 {20, 22, {}, {op(Action::Get), 0, op(Action::Ok)}},
                 {21, 22, {}, {op(Action::Drop), 0, op(Action::Ok)}}};
  const std::string story = tempPath("saves.z5");
  ASSERT_EQ(exportStory(f.write(), story).exitCode, 0);
  const std::string saved = tempPath("game.qzl");
  const std::string transcript =
      playStory(story, "get lamp\nsave\n" + saved + "\ndrop lamp\neast\nload\n" + saved +
                           "\ni\nload\n" + saved + ".none\nlook\n");
  const std::string carried = "You are carrying:\nA brass lamp\nA small key\n";
  // The restore, made in the corridor, describes the hall the lamp was
  // taken in, and the lamp is carried again.
  const size_t corridor = transcript.find("You are in a long corridor.\n");
  ASSERT_NE(corridor, std::string::npos) << transcript;
  const size_t restored = transcript.find("You are in a dark hall.\n", corridor);
  ASSERT_NE(restored, std::string::npos) << transcript;
  EXPECT_NE(transcript.find(carried, restored), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Cannot restore the game.\n", restored), std::string::npos)
      << transcript;
}

// Without --no-wait, ANYKEY waits for a key: dfrotz takes a line for it.
TEST(StoryWaits, ForAKeyUnlessMadeForAScript) {
  SKIP_WITHOUT_STORY_TOOLS();
  Fixture f(Machine::Cpc);
  const uint8_t anykey = static_cast<uint8_t>(opcodeOf(Layout::Later, Action::Anykey));
  f.vocabulary.push_back({"WAIT", 30});
  f.responses.push_back({30, 255, {}, {anykey}});
  const std::string game = f.write();
  const std::string commands = "wait\nxyzzy\nlook\n";
  for (bool scripted : {false, true}) {
    SCOPED_TRACE(scripted ? "--no-wait" : "waiting");
    const std::string story = tempPath("waits.z5");
    ASSERT_EQ(exportStory(game, story, scripted ? Args{"--no-wait"} : Args{}).exitCode, 0);
    const std::string transcript = playStory(story, commands);
    EXPECT_NE(transcript.find("Press any key."), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("I don't understand that.") != std::string::npos, scripted)
        << transcript;
  }
}

// Without --no-wait a story reads as dorvane-play at a terminal: after an
// empty line the prompt is shown again, and a cut line is said to be.
TEST(StoryWaits, ReadsAsAtATerminalUnlessMadeForAScript) {
  SKIP_WITHOUT_STORY_TOOLS();
  Fixture f(Machine::Spectrum, true);
  const std::string game = f.write();
  size_t prompts[2];
  for (bool scripted : {false, true}) {
    SCOPED_TRACE(scripted ? "--no-wait" : "waiting");
    const std::string story = tempPath("reads.z5");
    ASSERT_EQ(exportStory(game, story, scripted ? Args{"--no-wait"} : Args{}).exitCode,
              0);
    const std::string transcript =
        playStory(story, "\neast, then on past the thirty characters\n");
    EXPECT_NE(transcript.find("You are in a long corridor."), std::string::npos)
        << transcript;
    EXPECT_EQ(transcript.find("(Cut to 30 characters.)") != std::string::npos, !scripted)
        << transcript;
    prompts[scripted] =
        static_cast<size_t>(std::count(transcript.begin(), transcript.end(), '>'));
  }
  EXPECT_EQ(prompts[false], prompts[true] + 1);
}

}  // namespace
