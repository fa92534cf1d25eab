// SPDX-License-Identifier: GPL-3.0-or-later
// What each database code means on each machine, as plain text and ZXML
// show it: the decoder behind both renderers.  Run in-process: a
// fixture's game listed into memory.
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "apps/dorvane/faults.h"
#include "support/expected_text.h"
#include "support/fixture.h"
#include "support/in_process.h"
#include "listing/listing.h"
#include "text/printer.h"

using namespace dorvane::support;

namespace {

using namespace std::string_literals;

const Machine S = Machine::Spectrum;
const Machine Cpc = Machine::Cpc;
const Machine C64 = Machine::C64;
const RenderMode Plain = RenderMode::Plain;
const RenderMode Zxml = RenderMode::Zxml;

// The plain continuation after a break: newline and the six-space prefix.
const std::string kBreak = "\n      ";

// --------------------------------------------------------------- printCode

// One call of printCode with the cursor on `params`, the codes stored
// right behind the code; `consumed` is how far the cursor moves.
struct CodeCase {
  // Shown by SCOPED_TRACE when a check fails. The checks are shared by the tables, so without this
  // text a failure would not say which row it came from.
  const char* name;
  Machine machine;
  // Passed to the fixture to choose a later database. On the Spectrum it decides whether codes
  // from 165 up expand to tokens or write nothing. The CPC and C64 rows set it as well, which
  // shows that those machines do not expand tokens even then.
  bool later = false;
  // Compared with 'Z' alone, so a mistyped letter runs the row as plain text instead of failing.
  char mode;  // as -T names it: 'T' plain, 'Z' ZXML
  // Signed, because -1 is a real column: a backspace at column 0 leads there, as the C64 row for
  // code 8 shows, and the comma and TAB rows start from it.
  int8_t startColumn;
  uint8_t code;
  // Rows whose parameters contain a zero byte need the s suffix. Without it the string is built
  // from a char pointer and stops at the first zero, so "\x0a\x00" would hold one byte where TAB
  // takes two. Codes that take no parameter are often given one here, to show that it stays
  // unread.
  std::string params = "";
  std::string expected;
  // Left out of a row, it still checks something: the cursor must not have moved at all.
  int consumed = 0;
  // Has no default of its own, but a row that leaves it out expects column 0, since the missing
  // field is zeroed. The rows use designated initializers, which must follow the order of these
  // fields; moving a field means reordering the rows that name it.
  int endColumn;
};

// A comma fills up to the next multiple of 16: 11 spaces from column 5, one from 15 or -1. From 16
// it reaches column 32, which ends the line, so a break follows and the column is 0; the six-space
// prefix is not counted. TAB moves right to its target and breaks first when already past it: 10
// from 12 gives a break and ten spaces, 10 from 10 gives nothing. Colour controls swallow one byte
// and write nothing, while the remaining controls leave the 6 behind them untouched.
const CodeCase kSpectrumPlain[] = {
    {.name = "letter", .machine = S, .mode = 'T', .startColumn = 0, .code = 'A',
     .expected = "A", .endColumn = 1},
    {.name = "space", .machine = S, .mode = 'T', .startColumn = 0, .code = 32,
     .expected = " ", .endColumn = 1},
    {.name = "126", .machine = S, .mode = 'T', .startColumn = 0, .code = 126,
     .expected = "~", .endColumn = 1},
    {.name = "96 is itself, not a pound sign", .machine = S, .mode = 'T',
     .startColumn = 0, .code = 96, .expected = "`", .endColumn = 1},
    {.name = "127", .machine = S, .mode = 'T', .startColumn = 0, .code = 127,
     .expected = "?", .endColumn = 1},
    {.name = "150", .machine = S, .mode = 'T', .startColumn = 0, .code = 150,
     .expected = "?", .endColumn = 1},
    {.name = "164", .machine = S, .mode = 'T', .startColumn = 0, .code = 164,
     .expected = "?", .endColumn = 1},
    {.name = "comma from 0", .machine = S, .mode = 'T', .startColumn = 0,
     .code = 6, .expected = spaces(16), .endColumn = 16},
    {.name = "comma from 5", .machine = S, .mode = 'T', .startColumn = 5,
     .code = 6, .expected = spaces(11), .endColumn = 16},
    {.name = "comma from 15", .machine = S, .mode = 'T', .startColumn = 15,
     .code = 6, .expected = " ", .endColumn = 16},
    {.name = "comma from 16 fills the line", .machine = S, .mode = 'T',
     .startColumn = 16, .code = 6, .expected = spaces(16) + kBreak,
     .endColumn = 0},
    {.name = "comma from 31", .machine = S, .mode = 'T', .startColumn = 31,
     .code = 6, .expected = " " + kBreak, .endColumn = 0},
    {.name = "comma from -1", .machine = S, .mode = 'T', .startColumn = -1,
     .code = 6, .expected = " ", .endColumn = 0},
    {.name = "backspace", .machine = S, .mode = 'T', .startColumn = 5,
     .code = 8, .expected = "\b", .endColumn = 4},
    {.name = "newline", .machine = S, .mode = 'T', .startColumn = 7, .code = 13,
     .expected = kBreak, .endColumn = 0},
    {.name = "INK", .machine = S, .mode = 'T', .startColumn = 3, .code = 16,
     .params = "\x06", .expected = "", .consumed = 1, .endColumn = 3},
    {.name = "PAPER", .machine = S, .mode = 'T', .startColumn = 3, .code = 17,
     .params = "\x01", .expected = "", .consumed = 1, .endColumn = 3},
    {.name = "FLASH", .machine = S, .mode = 'T', .startColumn = 3, .code = 18,
     .params = "\x01", .expected = "", .consumed = 1, .endColumn = 3},
    {.name = "BRIGHT", .machine = S, .mode = 'T', .startColumn = 3, .code = 19,
     .params = "\x01", .expected = "", .consumed = 1, .endColumn = 3},
    {.name = "INVERSE", .machine = S, .mode = 'T', .startColumn = 3, .code = 20,
     .params = "\x01", .expected = "", .consumed = 1, .endColumn = 3},
    {.name = "OVER", .machine = S, .mode = 'T', .startColumn = 3, .code = 21,
     .params = "\x1f", .expected = "", .consumed = 1, .endColumn = 3},
    {.name = "AT takes no parameters", .machine = S, .mode = 'T',
     .startColumn = 3, .code = 22, .params = "\x06", .expected = "",
     .endColumn = 3},
    {.name = "TAB 10 from 4", .machine = S, .mode = 'T', .startColumn = 4,
     .code = 23, .params = "\x0a\x00"s, .expected = spaces(6), .consumed = 2,
     .endColumn = 10},
    {.name = "TAB 10 from 10", .machine = S, .mode = 'T', .startColumn = 10,
     .code = 23, .params = "\x0a\x00"s, .expected = "", .consumed = 2,
     .endColumn = 10},
    {.name = "TAB 10 from 12", .machine = S, .mode = 'T', .startColumn = 12,
     .code = 23, .params = "\x0a\x00"s, .expected = kBreak + spaces(10),
     .consumed = 2, .endColumn = 10},
    {.name = "TAB 0 from 5", .machine = S, .mode = 'T', .startColumn = 5,
     .code = 23, .params = "\x00\x00"s, .expected = kBreak, .consumed = 2,
     .endColumn = 0},
    {.name = "TAB 0 from 0", .machine = S, .mode = 'T', .startColumn = 0,
     .code = 23, .params = "\x00\x00"s, .expected = "", .consumed = 2,
     .endColumn = 0},
    {.name = "TAB 31 from 0", .machine = S, .mode = 'T', .startColumn = 0,
     .code = 23, .params = "\x1f\x00"s, .expected = spaces(31), .consumed = 2,
     .endColumn = 31},
    // 42 AND 31 is 10; the second byte, a newline if read, is skipped.
    {.name = "TAB takes n AND 31", .machine = S, .mode = 'T', .startColumn = 4,
     .code = 23, .params = "\x2a\x0d", .expected = spaces(6), .consumed = 2,
     .endColumn = 10},
    {.name = "TAB from -1", .machine = S, .mode = 'T', .startColumn = -1,
     .code = 23, .params = "\x02\x00"s, .expected = spaces(3), .consumed = 2,
     .endColumn = 2},
    {.name = "0", .machine = S, .mode = 'T', .startColumn = 3, .code = 0,
     .params = "\x06", .expected = "", .endColumn = 3},
    {.name = "1", .machine = S, .mode = 'T', .startColumn = 3, .code = 1,
     .params = "\x06", .expected = "", .endColumn = 3},
    {.name = "5", .machine = S, .mode = 'T', .startColumn = 3, .code = 5,
     .params = "\x06", .expected = "", .endColumn = 3},
    {.name = "7", .machine = S, .mode = 'T', .startColumn = 3, .code = 7,
     .params = "\x06", .expected = "", .endColumn = 3},
    {.name = "9", .machine = S, .mode = 'T', .startColumn = 3, .code = 9,
     .params = "\x06", .expected = "", .endColumn = 3},
    {.name = "10", .machine = S, .mode = 'T', .startColumn = 3, .code = 10,
     .params = "\x06", .expected = "", .endColumn = 3},
    {.name = "11", .machine = S, .mode = 'T', .startColumn = 3, .code = 11,
     .params = "\x06", .expected = "", .endColumn = 3},
    {.name = "12", .machine = S, .mode = 'T', .startColumn = 3, .code = 12,
     .params = "\x06", .expected = "", .endColumn = 3},
    {.name = "14", .machine = S, .mode = 'T', .startColumn = 3, .code = 14,
     .params = "\x06", .expected = "", .endColumn = 3},
    {.name = "15", .machine = S, .mode = 'T', .startColumn = 3, .code = 15,
     .params = "\x06", .expected = "", .endColumn = 3},
    {.name = "24", .machine = S, .mode = 'T', .startColumn = 3, .code = 24,
     .params = "\x06", .expected = "", .endColumn = 3},
    {.name = "27", .machine = S, .mode = 'T', .startColumn = 3, .code = 27,
     .params = "\x06", .expected = "", .endColumn = 3},
    {.name = "30", .machine = S, .mode = 'T', .startColumn = 3, .code = 30,
     .params = "\x06", .expected = "", .endColumn = 3},
    {.name = "31", .machine = S, .mode = 'T', .startColumn = 3, .code = 31,
     .params = "\x06", .expected = "", .endColumn = 3},
    {.name = "later token 165", .machine = S, .later = true, .mode = 'T',
     .startColumn = 0, .code = 165, .expected = "the ", .endColumn = 4},
    {.name = "later token 167", .machine = S, .later = true, .mode = 'T',
     .startColumn = 0, .code = 167, .expected = "and ", .endColumn = 4},
    {.name = "early 165 writes nothing", .machine = S, .mode = 'T',
     .startColumn = 3, .code = 165, .params = "\x10", .expected = "",
     .endColumn = 3},
    {.name = "early 255 writes nothing", .machine = S, .mode = 'T',
     .startColumn = 3, .code = 255, .params = "\x10", .expected = "",
     .endColumn = 3},
};

// The column keeps its starting value throughout, even for a newline or TAB. INK and PAPER print
// their parameter as it is, 200 included, while FLASH, BRIGHT, INVERSE and OVER close their tag on
// 0 and open it on another value such as 8 or 255. A code without markup becomes a percent sign,
// its lower-case hex digits without a leading zero, and a semicolon: 12 is %c; and 164 is %a4;.
// The percent sign itself must therefore be escaped, as %25;. On an early database 165 and 255 get
// no such escape and vanish.
const CodeCase kSpectrumZxml[] = {
    // Straight to out: the last column neither breaks nor moves.
    {.name = "letter", .machine = S, .mode = 'Z', .startColumn = 31,
     .code = 'A', .expected = "A", .endColumn = 31},
    {.name = "comma", .machine = S, .mode = 'Z', .startColumn = 31, .code = 6,
     .expected = "<,>", .endColumn = 31},
    {.name = "newline", .machine = S, .mode = 'Z', .startColumn = 5, .code = 13,
     .expected = "<BR>", .endColumn = 5},
    {.name = "INK 6", .machine = S, .mode = 'Z', .startColumn = 0, .code = 16,
     .params = "\x06", .expected = "<INK=6>", .consumed = 1, .endColumn = 0},
    {.name = "INK 200", .machine = S, .mode = 'Z', .startColumn = 0, .code = 16,
     .params = "\xc8", .expected = "<INK=200>", .consumed = 1, .endColumn = 0},
    {.name = "PAPER 0", .machine = S, .mode = 'Z', .startColumn = 0, .code = 17,
     .params = "\x00"s, .expected = "<PAPER=0>", .consumed = 1, .endColumn = 0},
    {.name = "PAPER 7", .machine = S, .mode = 'Z', .startColumn = 0, .code = 17,
     .params = "\x07", .expected = "<PAPER=7>", .consumed = 1, .endColumn = 0},
    {.name = "FLASH 0 closes", .machine = S, .mode = 'Z', .startColumn = 0,
     .code = 18, .params = "\x00"s, .expected = "</BLINK>", .consumed = 1,
     .endColumn = 0},
    {.name = "FLASH 8 opens", .machine = S, .mode = 'Z', .startColumn = 0,
     .code = 18, .params = "\x08", .expected = "<BLINK>", .consumed = 1,
     .endColumn = 0},
    {.name = "BRIGHT 0 closes", .machine = S, .mode = 'Z', .startColumn = 0,
     .code = 19, .params = "\x00"s, .expected = "</BRIGHT>", .consumed = 1,
     .endColumn = 0},
    {.name = "BRIGHT 1 opens", .machine = S, .mode = 'Z', .startColumn = 0,
     .code = 19, .params = "\x01", .expected = "<BRIGHT>", .consumed = 1,
     .endColumn = 0},
    {.name = "INVERSE 0 closes", .machine = S, .mode = 'Z', .startColumn = 0,
     .code = 20, .params = "\x00"s, .expected = "</INVERSE>", .consumed = 1,
     .endColumn = 0},
    {.name = "INVERSE 255 opens", .machine = S, .mode = 'Z', .startColumn = 0,
     .code = 20, .params = "\xff", .expected = "<INVERSE>", .consumed = 1,
     .endColumn = 0},
    {.name = "OVER 0 closes", .machine = S, .mode = 'Z', .startColumn = 0,
     .code = 21, .params = "\x00"s, .expected = "</OVER>", .consumed = 1,
     .endColumn = 0},
    {.name = "OVER 31 opens", .machine = S, .mode = 'Z', .startColumn = 0,
     .code = 21, .params = "\x1f", .expected = "<OVER>", .consumed = 1,
     .endColumn = 0},
    {.name = "TAB n AND 31", .machine = S, .mode = 'Z', .startColumn = 0,
     .code = 23, .params = "\x2a\x0d", .expected = "<TAB10>", .consumed = 2,
     .endColumn = 0},
    {.name = "TAB 31", .machine = S, .mode = 'Z', .startColumn = 0, .code = 23,
     .params = "\x1f\x00"s, .expected = "<TAB31>", .consumed = 2,
     .endColumn = 0},
    {.name = "AT is an escape and takes nothing", .machine = S, .mode = 'Z',
     .startColumn = 0, .code = 22, .params = "\x06", .expected = "%16;",
     .endColumn = 0},
    {.name = "percent", .machine = S, .mode = 'Z', .startColumn = 0, .code = 37,
     .expected = "%25;", .endColumn = 0},
    {.name = "ampersand", .machine = S, .mode = 'Z', .startColumn = 0,
     .code = 38, .expected = "&amp;", .endColumn = 0},
    {.name = "less-than", .machine = S, .mode = 'Z', .startColumn = 0,
     .code = 60, .expected = "&lt;", .endColumn = 0},
    {.name = "greater-than", .machine = S, .mode = 'Z', .startColumn = 0,
     .code = 62, .expected = "&gt;", .endColumn = 0},
    {.name = "pound", .machine = S, .mode = 'Z', .startColumn = 0, .code = 96,
     .expected = "&pound;", .endColumn = 0},
    {.name = "copyright", .machine = S, .mode = 'Z', .startColumn = 0,
     .code = 127, .expected = "&copy;", .endColumn = 0},
    {.name = "quotation mark", .machine = S, .mode = 'Z', .startColumn = 0,
     .code = 34, .expected = "\"", .endColumn = 0},
    {.name = "apostrophe", .machine = S, .mode = 'Z', .startColumn = 0,
     .code = 39, .expected = "'", .endColumn = 0},
    {.name = "space", .machine = S, .mode = 'Z', .startColumn = 0, .code = 32,
     .expected = " ", .endColumn = 0},
    {.name = "126", .machine = S, .mode = 'Z', .startColumn = 0, .code = 126,
     .expected = "~", .endColumn = 0},
    {.name = "0", .machine = S, .mode = 'Z', .startColumn = 0, .code = 0,
     .expected = "%0;", .endColumn = 0},
    {.name = "5", .machine = S, .mode = 'Z', .startColumn = 0, .code = 5,
     .expected = "%5;", .endColumn = 0},
    {.name = "7", .machine = S, .mode = 'Z', .startColumn = 0, .code = 7,
     .expected = "%7;", .endColumn = 0},
    {.name = "backspace", .machine = S, .mode = 'Z', .startColumn = 0,
     .code = 8, .expected = "%8;", .endColumn = 0},
    {.name = "12", .machine = S, .mode = 'Z', .startColumn = 0, .code = 12,
     .expected = "%c;", .endColumn = 0},
    {.name = "14", .machine = S, .mode = 'Z', .startColumn = 0, .code = 14,
     .expected = "%e;", .endColumn = 0},
    {.name = "15", .machine = S, .mode = 'Z', .startColumn = 0, .code = 15,
     .expected = "%f;", .endColumn = 0},
    {.name = "24", .machine = S, .mode = 'Z', .startColumn = 0, .code = 24,
     .params = "\x06", .expected = "%18;", .endColumn = 0},
    {.name = "31", .machine = S, .mode = 'Z', .startColumn = 0, .code = 31,
     .expected = "%1f;", .endColumn = 0},
    {.name = "128", .machine = S, .mode = 'Z', .startColumn = 0, .code = 128,
     .expected = "%80;", .endColumn = 0},
    {.name = "164", .machine = S, .mode = 'Z', .startColumn = 0, .code = 164,
     .expected = "%a4;", .endColumn = 0},
    {.name = "later token", .machine = S, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 166, .expected = "you ", .endColumn = 0},
    {.name = "early 165 writes nothing", .machine = S, .mode = 'Z',
     .startColumn = 0, .code = 165, .params = "\x10", .expected = "",
     .endColumn = 0},
    {.name = "early 255 writes nothing", .machine = S, .mode = 'Z',
     .startColumn = 0, .code = 255, .params = "\x10", .expected = "",
     .endColumn = 0},
};

// The Spectrum's controls mean nothing here: 16 and 23 leave the byte behind them unread, and 6
// and 8 are unknown codes, a question mark in plain text and a hex escape in ZXML. Both 13 and 20
// are newlines. Code 9 switches inverse, which ZXML shows as a tag and plain text drops. Code 31
// differs by mode: nothing in plain text, but %1f; in ZXML. Codes 165 and 255 are treated like
// other unknown codes, although the rows ask for a later database.
const CodeCase kCpc[] = {
    {.name = "plain letter", .machine = Cpc, .later = true, .mode = 'T',
     .startColumn = 0, .code = 'A', .expected = "A", .endColumn = 1},
    {.name = "plain space", .machine = Cpc, .later = true, .mode = 'T',
     .startColumn = 0, .code = 32, .expected = " ", .endColumn = 1},
    {.name = "plain 126", .machine = Cpc, .later = true, .mode = 'T',
     .startColumn = 0, .code = 126, .expected = "~", .endColumn = 1},
    {.name = "plain 127", .machine = Cpc, .later = true, .mode = 'T',
     .startColumn = 0, .code = 127, .expected = "?", .endColumn = 1},
    {.name = "plain 165, no tokens", .machine = Cpc, .later = true, .mode = 'T',
     .startColumn = 0, .code = 165, .expected = "?", .endColumn = 1},
    {.name = "plain 255", .machine = Cpc, .later = true, .mode = 'T',
     .startColumn = 0, .code = 255, .expected = "?", .endColumn = 1},
    {.name = "plain 13", .machine = Cpc, .later = true, .mode = 'T',
     .startColumn = 7, .code = 13, .expected = kBreak, .endColumn = 0},
    {.name = "plain 20", .machine = Cpc, .later = true, .mode = 'T',
     .startColumn = 7, .code = 20, .expected = kBreak, .endColumn = 0},
    {.name = "plain 9", .machine = Cpc, .later = true, .mode = 'T',
     .startColumn = 7, .code = 9, .expected = "", .endColumn = 7},
    {.name = "plain 31", .machine = Cpc, .later = true, .mode = 'T',
     .startColumn = 7, .code = 31, .expected = "", .endColumn = 7},
    {.name = "plain 0", .machine = Cpc, .later = true, .mode = 'T',
     .startColumn = 0, .code = 0, .expected = "?", .endColumn = 1},
    {.name = "plain 6, no comma", .machine = Cpc, .later = true, .mode = 'T',
     .startColumn = 0, .code = 6, .expected = "?", .endColumn = 1},
    {.name = "plain 8, no backspace", .machine = Cpc, .later = true,
     .mode = 'T', .startColumn = 0, .code = 8, .expected = "?", .endColumn = 1},
    {.name = "plain 10", .machine = Cpc, .later = true, .mode = 'T',
     .startColumn = 0, .code = 10, .expected = "?", .endColumn = 1},
    {.name = "plain 12", .machine = Cpc, .later = true, .mode = 'T',
     .startColumn = 0, .code = 12, .expected = "?", .endColumn = 1},
    {.name = "plain 14", .machine = Cpc, .later = true, .mode = 'T',
     .startColumn = 0, .code = 14, .expected = "?", .endColumn = 1},
    {.name = "plain 16, no parameter", .machine = Cpc, .later = true,
     .mode = 'T', .startColumn = 0, .code = 16, .params = "\x06",
     .expected = "?", .endColumn = 1},
    {.name = "plain 19", .machine = Cpc, .later = true, .mode = 'T',
     .startColumn = 0, .code = 19, .expected = "?", .endColumn = 1},
    {.name = "plain 21", .machine = Cpc, .later = true, .mode = 'T',
     .startColumn = 0, .code = 21, .expected = "?", .endColumn = 1},
    {.name = "plain 23, no TAB", .machine = Cpc, .later = true, .mode = 'T',
     .startColumn = 0, .code = 23, .params = "\x06", .expected = "?",
     .endColumn = 1},
    {.name = "plain 30", .machine = Cpc, .later = true, .mode = 'T',
     .startColumn = 0, .code = 30, .expected = "?", .endColumn = 1},
    {.name = "zxml letter", .machine = Cpc, .later = true, .mode = 'Z',
     .startColumn = 39, .code = 'A', .expected = "A", .endColumn = 39},
    {.name = "zxml 13", .machine = Cpc, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 13, .expected = "<BR>", .endColumn = 0},
    {.name = "zxml 20", .machine = Cpc, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 20, .expected = "<BR>", .endColumn = 0},
    {.name = "zxml 9 from off", .machine = Cpc, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 9, .expected = "<INVERSE>", .endColumn = 0},
    {.name = "zxml percent", .machine = Cpc, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 37, .expected = "%25;", .endColumn = 0},
    {.name = "zxml ampersand", .machine = Cpc, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 38, .expected = "&amp;", .endColumn = 0},
    {.name = "zxml less-than", .machine = Cpc, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 60, .expected = "&lt;", .endColumn = 0},
    {.name = "zxml greater-than", .machine = Cpc, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 62, .expected = "&gt;", .endColumn = 0},
    {.name = "zxml 96", .machine = Cpc, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 96, .expected = "&pound;", .endColumn = 0},
    {.name = "zxml 127", .machine = Cpc, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 127, .expected = "&copy;", .endColumn = 0},
    {.name = "zxml 126", .machine = Cpc, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 126, .expected = "~", .endColumn = 0},
    {.name = "zxml 0", .machine = Cpc, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 0, .expected = "%0;", .endColumn = 0},
    {.name = "zxml 6", .machine = Cpc, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 6, .expected = "%6;", .endColumn = 0},
    {.name = "zxml 8", .machine = Cpc, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 8, .expected = "%8;", .endColumn = 0},
    {.name = "zxml 10", .machine = Cpc, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 10, .expected = "%a;", .endColumn = 0},
    {.name = "zxml 12", .machine = Cpc, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 12, .expected = "%c;", .endColumn = 0},
    {.name = "zxml 14", .machine = Cpc, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 14, .expected = "%e;", .endColumn = 0},
    {.name = "zxml 16, no parameter", .machine = Cpc, .later = true,
     .mode = 'Z', .startColumn = 0, .code = 16, .params = "\x06",
     .expected = "%10;", .endColumn = 0},
    {.name = "zxml 19", .machine = Cpc, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 19, .expected = "%13;", .endColumn = 0},
    {.name = "zxml 21", .machine = Cpc, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 21, .expected = "%15;", .endColumn = 0},
    {.name = "zxml 31", .machine = Cpc, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 31, .expected = "%1f;", .endColumn = 0},
    {.name = "zxml 128", .machine = Cpc, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 128, .expected = "%80;", .endColumn = 0},
    {.name = "zxml 165, no tokens", .machine = Cpc, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 165, .expected = "%a5;", .endColumn = 0},
    {.name = "zxml 255", .machine = Cpc, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 255, .expected = "%ff;", .endColumn = 0},
};

// In these rows a code from 128 up acts as the code less 128: 160 is a space, 141 a newline, 165 a
// percent sign, 188 a less-than. The exception is 193 to 218, which give capitals where 65 to 90
// give small letters. Controls other than the newline show in ZXML as PAPER with the reduced
// number, so 159 is <PAPER=31>. Plain text drops them, except that 8 and 136 write a backspace and
// step the column back, from 0 to -1 if need be.
const CodeCase kC64[] = {
    {.name = "plain 65 is lower case", .machine = C64, .later = true,
     .mode = 'T', .startColumn = 0, .code = 65, .expected = "a",
     .endColumn = 1},
    {.name = "plain 90 is lower case", .machine = C64, .later = true,
     .mode = 'T', .startColumn = 0, .code = 90, .expected = "z",
     .endColumn = 1},
    {.name = "plain 193 is a capital", .machine = C64, .later = true,
     .mode = 'T', .startColumn = 0, .code = 193, .expected = "A",
     .endColumn = 1},
    {.name = "plain 218 is a capital", .machine = C64, .later = true,
     .mode = 'T', .startColumn = 0, .code = 218, .expected = "Z",
     .endColumn = 1},
    {.name = "plain 97", .machine = C64, .later = true, .mode = 'T',
     .startColumn = 0, .code = 97, .expected = "a", .endColumn = 1},
    {.name = "plain 225", .machine = C64, .later = true, .mode = 'T',
     .startColumn = 0, .code = 225, .expected = "a", .endColumn = 1},
    {.name = "plain space", .machine = C64, .later = true, .mode = 'T',
     .startColumn = 0, .code = 32, .expected = " ", .endColumn = 1},
    {.name = "plain 160", .machine = C64, .later = true, .mode = 'T',
     .startColumn = 0, .code = 160, .expected = " ", .endColumn = 1},
    {.name = "plain 126", .machine = C64, .later = true, .mode = 'T',
     .startColumn = 0, .code = 126, .expected = "~", .endColumn = 1},
    {.name = "plain 127", .machine = C64, .later = true, .mode = 'T',
     .startColumn = 0, .code = 127, .expected = "?", .endColumn = 1},
    {.name = "plain 255", .machine = C64, .later = true, .mode = 'T',
     .startColumn = 0, .code = 255, .expected = "?", .endColumn = 1},
    {.name = "plain 13", .machine = C64, .later = true, .mode = 'T',
     .startColumn = 7, .code = 13, .expected = kBreak, .endColumn = 0},
    {.name = "plain 141", .machine = C64, .later = true, .mode = 'T',
     .startColumn = 7, .code = 141, .expected = kBreak, .endColumn = 0},
    {.name = "plain 8", .machine = C64, .later = true, .mode = 'T',
     .startColumn = 0, .code = 8, .expected = "\b", .endColumn = -1},
    {.name = "plain 136", .machine = C64, .later = true, .mode = 'T',
     .startColumn = 4, .code = 136, .expected = "\b", .endColumn = 3},
    {.name = "plain 159", .machine = C64, .later = true, .mode = 'T',
     .startColumn = 4, .code = 159, .expected = "", .endColumn = 4},
    {.name = "plain 0", .machine = C64, .later = true, .mode = 'T',
     .startColumn = 4, .code = 0, .expected = "", .endColumn = 4},
    {.name = "plain 6, no comma", .machine = C64, .later = true, .mode = 'T',
     .startColumn = 4, .code = 6, .expected = "", .endColumn = 4},
    {.name = "plain 9", .machine = C64, .later = true, .mode = 'T',
     .startColumn = 4, .code = 9, .expected = "", .endColumn = 4},
    {.name = "plain 16, no parameter", .machine = C64, .later = true,
     .mode = 'T', .startColumn = 4, .code = 16, .params = "\x06",
     .expected = "", .endColumn = 4},
    {.name = "plain 20, no newline", .machine = C64, .later = true, .mode = 'T',
     .startColumn = 4, .code = 20, .expected = "", .endColumn = 4},
    {.name = "plain 23, no TAB", .machine = C64, .later = true, .mode = 'T',
     .startColumn = 4, .code = 23, .params = "\x06", .expected = "",
     .endColumn = 4},
    {.name = "plain 31", .machine = C64, .later = true, .mode = 'T',
     .startColumn = 4, .code = 31, .expected = "", .endColumn = 4},
    {.name = "zxml 65", .machine = C64, .later = true, .mode = 'Z',
     .startColumn = 39, .code = 65, .expected = "a", .endColumn = 39},
    {.name = "zxml 193", .machine = C64, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 193, .expected = "A", .endColumn = 0},
    {.name = "zxml percent", .machine = C64, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 37, .expected = "%25;", .endColumn = 0},
    {.name = "zxml 165 is a percent", .machine = C64, .later = true,
     .mode = 'Z', .startColumn = 0, .code = 165, .expected = "%25;",
     .endColumn = 0},
    {.name = "zxml ampersand", .machine = C64, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 38, .expected = "&amp;", .endColumn = 0},
    {.name = "zxml less-than", .machine = C64, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 60, .expected = "&lt;", .endColumn = 0},
    {.name = "zxml 188 is a less-than", .machine = C64, .later = true,
     .mode = 'Z', .startColumn = 0, .code = 188, .expected = "&lt;",
     .endColumn = 0},
    {.name = "zxml greater-than", .machine = C64, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 62, .expected = "&gt;", .endColumn = 0},
    {.name = "zxml 96", .machine = C64, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 96, .expected = "&pound;", .endColumn = 0},
    {.name = "zxml 224 is a pound", .machine = C64, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 224, .expected = "&pound;", .endColumn = 0},
    {.name = "zxml 127", .machine = C64, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 127, .expected = "&copy;", .endColumn = 0},
    {.name = "zxml 255", .machine = C64, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 255, .expected = "&copy;", .endColumn = 0},
    {.name = "zxml 13", .machine = C64, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 13, .expected = "<BR>", .endColumn = 0},
    {.name = "zxml 141", .machine = C64, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 141, .expected = "<BR>", .endColumn = 0},
    {.name = "zxml 8", .machine = C64, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 8, .expected = "<PAPER=8>", .endColumn = 0},
    {.name = "zxml 159", .machine = C64, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 159, .expected = "<PAPER=31>", .endColumn = 0},
    {.name = "zxml 0", .machine = C64, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 0, .expected = "<PAPER=0>", .endColumn = 0},
    {.name = "zxml 9", .machine = C64, .later = true, .mode = 'Z',
     .startColumn = 0, .code = 9, .expected = "<PAPER=9>", .endColumn = 0},
    {.name = "zxml 16, no parameter", .machine = C64, .later = true,
     .mode = 'Z', .startColumn = 0, .code = 16, .params = "\x06",
     .expected = "<PAPER=16>", .endColumn = 0},
};

// Builds a new fixture and a new run for each row, so that no column, pending output or CPC
// inverse state leaks into the next one and rows can be added or reordered freely. The checks are
// EXPECT, not ASSERT: one bad row does not hide those after it.
void runCodeCases(const CodeCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const CodeCase& c = cases[i];
    SCOPED_TRACE(c.name);
    Fixture f(c.machine, c.later);
    // The parameters become the text of message 0, which gives them an address in the game's
    // memory. The code under test is not stored there; it goes to printCode as an argument. They
    // must be set before the run is made from the fixture.
    f.messages = {c.params};
    InProcess run(f, c.mode == 'Z' ? Zxml : Plain);
    const uint16_t start = f.layout().messageTexts[0];
    uint16_t cursor = start;
    // Must come after the run is made and before the code is printed, since commas, TABs and
    // breaks depend on the column they start from.
    run.sink.setColumn(c.startColumn);
    printCode(run.printer, c.code, cursor);
    EXPECT_EQ(run.take(), c.expected);
    // The subtraction is done in int, so the cast brings it back to 16 bits. A cursor that wrapped
    // past 0xFFFF still gives the right distance, and one that moved back by a byte gives 65535,
    // which matches no row.
    EXPECT_EQ(static_cast<uint16_t>(cursor - start), c.consumed);
    EXPECT_EQ(run.sink.column(), c.endColumn);
  }
}

