// SPDX-License-Identifier: GPL-3.0-or-later
// --reflow gives back the author's text, on the real games of
// shared/real-games and the sample.  Each command list is played by
// dorvane-play with --reflow --width 80 and with the machine's lines; and
// every stored text of each game is laid out alone, both ways, in the test.
// Each time:
//  - every word of the reflowed text is one the game has whole
//    (text/game_words.h), or one of Debian's wamerican, or an exception
//    below: a word glued to the next or cut in two is none of these;
//  - between two empty lines, the characters other than blanks are the
//    same both ways, and so are the empty lines: reflow drops no character,
//    invents none, and keeps a line of blanks as an empty line;
//  - a reflowed line that begins with a blank begins as a machine line
//    does, with the same blanks and the same first word.
// The phrases that each game's own screen glued or split stand whole.
#include "text/reflow.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "formats/formats.h"
#include "quill/open_game.h"
#include "quill/texts.h"
#include "support/child_process.h"
#include "support/in_process.h"
#include "support/real_games.h"
#include "support/temp_files.h"
#include "text/game_words.h"
#include "text/screen.h"
#include "text/shown_text.h"

using namespace dorvane::support;

namespace {

// Words that stand in a reflowed text, are neither the game's own nor
// wamerican's, and are right all the same.  Each stands at the screen's
// edge in the game's only use of it, so the game has it whole nowhere.
const std::map<std::string, std::string> kExceptions = {
    {"cott",
     "Tizpan's HAMLYN'S COTT|AGE: the author split COTTAGE there, and the game's "
     "habit of leaving out the blank at the edge reads COTT AGE"},
    {"favourite", "Tizpan: a British spelling, which wamerican lacks"},
    {"ole", "Tizpan's dialect: \"a little ole SSAE\""},
    {"ssae", "Tizpan's acronym: a stamped addressed envelope"},
    {"rightfull", "CPC Jason's own spelling"},
    {"unlookable", "The Gerbil Riot's own word"},
    {"vegitation", "The Gerbil Riot's own spelling"},
};

struct ReflowGame {
  const char* name;
  std::string file;  // a real game's name, or a path
  bool real;
  int program = 1;
  std::vector<std::string> commands;  // real games' files, or paths
  // Phrases of the stored texts that reflow must give as they stand; a
  // line break in one stands for any blanks and line breaks.
  std::vector<std::string> phrases;
};

void PrintTo(const ReflowGame& g, std::ostream* os) {
  *os << g.name;
}

const std::string kSample = DORVANE_SAMPLE_DIR;
const std::string kWalkthrough =
    DORVANE_SOURCE_DIR "/tests/golden/sample/walkthrough.txt";

const ReflowGame kGames[] = {
    {"tizpan",
     "tizpan.z80",
     true,
     1,
     {"tizpan.commands", "tizpan.probe.commands"},
     {"in a normal bamboo hut, in a tree,", "get the feeling that she",
      "She would insist", "Pirahna. Paths lead NORTH",
      "  Welcome to...\n  TIZPAN, Lord of the Jungle.\n\n"}},
    {"prison_blues",
     "prison-blues.z80",
     true,
     1,
     {"prison-blues.commands", "prison-blues.probe.commands"},
     {"\n          END OF GAME\n"}},
    {"cpc_jason",
     "cpc-jason.sna",
     true,
     1,
     {"cpc-jason.commands", "cpc-jason.probe.commands"},
     {"the beach", "on the shore", "short while", "bleeding,punctured lungs",
      "        JASON OF THE ARGONAUTS\n You are Jason"}},
    {"c64_jason",
     "c64-jason.vsf",
     true,
     1,
     {"cpc-jason.commands", "c64-jason.probe.commands"},
     {}},
    {"gerbil_riot", "gerbil-riot.tzx", true, 1, {}, {}},
    {"dances_with_bunny_rabbits",
     "gerbil-riot.tzx",
     true,
     2,
     {},
     {"play pat-a-cake", "his bed"}},
    {"sample",
     kSample + "/sample.sna",
     false,
     1,
     {kWalkthrough},
     {"at the foot", "Without something"}},
    {"sample_later",
     kSample + "/sample-later.sna",
     false,
     1,
     {kWalkthrough},
     {"at the foot", "Without something"}},
    {"sample_cpc",
     kSample + "/sample-cpc.sna",
     false,
     1,
     {kWalkthrough},
     {"at the foot", "Without something"}},
    {"sample_c64",
     kSample + "/sample-c64.vsf",
     false,
     1,
     {kWalkthrough},
     {"at the foot", "Without something"}},
};

// Debian's American English words that are all small letters, and of the
// single letters only "a" and "i"; empty when wamerican is not installed.
const std::set<std::string>& dictionary() {
  static const std::set<std::string> words = [] {
    std::set<std::string> found;
    std::ifstream in("/usr/share/dict/words");
    std::string line;
    while (std::getline(in, line)) {
      bool small = !line.empty();
      for (char c : line)
        small = small && ((c >= 'a' && c <= 'z') || c == '\'');
      if (small && (line.size() > 1 || line == "a" || line == "i"))
        found.insert(line);
    }
    return found;
  }();
  return words;
}

Game openGame(const std::string& path, int program) {
  const LoadedImage image = loadImage(readInputFile(path), LoadChoice{.program = program});
  return *openGame(image, LayoutChoice::detect()).game;
}

// The machine's lines, and where each hard break falls: after how many
// characters other than blanks.
class MachineLines final : public LineLayout {
 public:
  explicit MachineLines(std::string& out) : lines_(out) {}
  void text(std::string_view piece) override {
    for (char c : piece)
      shown_ += c != ' ';
    lines_.text(piece);
  }
  void lineEnd(bool soft) override {
    if (!soft)
      hardBreaks.insert(shown_);
    lines_.lineEnd(soft);
  }
  void show() override {}

