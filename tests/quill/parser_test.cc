// SPDX-License-Identifier: GPL-3.0-or-later
// The command parser: how a typed line becomes vocabulary word numbers, and
// where the cursor is left for the next call; and the vocabulary lookup
// behind it.
#include "quill/parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/dorvane/faults.h"
#include "quill/vocabulary.h"
#include "support/fixture.h"
#include "support/in_process.h"

using namespace dorvane::support;

namespace {

struct Call {
  uint8_t word;
  size_t cursorAfter;  // offset into the line
};

struct LineCase {
  const char* name;
  std::string line;  // may hold NUL bytes of its own
  std::vector<Call> calls;
};

// Calls nextWord once per expected result on the same cursor, as the turn
// loop does for the verb and the noun.
void expectCalls(const Game& game, const LineCase& c) {
  const char* start = c.line.c_str();
  const char* cursor = start;
  for (size_t i = 0; i < c.calls.size(); ++i) {
    uint8_t word = nextWord(game, cursor);
    EXPECT_EQ(word, c.calls[i].word) << c.name << ", call " << i;
    EXPECT_EQ(static_cast<size_t>(cursor - start), c.calls[i].cursorAfter)
        << c.name << ", call " << i;
  }
}

// The default vocabulary (NORT 1, N 1, SOUT 2, EAST 3, WEST 4, GET 20,
// TAKE 20, DROP 21, LAMP 22, KEY 23, CLOA 24, LOOK 25) with a two-letter
// word and a word numbered 255 added.
Fixture parserFixture() {
  Fixture f(Machine::Spectrum);
  f.vocabulary.push_back({"UP", 5});
  f.vocabulary.push_back({"PLUG", 255});
  return f;
}

TEST(NextWord, WordsOfALine) {
  const LineCase cases[] = {
      {"empty line", "", {{255, 0}, {255, 0}}},
      {"spaces only", "   ", {{255, 3}}},
      {"verb and noun", "get lamp", {{20, 3}, {22, 8}, {255, 8}}},
      {"lower case folded", "GeT lAmP", {{20, 3}, {22, 8}}},
      {"four characters count", "lampost northwards",
       {{22, 7}, {1, 18}}},
      {"one letter padded", "n", {{1, 1}, {255, 1}}},
      {"two words of one number", "n nort", {{1, 1}, {1, 6}}},
      {"unknown words and runs of spaces passed over",
       "  xyzzy   frob  take  cloak key", {{20, 20}, {24, 27}}},
      {"unknown word between verb and noun", "drop the lamp",
       {{21, 4}, {22, 13}}},
      {"three letters are not a four-letter word", "nor sou",
       {{255, 7}}},
      {"comma after a two-letter word", "up, lamp", {{22, 8}}},
      {"two-letter word alone", "up lamp", {{5, 2}, {22, 7}}},
      {"tab does not separate", "get\tlamp", {{255, 8}}},
      {"control character inside a word", "lamp\x01\x02 key",
       {{22, 6}, {23, 10}}},
      {"digits are ordinary characters", "3ast east", {{3, 9}}},
      {"LF ends the line", "lamp\nkey", {{22, 4}, {255, 4}}},
      {"CR ends the line", "lamp\rkey", {{22, 4}, {255, 4}}},
      {"NUL ends the line", std::string("lamp\0key", 8), {{22, 4}, {255, 4}}},
      {"LF ends the line after a space", "lamp \nkey", {{22, 4}, {255, 5}}},
      {"entry numbered 255 looks like the end", "plugh lamp",
       {{255, 5}, {22, 10}}},
      {"high bytes are not letters", "\xcc\xc1\xcd\xd0 lamp", {{22, 9}}},
  };
  Fixture f = parserFixture();
  const Game game = loadFixture(f);
  for (const LineCase& c : cases)
    expectCalls(game, c);
}

// An entry of four spaces matches the key that any call builds on a space
// or at the end of the line.
TEST(NextWord, EntryOfFourSpaces) {
  const LineCase cases[] = {
      {"leading space", " lamp", {{40, 0}}},
      {"space after the verb", "lamp key", {{22, 4}, {40, 4}}},
      {"end of the line", "lamp", {{22, 4}, {40, 4}}},
      {"empty line", "", {{40, 0}}},
  };
  Fixture f = parserFixture();
  f.vocabulary.push_back({"    ", 40});
  const Game game = loadFixture(f);
  for (const LineCase& c : cases)
    expectCalls(game, c);
}

// A command's verb and noun are the line's first two words, found as
// nextWord finds them; a line with no verb has no noun either, though a
// second call would find the entry of four spaces at its end.
TEST(ParseCommand, TheFirstTwoWordsAndNoNounWithoutAVerb) {
  struct Case {
    const char* line;
    uint8_t verb, noun;
  };
  const Case cases[] = {
      {"lamp", 22, 40},
      {"xyzzy", 255, 255},
  };
  Fixture f = parserFixture();
  f.vocabulary.push_back({"    ", 40});
  const Game game = loadFixture(f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Command command = parseCommand(game, c.line);
    EXPECT_EQ(command.verb, c.verb);
    EXPECT_EQ(command.noun, c.noun);
  }
}

// The parser drops the high bit of stored letters on every machine, unlike
// the listing; a typed byte of 128 or more then never matches.
TEST(NextWord, LowSevenBitsOfStoredLettersOnEveryMachine) {
  const Machine machines[] = {Machine::Spectrum, Machine::Cpc, Machine::C64};
  for (Machine machine : machines) {
    SCOPED_TRACE(static_cast<int>(machine));
    Fixture f(machine);
    // Stored as 255 - 0xC1: the letter A with its high bit set.
    f.vocabulary.insert(f.vocabulary.begin(), {"\xC1" "BC", 30});
    const Game game = loadFixture(f);
    expectCalls(game, {"folded to A", "abc", {{30, 3}}});
    expectCalls(game, {"typed high byte", "\xC1" "BC lamp", {{22, 8}}});
  }
}

TEST(NextWord, EmptyVocabularyFindsNothing) {
  Fixture f(Machine::Cpc);
  f.vocabulary.clear();
  const Game game = loadFixture(f);
  expectCalls(game, {"words", "get lamp", {{255, 8}}});
}

// ------------------------------------------------------------- findWord

TEST(FindWord, ComparesAllFourLetters) {
  Fixture f(Machine::Spectrum);
  const Game game = loadFixture(f);
  EXPECT_EQ(findWord(game, "GET "), 20);
  EXPECT_EQ(findWord(game, "GETS"), std::nullopt);
  EXPECT_EQ(findWord(game, "get "), std::nullopt);
  EXPECT_EQ(findWord(game, "XET "), std::nullopt);
}

// The comparison stops at the first difference: an entry at the last byte
// of the image is safe to reject, and only a match reads past it.  Either
// way the walk then leaves the image; where it does tells the two apart.
TEST(FindWord, StopsAtTheFirstDifference) {
  Fixture f(Machine::Cpc);
  f.build();
  f.poke(0xBFFF, 255 - 'Q');
  Game game = loadFixture(f);
  game.header.vocabulary = 0xBFFF;
  // Rejected on its first letter, the entry is left for the next one.
  EXPECT_EQ(invalidAddressOf([&] { findWord(game, "ZZZZ"); }), 0xC004);
  const std::optional<uint16_t> fault =
      invalidAddressOf([&] { findWord(game, "QRST"); });
  ASSERT_TRUE(fault) << "findWord returned";
  EXPECT_EQ(invalidAddressReport(game.machine,
                                 OutsideRead{.address = *fault, .layout = game.layout}),
            "\nInvalid address c000 requested. Probably not a Quilled game.\n");
}

}  // namespace