// One test for each table, so a failure names the machine at once, and for the Spectrum the mode
// too. std::size needs the array itself; inside runCodeCases the table is just a pointer and its
// length is lost.
TEST(RenderCode, SpectrumPlain) {
  runCodeCases(kSpectrumPlain, std::size(kSpectrumPlain));
}
TEST(RenderCode, SpectrumZxml) {
  runCodeCases(kSpectrumZxml, std::size(kSpectrumZxml));
}
TEST(RenderCode, Cpc) { runCodeCases(kCpc, std::size(kCpc)); }
TEST(RenderCode, C64) { runCodeCases(kC64, std::size(kC64)); }

// ------------------------------------------------ texts rendered in a row

// Prints message `n` of the game as the listing does, and returns what
// was written.
std::string message(InProcess& run, uint8_t n) {
  // take() hands over what was written since the last take, so successive calls on one run return
  // one text each. Other state stays in the run: the CPC inverse flag passes from one message to
  // the next, which makes the order of calls matter. The column does not pass on, as the Spectrum
  // texts below show.
  printText(run.listing, run.game.header.messageTextTable, n);
  return run.take();
}

TEST(CpcInverse, CarriesFromOneTextToTheNext) {
  Fixture f(Cpc);
  // Code 9 flips the flag, so the tag depends on how many came before it. Message 0 turns inverse
  // on and leaves it on; message 1 turns it off and on again; message 2 turns it off. The four
  // flips end where they began. The literals are split because a hex escape swallows the hex
  // digits after it: \x09a would be one escape, not two characters.
  f.messages = {"\x09" "a", "b\x09\x09" "c", "\x09" "d"};
  InProcess run(f, Zxml);
  EXPECT_FALSE(run.listing.zxml.cpcInverse);
  EXPECT_EQ(message(run, 0), "<INVERSE>a");
  EXPECT_TRUE(run.listing.zxml.cpcInverse);
  EXPECT_EQ(message(run, 1), "b</INVERSE><INVERSE>c");
  EXPECT_EQ(message(run, 2), "</INVERSE>d");
  EXPECT_FALSE(run.listing.zxml.cpcInverse);
}

