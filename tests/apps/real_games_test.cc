// SPDX-License-Identifier: GPL-3.0-or-later
// Real games of the 1980s, kept outside the repository in
// shared/real-games (see its README): each command list is played by
// dorvane-play with --seed 1 and compared, from the first command on, line
// by line with what the game printed on the original machine.  Only these
// may differ: the prompt lines (drawn at random), the case of the echoed
// command, trailing blanks, and the characters the CPC recording shows as
// '#' or "(c)", which the plain rendering writes as '?'.  A winning list
// must reach the game's ending: its closing message, then system message
// 13.  A probe tries what a player types beyond a walkthrough, and
// reaches no ending.
//
// The directory is looked for beside the repository (../shared/real-games
// from the source tree or one of its parents, so that a worktree finds
// it too), or wherever DORVANE_REAL_GAMES names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/story_play.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

namespace fs = std::filesystem;

struct RealGame {
  const char* name;  // of the .commands and .transcript files
  const char* file;
  bool cpc;
  std::string notes;  // what loading the file writes to standard error
  // The ending: a line of the closing message, and the last line of
  // system message 13, which stands right before the final ">"; none
  // for a probe.
  std::string closing{};
  std::string question{};
};

void PrintTo(const RealGame& g, std::ostream* os) {
  *os << g.name;
}

const std::string kZ80 = "Z80 snapshot read.\n";
const std::string kCpc = "CPC snapshot signature found.\n";
const std::string kC64 = "C64 snapshot signature found.\n";

const RealGame kGames[] = {
    {.name = "tizpan",
     .file = "tizpan.z80",
     .cpc = false,
     .notes = kZ80,
     .closing = "normal. Well Done.",
     .question = "Do you want to try again?"},
    {.name = "prison-blues",
     .file = "prison-blues.z80",
     .cpc = false,
     .notes = kZ80,
     .closing = "Prison Blues by Simon Avery.",
     .question = "Do you want to try again?"},
    {.name = "cpc-jason",
     .file = "cpc-jason.sna",
     .cpc = true,
     .notes = kCpc,
     .closing = "throne from Pelias.",
     .question = "island again?"},
    {.name = "tizpan.probe", .file = "tizpan.z80", .cpc = false, .notes = kZ80},
    {.name = "prison-blues.probe",
     .file = "prison-blues.z80",
     .cpc = false,
     .notes = kZ80},
    {.name = "cpc-jason.probe", .file = "cpc-jason.sna", .cpc = true, .notes = kCpc},
    {.name = "c64-jason.probe", .file = "c64-jason.vsf", .cpc = false, .notes = kC64},
};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
      line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool isCommand(const std::string& line) {
  return line.size() > 1 && line[0] == '>';
}

std::string upper(std::string text) {
  for (char& c : text)
    c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return text;
}

// A CPC character that the recording shows as '#' or "(c)" and the plain
// rendering as '?'.
bool sameCpcLine(const std::string& recorded, const std::string& played) {
  size_t i = 0, j = 0;
  while (i < recorded.size() && j < played.size()) {
    if (played[j] == '?' && recorded.compare(i, 3, "(c)") == 0) {
      i += 3;
    } else if (played[j] == '?' && recorded[i] == '#') {
      ++i;
    } else if (recorded[i] == played[j]) {
      ++i;
    } else {
      return false;
    }
    ++j;
  }
  return i == recorded.size() && j == played.size();
}

size_t firstCommand(const std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (isCommand(lines[i]))
      return i;
  return lines.size();
}

std::string context(const std::vector<std::string>& lines, size_t at) {
  std::string text;
  for (size_t k = at < 4 ? 0 : at - 4; k < lines.size() && k <= at + 4; ++k)
    text += (k == at ? "  > " : "    ") + testing::PrintToString(lines[k]) + "\n";
  return text;
}

class RealGames : public testing::TestWithParam<RealGame> {};

INSTANTIATE_TEST_SUITE_P(RealGames, RealGames, testing::ValuesIn(kGames),
                         [](const auto& info) {
                           return realListTestName(info.param.name);
                         });

