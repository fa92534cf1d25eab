// SPDX-License-Identifier: GPL-3.0-or-later
// The screen of a game in play and its two layouts: the lines as the
// machine has them, and --reflow's paragraphs.
#include "text/screen.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/actions.h"
#include "support/engine_in_process.h"
#include "support/fixture.h"
#include "text/reflow.h"

using namespace dorvane::support;

namespace {

using namespace std::string_literals;

// Text may still be held after this, such as blanks at the end or a word in progress, so a caller
// calls show() before comparing unless the text ended with a newline.
void feed(Screen& screen, const std::string& text) {
  for (char c : text)
    screen.put(static_cast<uint8_t>(c));
}

std::string plain(int width, const std::string& text) {
  std::string out;
  PlainLines lines(out);
  Screen screen(lines, width, 24);
  feed(screen, text);
  screen.show();
  return out;
}

// At width 8 the letter h fills the row, but the break is held until something follows. A newline
// takes its place and a letter sets it off, so neither input leaves an empty line.
TEST(Screen, WrapsLazilySoAFullLineAndItsNewlineMakeOneLine) {
  EXPECT_EQ(plain(8, "abcdefgh\nij"), "abcdefgh\nij");
  EXPECT_EQ(plain(8, "abcdefghij"), "abcdefgh\nij");
  // A second newline is a blank line all the same.
  EXPECT_EQ(plain(8, "abcdefgh\n\nij"), "abcdefgh\n\nij");
  EXPECT_EQ(plain(8, "abc\n\n"), "abc\n\n");
}

TEST(Screen, DropsTrailingBlanksAndHoldsThemAtShow) {
  EXPECT_EQ(plain(8, "ab  cd  \nef      gh"), "ab  cd\nef\ngh");
  // Eight blanks fill a row and are dropped, yet the row remains as an empty line.
  EXPECT_EQ(plain(8, "        \nab"), "\nab");
  EXPECT_EQ(plain(8, "ab   "), "ab");
}

TEST(Screen, BackspaceOverwrites) {
  // X replaces c at column 2; three steps back from column 3 reach column 0, where Y replaces a.
  EXPECT_EQ(plain(8, "abc\bX\b\b\bY"), "YbX");
  EXPECT_EQ(plain(8, "\bab"), "ab");
  // Back from beyond the last column: the pending break is gone.
  EXPECT_EQ(plain(4, "abcd\bX"), "abcX");
}

TEST(Screen, KeepsTheRowOfItsCursor) {
  std::string out;
  PlainLines lines(out);
  Screen screen(lines, 4, 3);
  EXPECT_EQ(screen.row(), 0);
  feed(screen, "abcdef");
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 2);
  feed(screen, "\n\n\n\n");
  EXPECT_EQ(screen.row(), 2) << "the last row while the text scrolls";
  screen.clear();
  EXPECT_EQ(screen.row(), 0);
  // At 4 columns, 9 characters take three rows (4 + 4 + 1). From row 0 that would be row 3, but
  // the cursor stops at row 2, the last.
  screen.countLine(9);  // a prompt and command of three rows
  EXPECT_EQ(screen.row(), 2);
  screen.clear();
  screen.countLine(0);
  EXPECT_EQ(screen.row(), 1);
  // Down to a row below those the text scrolls in.
  screen.toRow(4);
  screen.show();
  // Seven newlines follow ef: four were fed, and three lead from row 1 to row 4. Counting a line
  // moves the cursor without writing anything.
  EXPECT_EQ(out, "abcd\nef\n\n\n\n\n\n\n");
  EXPECT_EQ(screen.row(), 2);
}

// The second clear finds no line in progress and writes nothing, so repeated clears leave no empty
// lines.
TEST(Screen, ClearEndsTheLineInProgress) {
  std::string out;
  PlainLines lines(out);
  Screen screen(lines, 8, 24);
  feed(screen, "ab");
  screen.clear();
  screen.clear();
  feed(screen, "cd");
  screen.show();
  EXPECT_EQ(out, "ab\ncd");
}

// ------------------------------------------------------------------ reflow

struct ReflowCase {
  const char* name;
  int screenWidth;
  size_t width;
  std::string text;  // fed to the screen; '\n' is a hard break
  std::string shown;
};

void PrintTo(const ReflowCase& c, std::ostream* os) {
  *os << c.name;
}