TEST(CpcInverse, PlainTextNeitherShowsNorFlipsIt) {
  Fixture f(Cpc);
  // Three flips, an odd number: if plain text did switch the flag, it would be left on and the
  // last check would fail. An even number would hide that.
  f.messages = {"\x09" "a\x09\x09"};
  InProcess run(f);
  EXPECT_EQ(message(run, 0), "a");
  EXPECT_FALSE(run.listing.zxml.cpcInverse);
}

// Controls inside a text: their parameters are taken from the text and the
// byte after them is the next code.
TEST(SpectrumText, ParametersAreConsumedFromTheText) {
  Fixture f(S);
  // The literals are split wherever a letter that is also a hex digit follows an escape; "\x06A"
  // would be the single byte 0x6A. A suffix s on one piece applies to the whole joined literal, so
  // the zero bytes of the last two texts are kept.
  f.messages = {
      "\x10\x06" "A",                        // INK 6, parameter 6 not a comma
      "\x16\x06" "B",                        // AT: the 6 is a comma
      "a\x17\x1f\x00" "b"s,                  // TAB 31: its 224 is no end
      "\x12\x0d" "F\x12\x00" "G\x13\x01"s,   // a parameter at the end
  };
  // Both runs come from the same unchanged fixture but have their own output and column, so the
  // plain calls cannot affect the ZXML ones.
  InProcess plain(f);
  EXPECT_EQ(message(plain, 0), "A");
  // The 6 fills columns 0 to 15 with 16 spaces. Message 0 left off at column 1, from where a comma
  // would give 15, so this also shows that a text starts at column 0 again.
  EXPECT_EQ(message(plain, 1), spaces(16) + "B");
  // The a stands in column 0, so TAB 31 has to cover columns 1 to 30, which is 30 spaces. The b
  // then takes column 31, the last of the line, and the break follows at once, although no letter
  // comes after it.
  EXPECT_EQ(message(plain, 2), "a" + spaces(30) + "b" + kBreak);
  EXPECT_EQ(message(plain, 3), "FG");
  InProcess zxml(f, Zxml);
  EXPECT_EQ(message(zxml, 0), "<INK=6>A");
  // AT is code 22, hexadecimal 16, and is escaped without a parameter. The next byte is then read
  // as a code of its own, the comma.
  EXPECT_EQ(message(zxml, 1), "%16;<,>B");
  EXPECT_EQ(message(zxml, 2), "a<TAB31>b");
  // The 13 behind the first FLASH is a non-zero parameter and opens the tag; it is not taken for a
  // newline. The 1 behind BRIGHT is the last byte of the text and is still consumed. Nothing
  // closes the BRIGHT tag when the text ends.
  EXPECT_EQ(message(zxml, 3), "<BLINK>F</BLINK>G<BRIGHT>");
}