TEST_P(RealGames, PlaysAsTheRecordedTranscript) {
  const RealGame& g = GetParam();
  const std::optional<std::string> directory = realGamesDirectory();
  if (!directory || !fs::exists(fs::path(*directory) / g.file))
    GTEST_SKIP() << "skipped: the real games are not beside the repository "
                    "(shared/real-games); DORVANE_REAL_GAMES may name them";
  const fs::path base(*directory);
  if (!fs::exists(base / (std::string(g.name) + ".commands")))
    GTEST_SKIP() << "skipped: " << g.name << ".commands is not among the real games";
  const RunResult r = runChild({.args = {(base / g.file).string(), "--seed", "1"},
                                .program = DORVANE_PLAY_BINARY,
                                .argv0 = "dorvane-play",
                                .inputPath = (base / (std::string(g.name) + ".commands")).string(),
                                .timeLimit = 60});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, g.notes);

  const std::vector<std::string> recordedAll =
      linesOf(readFile((base / (std::string(g.name) + ".transcript")).string()));
  const std::vector<std::string> playedAll = linesOf(r.out);
  const std::vector<std::string> recorded(recordedAll.begin() + static_cast<long>(firstCommand(recordedAll)),
                                          recordedAll.end());
  const std::vector<std::string> played(playedAll.begin() + static_cast<long>(firstCommand(playedAll)),
                                        playedAll.end());
  ASSERT_FALSE(recorded.empty());
  ASSERT_FALSE(played.empty()) << "no command was played";

  // The prompts the game drew on the machine; ours may be any of them.
  std::set<std::string> prompts;
  for (size_t i = 0; i + 1 < recordedAll.size(); ++i)
    if (recordedAll[i + 1].starts_with(">"))
      prompts.insert(recordedAll[i]);

  const size_t common = std::min(recorded.size(), played.size());
  for (size_t i = 0; i < common; ++i) {
    const std::string& want = recorded[i];
    const std::string& got = played[i];
    const bool promptLine = i + 1 < common && recorded[i + 1].starts_with(">") &&
                            played[i + 1].starts_with(">");
    bool same;
    if (isCommand(want) || isCommand(got))
      same = upper(want) == upper(got);
    else if (promptLine)
      same = prompts.count(got) == 1;
    else
      same = g.cpc ? sameCpcLine(want, got) : want == got;
    if (!same) {
      ADD_FAILURE() << g.name << ": line " << i + 1 << " from the first command differs\n"
                    << "recorded:\n" << context(recorded, i) << "played:\n"
                    << context(played, i);
      return;
    }
  }
  EXPECT_EQ(played.size(), recorded.size()) << "the runs end at different lines";
  if (g.closing.empty())
    return;

  // The ending: the closing message, then system message 13 and its ">".
  ASSERT_GE(played.size(), 2u);
  EXPECT_EQ(played.back(), ">");
  EXPECT_EQ(played[played.size() - 2], g.question);
  const auto closing = std::find(played.begin(), played.end(), g.closing);
  EXPECT_TRUE(closing != played.end() && closing < played.end() - 2)
      << "no closing message before the question";
}

// Every real Spectrum game is a later one, and dorvane lists each without
// -L as with it, after its note; read early, each would end outside memory.
TEST(RealSpectrumGames, ListWithoutLAsWithIt) {
  const std::optional<std::string> directory = realGamesDirectory();
  if (!directory)
    GTEST_SKIP() << "skipped: the real games are not beside the repository "
                    "(shared/real-games); DORVANE_REAL_GAMES may name them";
  for (const char* file : {"tizpan.z80", "prison-blues.z80", "gerbil-riot.tzx"}) {
    SCOPED_TRACE(file);
    const std::string path = (fs::path(*directory) / file).string();
    const RunResult withL = runDorvane({path, "-L"});
    ASSERT_EQ(withL.exitCode, 0) << withL.err;
    const RunResult r = runDorvane({path});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, withL.out);
    EXPECT_EQ(r.err,
              withL.err + path +
                  ": read in the later layout (-L): the early one does not fit.\n");
  }
}

// The catalogue of the real games' folder: a line for each game and none
// for the walkthroughs, transcripts and README beside them, each titled as
// its opening screen names it.
TEST(RealGamesCatalogue, ListsTheGamesByTheirNames) {
  const std::optional<std::string> directory = realGamesDirectory();
  if (!directory)
    GTEST_SKIP() << "skipped: the real games are not beside the repository "
                    "(shared/real-games); DORVANE_REAL_GAMES may name them";
  const RunResult r = runChild({.args = {"catalog", *directory},
                                .program = DORVANE_EXPORT_BINARY,
                                .argv0 = "dorvane-export"});
  EXPECT_EQ(r.exitCode, 0);
  std::vector<std::string> titles;
  for (const std::string& line : linesOf(r.out)) {
    // The titles hold no quotes: the text up to the next one.
    const size_t at = line.find("\"title\":\"");
    titles.push_back(at == std::string::npos
                         ? line
                         : line.substr(at + 9, line.find('"', at + 9) - at - 9));
  }
  EXPECT_EQ(titles, (std::vector<std::string>{
                        "JASON OF THE ARGONAUTS", "JASON OF THE ARGONAUTS",
                        "The Gerbil Riot of '67", "'DANCES WITH BUNNY RABBITS'",
                        "PRISON BLUES", "TIZPAN, Lord of the Jungle."}));
}

}  // namespace
