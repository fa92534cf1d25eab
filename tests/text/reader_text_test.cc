// SPDX-License-Identifier: GPL-3.0-or-later
// Texts as the exports show them: each machine's characters in Unicode,
// the controls kept beside the text, tokens expanded, and the title line;
// and the walk of a token's letters.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "quill/texts.h"
#include "support/fixture.h"
#include "support/in_process.h"
#include "text/charset.h"
#include "text/reader_text.h"

using namespace dorvane::support;

namespace {

using namespace std::string_literals;

// Short names keep the tables below to one row per case.
const Machine S = Machine::Spectrum;
const Machine Cpc = Machine::Cpc;
const Machine C64 = Machine::C64;

// ---- glyphOf

struct GlyphCase {
  Machine machine;
  uint8_t code;
  const char* glyph;  // null: none
};

// The cast matters: a uint8_t streamed as it is would print as a character, not a number.
void PrintTo(const GlyphCase& c, std::ostream* os) {
  *os << traitsOf(c.machine).name << ", code " << int(c.code);
}

// Rows sit on both sides of where a range ends, such as 143 and 144 on the Spectrum. Some repeat a
// code across machines, since its meaning differs: 129 is ▝ on the Spectrum but ▘ on the CPC.
const GlyphCase kGlyphs[] = {
    {S, 32, " "}, {S, 65, "A"}, {S, 94, "↑"}, {S, 96, "£"}, {S, 126, "~"},
    {S, 127, "©"}, {S, 128, " "}, {S, 129, "▝"}, {S, 133, "▐"}, {S, 138, "▌"},
    {S, 143, "█"}, {S, 144, nullptr}, {S, 164, nullptr}, {S, 13, nullptr},
    {Cpc, 94, "^"}, {Cpc, 96, "`"}, {Cpc, 127, nullptr}, {Cpc, 129, "▘"},
    {Cpc, 133, "▌"}, {Cpc, 149, "│"}, {Cpc, 159, "┼"}, {Cpc, 163, "£"},
    {Cpc, 164, "©"}, {Cpc, 167, "‘"}, {Cpc, 176, "α"}, {Cpc, 191, "Ω"},
    {Cpc, 192, nullptr}, {Cpc, 240, "↑"}, {Cpc, 247, "◀"}, {Cpc, 255, nullptr},
    {Cpc, 9, nullptr},
    // The C64 as the listing normalises it: stored lower case is 65 to 90,
    // capitals carry bit 7.
    {C64, 65, "a"}, {C64, 97, "a"}, {C64, 193, "A"}, {C64, 92, "\\"},
    {C64, 127, nullptr}, {C64, 255, nullptr}, {C64, 5, nullptr},
};

class Glyphs : public testing::TestWithParam<GlyphCase> {};
// Gives the machine's part of a test name, which googletest allows only letters, digits and
// underscores. Names must also be unique, so a machine and code pair may stand only once in
// kGlyphs.
const char* machineWord(Machine m) {
  return m == S ? "spectrum" : m == Cpc ? "cpc" : "c64";
}

INSTANTIATE_TEST_SUITE_P(Text, Glyphs, testing::ValuesIn(kGlyphs), [](const auto& info) {
  return std::string(machineWord(info.param.machine)) + "_" +
         std::to_string(info.param.code);
});

TEST_P(Glyphs, MapsTheCode) {
  const GlyphCase& c = GetParam();
  const char* glyph = glyphOf(c.machine, c.code);
  if (c.glyph == nullptr)
    EXPECT_EQ(glyph, nullptr) << glyph;
  else
    EXPECT_STREQ(glyph, c.glyph);
}

// Every code with a glyph gives one character of valid UTF-8.
TEST(GlyphsAll, AreSingleCharacters) {
  for (Machine m : {S, Cpc, C64}) {
    // An int, because a uint8_t counter would wrap from 255 to 0 and never end the loop.
    for (int code = 0; code < 256; ++code) {
      const char* glyph = glyphOf(m, static_cast<uint8_t>(code));
      if (glyph == nullptr)
        continue;
      const std::string g = glyph;
      // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). £ is C2 A3: only C2
      // counts, giving 1. An empty glyph would give 0 and fail.
      size_t starts = 0;
      for (unsigned char ch : g)
        starts += (ch & 0xC0) != 0x80;
      EXPECT_EQ(starts, 1u) << traitsOf(m).name << " " << code << ": " << g;
    }
  }
}

// ---- readerText

struct TextCase {
  const char* name;
  Machine machine;
  // Chooses the later layout of the fixture, where codes from 165 up can stand for tokens.
  bool later = false;
  std::string codes;  // message 0
  std::vector<std::string> tokens{};  // later layouts; empty: the default
  std::string text;
  std::string controls;  // "at:name=value" each, blank-separated
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

// Codes holding a zero byte need the s suffix, or the string would end at that byte. A literal is
// split where the next letter would be read as part of a hex escape, as in "\x1f" "b". In the tab
// case the first parameter is 42, which is 10 on a row of 32 columns; the second, 31, is consumed
// and not shown.
const TextCase kTexts[] = {
    {.name = "spectrum_characters", .machine = S, .codes = "a`b\x7f^~",
     .text = "a£b©↑~", .controls = ""},
    {.name = "spectrum_colours", .machine = S,
     .codes = "\x10\x05Hi\x11\x02\x12\x01\x13\x00\x14\x01\x15\x00!"s,
     .text = "Hi!", .controls = "0:ink=5 2:paper=2 2:flash=1 2:bright=0 2:inverse=1 2:over=0"},
    {.name = "spectrum_tab_takes_two_parameters", .machine = S,
     .codes = "a\x17\x2a\x1f" "b"s, .text = "ab", .controls = "1:tab=10"},
    {.name = "spectrum_comma_backspace_newline", .machine = S,
     .codes = "a\x06" "b\x08\rc", .text = "ab\nc", .controls = "1:comma 2:backspace"},
    {.name = "spectrum_blocks_and_graphics", .machine = S,
     .codes = "\x81\x8f\x90\xa4", .text = "▝█\uFFFD\uFFFD",
     .controls = "2:graphic=144 3:graphic=164"},
    {.name = "spectrum_other_control_takes_no_parameter", .machine = S,
     .codes = "\x16" "AB", .text = "AB", .controls = "0:code=22"},
    {.name = "early_keyword_codes_show_nothing", .machine = S,
     .codes = "x\xc8y", .text = "xy", .controls = "1:code=200"},
    {.name = "later_tokens_expand", .machine = S, .later = true,
     .codes = "\xa5" "cat \xa7\xa6", .text = "the cat and you ", .controls = ""},
    {.name = "token_control_takes_its_parameter_from_the_text", .machine = S,
     .later = true, .codes = "\xa5\x03Z", .tokens = {"##", "\x10"},
     .text = "Z", .controls = "0:ink=3"},
    {.name = "cpc_signs", .machine = Cpc, .later = true,
     .codes = "\xa4 1990 \xa7Hi'", .text = "© 1990 ‘Hi'", .controls = ""},
    {.name = "cpc_inverse_and_newlines", .machine = Cpc, .later = true,
     .codes = "\x09x\x09\ry\x14z\x1f", .text = "x\ny\nz",
     .controls = "0:inverse 1:inverse 5:code=31"},
    {.name = "cpc_unknown_codes", .machine = Cpc, .later = true,
     .codes = "\x01\xc8\x7f", .text = "\uFFFD\uFFFD\uFFFD",
     .controls = "0:code=1 1:graphic=200 2:graphic=127"},
    {.name = "c64_case_and_controls", .machine = C64, .later = true,
     .codes = "\xc8" "ELLO\x05\x90!\r\x08\x7f", .text = "Hello!\n\uFFFD",
     .controls = "5:code=5 5:code=144 7:backspace 7:graphic=127"},
};

// Flattens the controls into one string, so a single comparison checks their order, positions,
// names and values. Positions count characters of the shown text, so controls in a row share one:
// after "Hello" the C64 codes 5 and 144 both stand at 5.
std::string describe(const ReaderText& t) {
  std::string s;
  for (const TextControl& c : t.controls) {
    if (!s.empty())
      s += ' ';
    s += std::to_string(c.at) + ":" + c.control;
    // A negative value means the control has no parameter. Zero is a real one, so "bright=0" is
    // written out while "comma" stands alone.
    if (c.value >= 0)
      s += "=" + std::to_string(c.value);
  }
  return s;
}

// Counts characters, not bytes: "a£b©↑~" is 6 characters in 10 bytes.
size_t codePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char ch : s)
    n += (ch & 0xC0) != 0x80;
  return n;
}