  std::set<size_t> hardBreaks;

 private:
  PlainLines lines_;
  size_t shown_ = 0;
};

// Every stored text laid out alone from column 0, each ended by a hard
// break and an empty line.
void everyText(const Game& game, LineLayout& layout) {
  const int width = game.machineTraits().screenWidth;
  const DatabaseHeader& h = game.header;
  const auto layOut = [&](auto address) {
    try {
      layOutText(game, address(), width, layout);
    } catch (const InvalidAddress&) {
    }
    layout.lineEnd(false);
    layout.lineEnd(false);
  };
  for (int n = 0; n < h.locationCount; ++n)
    layOut(
        [&] { return textAddress(game, h.locationTextTable, static_cast<uint8_t>(n)); });
  for (int n = 0; n < h.objectCount; ++n)
    layOut([&] { return textAddress(game, h.objectTextTable, static_cast<uint8_t>(n)); });
  for (int n = 0; n < h.messageCount; ++n)
    layOut(
        [&] { return textAddress(game, h.messageTextTable, static_cast<uint8_t>(n)); });
  for (int n = 0; n < h.systemMessageCount; ++n)
    layOut([&] { return systemMessageAddress(game, static_cast<uint8_t>(n)); });
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    lines.push_back(line);
  return lines;
}

bool blank(const std::string& line) {
  return line.find_first_not_of(' ') == std::string::npos;
}

// The characters other than blanks of each stretch between empty lines.
std::vector<std::string> stretches(const std::string& text) {
  std::vector<std::string> found(1);
  for (const std::string& line : linesOf(text)) {
    if (blank(line)) {
      found.emplace_back();
      continue;
    }
    for (char c : line)
      if (c != ' ')
        found.back() += c;
  }
  return found;
}

// A line's blanks and first word.
std::string opening(const std::string& line) {
  const size_t word = line.find_first_not_of(' ');
  return line.substr(0, line.find(' ', word));
}

// What is wrong with `reflowed` beside `machine`, the same text on the
// machine's lines; "" when nothing is.  The words of the lines in `typed`
// are the player's.
std::string problems(const std::string& reflowed, const std::string& machine,
                     const GameWords& words, const std::set<std::string>& typed = {}) {
  std::string found;
  std::set<std::string> unknown;
  for (const std::string& line : linesOf(reflowed)) {
    if (typed.count(line) != 0)
      continue;
    for (std::string_view run : wordRuns(line)) {
      const std::string word = wordOf(run);
      if (!word.empty() && !words.has(word) && dictionary().count(word) == 0 &&
          kExceptions.count(word) == 0)
        unknown.insert(word);
    }
  }
  for (const std::string& word : unknown)
    found += "not a word: \"" + word + "\"\n";

  const std::vector<std::string> want = stretches(machine), got = stretches(reflowed);
  if (want != got) {
    size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i])
      ++i;
    found += "stretch " + std::to_string(i) +
             " between empty lines differs:\n  machine: " +
             (i < want.size() ? want[i] : "(none)") +
             "\n  reflow:  " + (i < got.size() ? got[i] : "(none)") + "\n";
  }

  std::set<std::string> openings;
  for (const std::string& line : linesOf(machine))
    if (!blank(line))
      openings.insert(opening(line));
  for (const std::string& line : linesOf(reflowed))
    if (!blank(line) && line[0] == ' ' && openings.count(opening(line)) == 0)
      found += "a blank that begins no machine line: \"" + line + "\"\n";
  return found;
}

