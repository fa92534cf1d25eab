// SPDX-License-Identifier: GPL-3.0-or-later
// What --reflow makes of a break the screen made at its width: the rules
// of text/soft_break.h, one case for each, and the edge between two
// characters judged by a few words and each habit.
#include "text/soft_break.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/layers.h"

using namespace dorvane::support;

namespace {

GameWords wordsWith(EdgeHabit habit) {
  GameWords g;
  // With up, on and upon all listed, both readings of up|on are known. The n is listed so that a|n
  // shows that a single letter other than a or i does not count as a word.
  g.words = {"a",  "an", "in",   "tree", "the", "kidnapped", "that",
             "up", "on", "upon", "with", "out", "without",   "n"};
  g.habit = habit;
  return g;
}

struct EdgeCase {
  const char* name;
  std::string before, after;  // the two sides of the edge
  EdgeHabit habit;
  bool blank;
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
  *os << c.before << "|" << c.after;
}

// With None, one known piece is enough for a blank (feeling|that), and no known piece gives none
// (pad|ded). LeavesOut gives pad|ded its blank, while Splits denies one even to the two known
// words in|a.
const EdgeHabit None = EdgeHabit::None;
const EdgeHabit LeavesOut = EdgeHabit::LeavesOutBlanks;
const EdgeHabit Splits = EdgeHabit::SplitsWords;

// Where the characters alone decide, the case carries the habit that pulls the other way: Splits
// where a blank is due, LeavesOut where none is. The rule has to win over the habit, so a change
// of habit in these rows would weaken the test.
const EdgeCase kEdgeCases[] = {
    // Characters alone.
    {"AfterAFullStop", "Pirahna.", "Paths lead", Splits, true},
    {"AfterAComma", "bleeding,", "punctured", Splits, true},
    {"NotBetweenTwoStops", "and then..", ". later", LeavesOut, false},
    {"NotBeforeAClosingBracket", "(see above.", ") and", LeavesOut, false},
    {"AfterAStopInsideAQuote", "the code!\"", "says he", Splits, true},
    {"AfterAStopInsideABracket", "(worn.)", "You see", Splits, true},
    {"AfterADashBetweenBlanks", "the sea -", "and then", Splits, true},
    {"BeforeAnOpeningBracket", "(W)est", "(U)p", Splits, true},
    {"NotAfterAHyphen", "your-", "self", LeavesOut, false},
    {"NotBeforeAStop", "it is dark", ".", LeavesOut, false},
    {"NotAfterAnApostrophe", "don'", "t go", LeavesOut, false},
    {"NotBesideAMachineCharacter", "caf\x82", "e", LeavesOut, false},
    {"BetweenASmallLetterAndACapital", "Paths lead", "NORTH", Splits, true},
    // The words.
    {"NotInAWordTheGameHasWhole", "was ki", "dnapped", LeavesOut, false},
    {"NotInAWordWhosePiecesAreNotBothWords", "at th", "e foot", LeavesOut, false},
    {"NotInAWordThatASingleLetterOtherThanAOrICompletes", "from a", "n old man",
     LeavesOut, false},
    {"CaseAndQuotesDoNotMatter", "said 'TH", "E' and", LeavesOut, false},
    {"BetweenTwoWords", "lives in", "a tree", None, true},
    {"BetweenTwoWordsInAGameThatLeavesOutBlanks", "lives in", "a tree", LeavesOut, true},
    {"NotBetweenTwoWordsInAGameThatSplitsWords", "lives in", "a tree", Splits, false},
    {"ByTheHabitWhenBothReadingsAreWords", "high up", "on the", LeavesOut, true},
    {"ByTheHabitWhenBothReadingsAreWordsInAGameThatSplits", "With", "out a", Splits,
     false},
    {"WithNoHabitBothReadingsGiveABlank", "high up", "on the", None, true},
    {"ByTheHabitWhenNeitherIsKnown", "pad", "ded", LeavesOut, true},
    {"WithNoHabitOneKnownPieceGivesABlank", "feeling", "that", None, true},
    {"WithNoHabitNoKnownPieceGivesNothing", "pad", "ded", None, false},
};

class AtTheEdge : public testing::TestWithParam<EdgeCase> {};

// The case's name becomes part of the test's name, so it has to be unique within the table and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(SoftBreak, AtTheEdge, testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(AtTheEdge, JudgesTheAuthorsBlank) {
  const EdgeCase& c = GetParam();
  EXPECT_EQ(blankAtEdge(c.before, c.after, wordsWith(c.habit)), c.blank);
}

struct JoinCase {
  const char* name;
  // The line keeps its padding, since the blanks at its end tell whether the next word would have
  // fitted.
  std::string line, next;  // the line that the screen broke, what follows
  // Break keeps the two lines apart, Blank joins them with one blank, and Nothing joins them
  // directly.
  Join join;
};

// GoogleTest finds this by argument-dependent lookup, so it stays in the namespace of JoinCase.
// The quotes make blanks at either end visible.
void PrintTo(const JoinCase& c, std::ostream* os) {
  *os << "\"" << c.line << "|" << c.next << "\"";
}

// Lines of 16 columns.
const JoinCase kJoinCases[] = {
    {"ALineOfBlanksFollows", "the end of it   ", "     ", Join::Break},
    {"AtTheEdgeInAWord", "at the end of th", "e path", Join::Nothing},
    {"AtTheEdgeBetweenWords", "she is living in", "a tree", Join::Blank},
    {"AtTheEdgeBeforeACapital", "and a path leads", "NORTH and", Join::Blank},
    {"TheWordSpaceAtColumnZero", "the keeper of it", " has gone", Join::Blank},
    {"TwoBlanksAtColumnZero", "the keeper of it", "  has gone", Join::Break},
    {"PaddingThenAnIndentedLine", "lady savage.    ", " You awake", Join::Break},
    {"PaddingBeforeTheAuthorsHyphen", "a frame-        ", "work of", Join::Nothing},
    {"ADashIsNoHyphen", "and then -      ", "work of", Join::Blank},
    {"ACentredLine", "  HALL OF FAME  ", "BALROG is", Join::Break},
    {"PaddedToEndASentence", "leads East.     ", "to the sea", Join::Break},
    {"PaddedBeforeACapitalThatFitted", "Exits: east     ", "You also", Join::Break},
    {"PaddedBeforeACapitalThatWouldNotFit", "Exits lead east ", "You also", Join::Blank},
    {"PaddedBeforeADigit", "Your score      ", "10 points", Join::Break},
    {"PaddedBeforeAQuote", "An Indian       ", "'Um give", Join::Break},
    {"PaddingThatKeptAWordWhole", "out of the      ", "ordinary.", Join::Blank},
    {"PaddingBeforeASmallLetter", "you see a       ", "cat and", Join::Blank},
};

class AtASoftBreak : public testing::TestWithParam<JoinCase> {};

INSTANTIATE_TEST_SUITE_P(SoftBreak, AtASoftBreak, testing::ValuesIn(kJoinCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two cases differ only in the room left. "Exits: east" takes 11 columns, so a blank and "You"
// would have ended at 15: the word fitted, and the break was meant. "Exits lead east" takes 15, so
// "You" had to move down and a blank joins the lines.
TEST_P(AtASoftBreak, FollowsTheRule) {
  const JoinCase& c = GetParam();
  // No width is passed to joinAtSoftBreak(), so a miscounted line would test another screen; the
  // assertion ends the case before that.
  ASSERT_EQ(c.line.size(), 16u);
  EXPECT_EQ(joinAtSoftBreak(c.line, c.next, wordsWith(EdgeHabit::None)), c.join);
}

}  // namespace