// ----------------------------------------------------------------- tokens

TEST(ExpandToken, CodeMinus164PicksTheEntryAndEntry0NeverPrints) {
  Fixture f(S, true);
  // 165, 166 and 167 less 164 are entries 1, 2 and 3 of the fixture's own tokens. Entry 0 would
  // need code 164, which is below the tokens and prints as a question mark in plain text.
  f.messages = {"\xa5\xa6\xa7" "."};
  InProcess run(f);
  EXPECT_EQ(message(run, 0), "the you and .");
}

TEST(ExpandToken, Code255IsEntry91) {
  Fixture f(S, true);
  f.tokens.clear();
  // Fills entries 0 to 91 with their own numbers, so an index that is off by one shows up in the
  // output as the wrong number. Code 255 needs entry 91, hence the inclusive bound.
  for (int k = 0; k <= 91; ++k)
    f.tokens.push_back("<" + std::to_string(k) + ">");
  // Asks for entries 91, 90, 1 and 91 again. Going down and back up covers lookups behind the last
  // one as well as ahead of it, which matters because the printer keeps its index between calls.
  f.messages = {"\xff\xfe\xa5\xff"};
  InProcess plain(f);
  EXPECT_EQ(message(plain, 0), "<91><90><1><91>");
  InProcess zxml(f, Zxml);
  // The angle brackets are letters of the tokens, not markup, so ZXML escapes them as it would in
  // the text itself.
  EXPECT_EQ(message(zxml, 0), "&lt;91&gt;&lt;90&gt;&lt;1&gt;&lt;91&gt;");
}