// With 8 columns and a width of 40 a case tests how broken lines are joined: "an exact" fills the
// row, and the capital after it calls for a blank. With 40 columns no line is broken by the screen
// and only the wrap counts: three blanks and "indented" take 11 columns, which fit in 12, while at
// 10 the blanks are dropped.
const ReflowCase kReflowCases[] = {
    {.name = "PaddedLinesJoinWithOneBlank", .screenWidth = 8, .width = 40,
     .text = "one two two     three\n", .shown = "one two two three\n"},
    {.name = "ALineOfBlanksStaysAnEmptyLine", .screenWidth = 8, .width = 40,
     .text = "        Hello\n", .shown = "\nHello\n"},
    {.name = "ALineOfBlanksEndsTheParagraph", .screenWidth = 8, .width = 40,
     .text = "one two " "        " "three\n", .shown = "one two\n\nthree\n"},
    {.name = "ASplitWordJoinsDirectly", .screenWidth = 8, .width = 40,
     .text = "a splitword\n", .shown = "a splitword\n"},
    {.name = "TheEdgeBeforeACapitalIsABlank", .screenWidth = 8, .width = 40,
     .text = "an exactNEXT\n", .shown = "an exact NEXT\n"},
    {.name = "ALineBreakKeepsTheBlanksAfterIt", .screenWidth = 8, .width = 40,
     .text = "ab      " "  cd\n", .shown = "ab\n  cd\n"},
    {.name = "OneBlankDropsTheBlanksAfterIt", .screenWidth = 8, .width = 40,
     .text = "a bcdefg" " hi\n", .shown = "a bcdefg hi\n"},
    {.name = "HardBreaksEndParagraphs", .screenWidth = 8, .width = 40,
     .text = "ab\n\ncd\n", .shown = "ab\n\ncd\n"},
    {.name = "ShowSettlesAnOpenBreak", .screenWidth = 8, .width = 40,
     .text = "Press an" "y", .shown = "Press any"},
    {.name = "WrapsAtWholeWords", .screenWidth = 40, .width = 10,
     .text = "one two three four five\n", .shown = "one two\nthree four\nfive\n"},
    {.name = "DropsTheBlanksAtAWrap", .screenWidth = 40, .width = 7,
     .text = "one two    three\n", .shown = "one two\nthree\n"},
    {.name = "KeepsTheBlanksThatStartAParagraph", .screenWidth = 40, .width = 12,
     .text = "   indented text\n", .shown = "   indented\ntext\n"},
    {.name = "DropsThemWhenTheFirstWordWouldNotFit", .screenWidth = 40, .width = 10,
     .text = "   indented text\n", .shown = "indented\ntext\n"},
    {.name = "CutsAWordLongerThanTheWidth", .screenWidth = 40, .width = 4,
     .text = "ab abcdefghij\n", .shown = "ab\nabcd\nefgh\nij\n"},
    {.name = "NeverWritesTrailingBlanks", .screenWidth = 40, .width = 20,
     .text = "end   \nnext  ", .shown = "end\nnext"},
    {.name = "ShowWritesTheWordInProgress", .screenWidth = 40, .width = 20,
     .text = "Press any", .shown = "Press any"},
};

class Reflowing : public testing::TestWithParam<ReflowCase> {};

INSTANTIATE_TEST_SUITE_P(Screen, Reflowing, testing::ValuesIn(kReflowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Reflowing, FollowsTheRule) {
  const ReflowCase& c = GetParam();
  std::string out;
  Reflow reflow(out, c.width);
  Screen screen(reflow, c.screenWidth, 24);
  feed(screen, c.text);
  screen.show();
  EXPECT_EQ(out, c.shown);
}

// The early show() writes de at column 4, so the word can no longer move down whole. It is cut at
// the width of 10 instead: defghi fills the line and jk starts the next.
TEST(Reflow, AWordShownEarlyGoesOnWhereItStood) {
  std::string out;
  Reflow reflow(out, 10);
  Screen screen(reflow, 40, 24);
  feed(screen, "abc de");
  screen.show();
  EXPECT_EQ(out, "abc de");
  feed(screen, "fghijk lm\n");
  EXPECT_EQ(out, "abc defghi\njk lm\n");
}

// The Spectrum's comma and TAB count the columns of the game's screen,
// where the text already stands, not from the start of each text.
TEST(Screen, SpectrumCommaAndTabCountTheScreensColumns) {
  Fixture f(Machine::Spectrum, true);
  // The literals are split after the escapes because c and d are hexadecimal digits and would be
  // read into them. The s suffix keeps the zero byte, TAB's second parameter.
  f.messages = {"ab\x06" "c", "\x17\x05\x00" "d"s};
  EngineInProcess run(f);
  uint8_t first[2] = {0, 0}, second[2] = {1, 0};
  carryOut(run.session, Action::Message, first);
  // From column 20, TAB 5 goes to the next line.
  std::string twenty(20, 'x');
  for (char c : twenty)
    run.session.screen.put(static_cast<uint8_t>(c));
  carryOut(run.session, Action::Message, second);
  // The comma moves from column 2 to column 16, hence 14 blanks.
  EXPECT_EQ(run.take(), "ab" + std::string(14, ' ') + "c\n" + twenty + "\n     d\n");
}

}  // namespace