// Blanks and line breaks as single blanks.
std::string flowing(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '\n') {
      if (!out.empty() && out.back() != ' ')
        out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

class ReflowedGames : public testing::TestWithParam<ReflowGame> {
 protected:
  // The game's path, or "" when the test is skipped.
  std::string path() {
    const ReflowGame& g = GetParam();
    if (dictionary().empty())
      return "";
    return g.real ? realGame(g.file) : g.file;
  }
  void SetUp() override {
    const ReflowGame& g = GetParam();
    if (dictionary().empty())
      GTEST_SKIP()
          << "skipped: /usr/share/dict/words is missing (apt-get install wamerican)";
    if (path().empty())
      GTEST_SKIP() << "skipped: " << missingRealGame(g.file);
  }
};

INSTANTIATE_TEST_SUITE_P(RealGames, ReflowedGames, testing::ValuesIn(kGames),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ReflowedGames, GivesBackTheAuthorsTextOfEveryStoredText) {
  const ReflowGame& g = GetParam();
  const Game game = openGame(path(), g.program);
  std::string machine, reflowed;
  MachineLines lines(machine);
  everyText(game, lines);
  Reflow reflow(reflowed, 80, gameWords(game));
  everyText(game, reflow);
  EXPECT_EQ(problems(reflowed, machine, gameWords(game)), "");
  // A line break stands wherever the machine's text has one.
  std::set<size_t> breaks;
  size_t shown = 0;
  for (char c : reflowed) {
    if (c == '\n')
      breaks.insert(shown);
    shown += c != ' ' && c != '\n';
  }
  for (size_t at : lines.hardBreaks)
    EXPECT_EQ(breaks.count(at), 1u) << "no line break after character " << at;
  for (const std::string& phrase : g.phrases) {
    const bool lines = phrase.find('\n') != std::string::npos;
    EXPECT_NE((lines ? reflowed : flowing(reflowed)).find(phrase), std::string::npos)
        << "no \"" << phrase << "\"";
  }
}

TEST_P(ReflowedGames, GivesBackTheAuthorsTextInPlay) {
  const ReflowGame& g = GetParam();
  const Game game = openGame(path(), g.program);
  const GameWords words = gameWords(game);
  for (const std::string& commands : g.commands) {
    SCOPED_TRACE(commands);
    const std::string input = g.real ? realGame(commands) : commands;
    ASSERT_FALSE(input.empty()) << missingRealGame(commands);
    std::vector<std::string> args = {path(),      "--seed",    "1",
                                     "--no-wait", "--program", std::to_string(g.program)};
    const auto play = [&](std::vector<std::string> more) {
      more.insert(more.begin(), args.begin(), args.end());
      return runChild({.args = more,
                       .program = DORVANE_PLAY_BINARY,
                       .argv0 = "dorvane-play",
                       .inputPath = input,
                       .timeLimit = 60});
    };
    const RunResult reflowed = play({"--reflow", "--width", "80"});
    const RunResult machine = play({});
    EXPECT_EQ(reflowed.exitCode, machine.exitCode);
    // The machine's line input shows a command in capitals, without its
    // punctuation, and keeps what fits on the screen's line: an echo is the
    // start of a command line as the machine kept it.
    const auto kept = [](std::string_view text) {
      std::string k;
      for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == ' ')
          k += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return k;
    };
    std::set<std::string> typed, echoes;
    for (const std::string& line : linesOf(readFile(input)))
      typed.insert(kept(line));
    for (const std::string& shown : linesOf(machine.out)) {
      if (shown.size() < 2 || shown[0] != '>')
        continue;
      const std::string_view after = std::string_view(shown).substr(1);
      const auto next = typed.lower_bound(std::string(after));
      if (kept(after) == after && next != typed.end() && next->rfind(after, 0) == 0)
        echoes.insert(shown);
    }
    EXPECT_EQ(problems(reflowed.out, machine.out, words, echoes), "");
  }
}

}  // namespace