// Token letters go through the Spectrum rules of the mode: counted and
// wrapped in plain text, escaped in ZXML, and a control among them takes
// its parameters from the text being printed.
TEST(ExpandToken, LettersRenderByTheSpectrumRules) {
  Fixture f(S, true);
  // Code 164 + n prints entry n, so \xa6 below is the "&" and \xaa the last entry. Entries 3 and 4
  // are a lone INK and a lone TAB control: the token ends before their parameters, which have to
  // come from the message.
  f.tokens = {"##", "the ", "&", "\x10", "\x17", "abcdefghij", "\x7f\r"};
  f.messages = {
      "\xa6" "x",                                // &
      "\xa7\x03" "Red",                          // INK 3 from the text
      "ab\xa8\x05\x00" "c"s,                     // TAB 5 from the text
      "\xa9\xa9\xa9\xa9",                        // 40 letters
      "\xaa" "z",                                // 127, newline
  };
  InProcess plain(f);
  EXPECT_EQ(message(plain, 0), "&x");
  EXPECT_EQ(message(plain, 1), "Red");
  // The two letters leave the column at 2, so TAB 5 writes three spaces. Both parameter bytes, 5
  // and 0, come from the message, and the c after them is printed as a letter.
  EXPECT_EQ(message(plain, 2), "ab   c");
  // Three tokens make 30 letters and the first two of the fourth fill column 31, so the break
  // falls inside a token. The other eight letters go on the next line. The column is counted for
  // each letter and not for the token as a whole.
  EXPECT_EQ(message(plain, 3), "abcdefghijabcdefghijabcdefghijab" + kBreak +
                                   "cdefghij");
  EXPECT_EQ(message(plain, 4), "?" + kBreak + "z");
  InProcess zxml(f, Zxml);
  EXPECT_EQ(message(zxml, 0), "&amp;x");
  EXPECT_EQ(message(zxml, 1), "<INK=3>Red");
  EXPECT_EQ(message(zxml, 2), "ab<TAB5>c");
  // The same 40 letters without a break, since ZXML does not count columns. The four literals join
  // into one string.
  EXPECT_EQ(message(zxml, 3),
            "abcdefghij" "abcdefghij" "abcdefghij" "abcdefghij");
  EXPECT_EQ(message(zxml, 4), "&copy;<BR>z");
}