class ReaderTexts : public testing::TestWithParam<TextCase> {};
INSTANTIATE_TEST_SUITE_P(Text, ReaderTexts, testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ReaderTexts, TextAndControls) {
  const TextCase& c = GetParam();
  Fixture f(c.machine, c.later);
  f.messages = {c.codes};
  // Without tokens of its own a case keeps the fixture's defaults, which later_tokens_expand
  // relies on for "the ", "and " and "you ".
  if (!c.tokens.empty())
    f.tokens = c.tokens;
  const Game game = loadFixture(f);
  TokenTable tokens(game);
  const ReaderText t =
      readerText(game, tokens, textAddress(game, game.header.messageTextTable, 0));
  EXPECT_EQ(t.text, c.text);
  EXPECT_EQ(describe(t), c.controls);
  // The length must be in characters, the same unit as the controls' positions.
  EXPECT_EQ(t.length, codePoints(t.text));
}

// A text whose end lies outside the image ends the read there.
TEST(ReaderTextEdges, TextRunningOffTheImageThrows) {
  Fixture f(Cpc);
  const FixtureLayout l = f.build();
  // Message 0 now starts two bytes below the end of the image. Characters are stored as 255 less
  // their code, and neither is an end code, so the read goes on to 0xC000, the first address
  // outside. The table's address comes from the build, so that has to run first.
  f.pokeWord(l.messageTextTable, 0xBFFE);
  f.poke(0xBFFE, 255 - 'a');
  f.poke(0xBFFF, 255 - 'b');
  const Game game = loadFixture(f);
  TokenTable tokens(game);
  EXPECT_EQ(invalidAddressOf([&] {
              readerText(game, tokens, textAddress(game, game.header.messageTextTable, 0));
            }),
            std::optional<uint16_t>(0xC000));
}

