// SPDX-License-Identifier: GPL-3.0-or-later
// A stored text as the screen shows it, on one line: what the early prompt
// and the letters of QUIT's and END's yes are made of.
#include "text/shown_text.h"

#include <gtest/gtest.h>

#include <string>

#include "quill/texts.h"
#include "support/fixture.h"
#include "support/in_process.h"

using namespace dorvane::support;

namespace {

struct ShownCase {
  const char* name;
  Machine machine;
  std::string stored;  // system message 30, as character codes
  std::string shown;
  char initial;
};

const ShownCase kShown[] = {
    {"Plain", Machine::Spectrum, "Yes", "Yes", 'Y'},
    // The last break too; the blanks that end a line are dropped first.
    {"BreaksBecomeBlanks", Machine::Spectrum, "one  \rtwo\r", "one two ", 'O'},
    {"TrailingBlanksDropped", Machine::Spectrum, "  yes   ", "  yes", 'Y'},
    {"ControlsShowNothing", Machine::Spectrum,
     "\x10\x06"
     "y\x11\x01"
     "es",
     "yes", 'Y'},
    {"TokenExpanded", Machine::Spectrum,
     "\xa5"
     "end",
     "the end", 'T'},
    {"CpcCodesAsTheCpcShowsThem", Machine::Cpc,
     "\x09"
     "oui\x14"
     "x",
     "oui x", 'O'},
    {"OnlyBlanksShowNothing", Machine::C64, "   ", "", 0},
    {"Empty", Machine::Spectrum, "", "", 0},
};

class ShownText : public testing::TestWithParam<ShownCase> {};

INSTANTIATE_TEST_SUITE_P(Texts, ShownText, testing::ValuesIn(kShown),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ShownText, OnOneLineAsTheScreenShowsIt) {
  const ShownCase& c = GetParam();
  Fixture f(c.machine, true);
  f.systemMessages[30] = c.stored;
  const Game game = loadFixture(f);
  const uint16_t at = systemMessageAddress(game, 30);
  EXPECT_EQ(shownText(game, at), c.shown);
  EXPECT_EQ(shownInitial(game, at), c.initial);
}

TEST(ShownText, AReadOutsideMemoryThrows) {
  Fixture f(Machine::Spectrum, true);
  const Game game = loadFixture(f);
  EXPECT_THROW(shownText(game, 0x4000), InvalidAddress);
  EXPECT_THROW(shownInitial(game, 0x4000), InvalidAddress);
}

}  // namespace