// The same bytes on an early database: 165 and up vanish and the byte
// after them is read as the next code.
TEST(ExpandToken, EarlyDatabaseHasNoTokens) {
  Fixture f(S);
  // Neither 165 nor 255 takes a parameter. The B after the first is printed, and the 16 after the
  // second is still INK with its own 6. Were the 16 swallowed instead, the 6 would be read as a
  // comma and show as spaces in plain text.
  f.messages = {"A\xa5" "B\xff\x10\x06" "C"};
  InProcess plain(f);
  EXPECT_EQ(message(plain, 0), "ABC");
  InProcess zxml(f, Zxml);
  EXPECT_EQ(message(zxml, 0), "AB<INK=6>C");
}

// The printer keeps the index of token entries between calls; a printer
// for a second database at the same addresses must not see the first one's
// tokens.
TEST(ExpandToken, FreshTokensAfterALoad) {
  Fixture f(S, true);
  // The three runs stay alive together until the end of the test, so an index shared between
  // printers, or kept by address alone, could show here.
  InProcess first(f);
  EXPECT_EQ(message(first, 0), "The lamp glows.");
  f.messages = {"\xa6"};
  // Remakes the game after the message was changed, before the next run is created from the
  // fixture.
  f.build();
  InProcess second(f);
  EXPECT_EQ(message(second, 0), "you ");
  // Code 166 still asks for entry 2, which was "you " and is now "x". Entry 1 grows from the four
  // letters of "the " to 13, so that entry 2 should not be found at its former place by an index
  // left over from the second run.
  f.tokens = {"#", "longer first ", "x"};
  f.build();
  InProcess third(f);
  EXPECT_EQ(message(third, 0), "x");
}