// ---- shownLines

TEST(ShownLines, EndAtANewlineOrAPaddingRun) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  // One blank stays within a line, two or more end it. Blanks around a line are dropped, and
  // stretches of only blanks and newlines give no empty lines.
  const Case cases[] = {
      {"Gull Rock", {"Gull Rock"}},
      {"  JASON OF THE ARGONAUTS        You are", {"JASON OF THE ARGONAUTS", "You are"}},
      {"\n\nWelcome to...  TIZPAN", {"Welcome to...", "TIZPAN"}},
      {"A dark hall. \nExits", {"A dark hall.", "Exits"}},
      {"One two  \n \n  three ", {"One two", "three"}},
      {"   ", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    // Only the text is filled in, so the lines must come from it alone, without controls or
    // length.
    ReaderText t;
    t.text = c.text;
    EXPECT_EQ(shownLines(t), c.lines) << c.text;
  }
}

// ---- TokenWalk

TEST(TokenWalk, ReadsOneEntryToItsMarkedLastLetter) {
  Fixture f(S, true);
  // Code 165 reads the second entry, "the ", so the first, "##", is a filler that these codes do
  // not reach.
  f.tokens = {"##", "the ", "x"};
  const Game game = loadFixture(f);
  TokenTable tokens(game);
  for (const auto& [code, letters] : {std::pair<uint8_t, std::string>{165, "the "},
                                      {166, "x"}}) {
    TokenWalk walk(game, tokens.entryFor(code));
    std::string read;
    uint8_t letter;
    while (walk.next(letter))
      read += static_cast<char>(letter);
    EXPECT_EQ(read, letters);
    EXPECT_FALSE(walk.next(letter)) << "a walk that ended stays ended";
  }
}

// The last letter's byte is read once, and nothing after it: an entry at
// the very top of memory ends cleanly.
TEST(TokenWalk, StopsWithoutReadingPastTheEntry) {
  Fixture f(Cpc);
  const Game base = loadFixture(f);
  Game game = base;
  const uint16_t top = 0xBFFF;
  // Bit 7 marks the last letter, so this one byte is a whole entry, at the last address of the
  // image.
  game.memory.bytes[top - game.memory.baseAddress] = 'q' | 128;
  TokenWalk walk(game, top);
  uint8_t letter;
  // The second call must end from the mark already seen. Reading on would touch 0xC000, and the
  // lambda would report that address instead of nullopt.
  EXPECT_EQ(invalidAddressOf([&] {
              ASSERT_TRUE(walk.next(letter));
              EXPECT_EQ(letter, 'q');
              EXPECT_FALSE(walk.next(letter));
            }),
            std::nullopt);
}

}  // namespace
