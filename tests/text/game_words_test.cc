// SPDX-License-Identifier: GPL-3.0-or-later
// The words a game has whole and its habit at the screen's edge, gathered
// from a fixture's texts laid out on the Spectrum's 32 columns.
#include "text/game_words.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/in_process.h"

using namespace dorvane::support;

namespace {

// `before` ends the first line of 32 columns, `after` begins the next.
std::string atTheEdge(const std::string& before, const std::string& after) {
  return std::string(32 - before.size(), ' ') + before + after;
}

GameWords wordsOf(Fixture& f) {
  return gameWords(loadFixture(f));
}

TEST(GameWords, AreTheRunsOfLettersWholeOnALine) {
  Fixture f(Machine::Spectrum, true);
  f.messages = {
      "Zorbs 'quimble' don't GLIMMER.",
      atTheEdge("blor", "fizzle"),
      // Whole though at the edge: a blank or a stop on the other side.
      atTheEdge("wibble", " and"),
      atTheEdge("snork", "."),
      atTheEdge("O.", "Kayla"),
  };
  const GameWords g = wordsOf(f);
  for (const char* word :
       {"zorbs", "quimble", "don't", "glimmer", "wibble", "snork", "o", "kayla"})
    EXPECT_TRUE(g.has(word)) << word;
  for (const char* word : {"blor", "fizzle", "blorfizzle", "'quimble'", "Zorbs"})
    EXPECT_FALSE(g.has(word)) << word;
}

TEST(GameWords, TakeTheShortEntriesOfTheVocabulary) {
  Fixture f(Machine::Cpc);
  f.vocabulary.push_back({"ZAP ", 40});
  f.vocabulary.push_back({"ZORB", 41});
  const GameWords g = wordsOf(f);
  EXPECT_TRUE(g.has("zap"));
  EXPECT_TRUE(g.has("get"));
  EXPECT_FALSE(g.has("zorb")) << "four letters may be a longer word cut short";
  // The exits' single letters are words, but no piece of a split.
  EXPECT_TRUE(g.has("n"));
  EXPECT_FALSE(g.hasPart("n"));
  EXPECT_TRUE(g.hasPart("a"));
}

TEST(GameWords, LeaveOutATextThatRunsOutsideMemory) {
  Fixture f(Machine::Spectrum, true);
  f.messages = {"Welcome!"};
  f.build();
  // The last message runs up to the top of memory with no end code.
  const std::vector<uint8_t> stored = storedText(Machine::Spectrum, "snorkel");
  const uint16_t at = static_cast<uint16_t>(0x10000 - 7);
  for (size_t i = 0; i < 7; ++i)
    f.poke(static_cast<uint16_t>(at + i), stored[i]);
  f.pokeWord(f.layout().messageTextTable, at);
  const GameWords g = wordsOf(f);
  EXPECT_FALSE(g.has("snorkel"));
  EXPECT_TRUE(g.has("hall"));
}

// Texts that overlap, each running on through the same long stretch of
// memory, are laid out only so far: the words of a text beyond that are
// not gathered, and those of one within it are.
TEST(GameWords, StopOnceTheTextsShowSixteenCharactersForEachByte) {
  for (const int overlapping : {2, 255}) {
    SCOPED_TRACE(overlapping);
    Fixture f(Machine::Spectrum, true);
    f.messages.assign(255, "Quux.");
    const FixtureLayout l = f.build();
    const uint16_t stretch = l.end, length = 20000;
    for (uint16_t i = 0; i < length; ++i)
      f.poke(static_cast<uint16_t>(stretch + i), static_cast<uint8_t>(255 - "ab "[i % 3]));
    f.poke(static_cast<uint16_t>(stretch + length), storedText(Machine::Spectrum, "").back());
    for (int n = 0; n < overlapping; ++n)
      f.pokeWord(static_cast<uint16_t>(l.messageTextTable + 2 * n),
                 static_cast<uint16_t>(stretch + n));
    // A text beyond the stretch, laid out after it.
    const uint16_t beyond = static_cast<uint16_t>(stretch + length + 1);
    const std::vector<uint8_t> stored = storedText(Machine::Spectrum, "Zorblax.");
    for (size_t i = 0; i < stored.size(); ++i)
      f.poke(static_cast<uint16_t>(beyond + i), stored[i]);
    f.pokeWord(l.locationTextTable, beyond);
    const GameWords g = wordsOf(f);
    EXPECT_TRUE(g.has("ab"));
    EXPECT_EQ(g.has("zorblax"), overlapping == 2);
  }
}

struct HabitCase {
  const char* name;
  int blanks;  // edges between two pieces the game has, joined it has not
  int splits;  // edges in a word the game has, pieces it has not
  EdgeHabit habit;
};

void PrintTo(const HabitCase& c, std::ostream* os) {
  *os << c.name;
}

const HabitCase kHabitCases[] = {
    {"ThreeLeftOutBlanks", 3, 0, EdgeHabit::LeavesOutBlanks},
    {"ThreeSplitWords", 0, 3, EdgeHabit::SplitsWords},
    {"TwoEdgesAreTooFew", 2, 0, EdgeHabit::None},
    {"ThreeToOneIsNoHabit", 3, 1, EdgeHabit::None},
    {"FourToOne", 4, 1, EdgeHabit::LeavesOutBlanks},
    {"OneToFour", 1, 4, EdgeHabit::SplitsWords},
};

class Habit : public testing::TestWithParam<HabitCase> {};

INSTANTIATE_TEST_SUITE_P(GameWords, Habit, testing::ValuesIn(kHabitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Habit, IsWhatTheAuthorDidWhereTheWordsTell) {
  const HabitCase& c = GetParam();
  Fixture f(Machine::Spectrum, true);
  f.messages.clear();
  for (int i = 0; i < c.blanks; ++i) {
    const std::string letter(1, static_cast<char>('a' + i));
    f.messages.push_back("zu" + letter + " vo" + letter + ".");
    f.messages.push_back(atTheEdge("zu" + letter, "vo" + letter));
  }
  for (int i = 0; i < c.splits; ++i) {
    const std::string letter(1, static_cast<char>('a' + i));
    f.messages.push_back("qe" + letter + "xi" + letter + ".");
    f.messages.push_back(atTheEdge("qe" + letter, "xi" + letter));
  }
  // An edge where both readings are words tells nothing.
  f.messages.push_back("up on upon");
  f.messages.push_back(atTheEdge("up", "on"));
  EXPECT_EQ(wordsOf(f).habit, c.habit);
}

}  // namespace