TEST(ExpandToken, TableRunningOffTheWindowStops) {
  Fixture f(S, true);
  f.messages = {"\xa5"};
  InProcess run(f);
  // No last-letter bit from the token table to the top of memory: the walk
  // wraps to address 0.
  MemoryImage& memory = run.game.memory;
  // The counter is 32 bits wide because a 16-bit one could not exceed 0xFFFF and the loop would
  // not end. Addresses are turned into positions in bytes by taking off baseAddress. The writes go
  // through a reference to the run's own memory, so the printer meets them.
  for (uint32_t a = run.game.header.tokenTable; a <= 0xFFFF; ++a)
    memory.bytes[a - memory.baseAddress] = 'a';
  // printCode needs a cursor, but this one plays no part: the walk through the tokens fails before
  // a parameter could be wanted.
  uint16_t cursor = 0x7000;
  // To find entry 1 the printer first has to pass the end of entry 0, and no end is left.
  // invalidAddressOf catches the bad read and returns its address; an empty result means that
  // printCode came back normally.
  const std::optional<uint16_t> fault =
      invalidAddressOf([&] { printCode(run.printer, 165, cursor); });
  // ASSERT and not EXPECT, because the next check dereferences the optional, which must not be
  // done when it is empty.
  ASSERT_TRUE(fault) << "printCode returned";
  // Compares the complete message, with its leading newline and the address as four hex digits.
  // The 0000 confirms that the walk went one step past 0xFFFF and stopped at the first address
  // after the wrap.
  EXPECT_EQ(
      invalidAddressReport(run.game.machine,
                           OutsideRead{.address = *fault, .layout = run.game.layout}),
      "\nInvalid address 0000 requested. Try omitting the -L option.\n");
  // The failure comes while the entry is being looked for, before its first letter is written, so
  // no part of a token reaches the output.
  EXPECT_EQ(run.take(), "");
}

}  // namespace
