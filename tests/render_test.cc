// The screen column behind emitChar, and how each database code renders on
// each machine in plain text and in ZXML.  Run in-process: a fixture is
// loaded into the program's globals and `out` is captured.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "driver/options.h"
#include "image/database_header.h"
#include "image/memory_image.h"
#include "image/stop.h"
#include "support/expected_text.h"
#include "support/fixture.h"
#include "support/in_process.h"
#include "text/output_stream.h"
#include "text/render.h"
#include "text/text_tables.h"

namespace {

using namespace std::string_literals;

const Machine S = Machine::Spectrum;
const Machine Cpc = Machine::Cpc;
const Machine C64 = Machine::C64;

// The plain continuation after a break: newline and the six-space prefix.
const std::string kBreak = "\n      ";

// ---------------------------------------------------------------- emitChar

struct EmitCase {
  // Shown by SCOPED_TRACE, so a failed expectation inside the loop tells which row it came from.
  const char* name;
  Machine machine;
  // Zero gives the six-space prefix of kBreak after a line break; a non-zero value gives that many
  // spaces and a semicolon, so 44 expects a newline, 44 spaces and ";".
  uint8_t indent;
  // Drops the six-space prefix but not the annotation one: the row with indent 3 expects "\n   ;"
  // even while running.
  bool running;
  int8_t startColumn;
  std::string chars;
  std::string expected;
  // Counts from the line's start without the prefix: 40 characters on the Spectrum break after 32
  // and end at column 8, not at 14.
  int endColumn;
};

// These strings and kBreak must stay above the tables. Objects at namespace scope are initialised
// in the order they are defined, and the rows below copy from them while they are being built.
const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyz";
// Exactly one line on the CPC and the C64, and eight characters more than a line on the Spectrum,
// so one string tries both widths.
const std::string k40 = kAlphabet + "0123456789ABCD";  // 40 characters

// The break is written together with the character that fills the last column, and not when the
// next one arrives. That is why 32 characters followed by a newline expect two breaks in a row,
// the first from the full line and the second from the newline itself. A backspace moves the
// column without breaking, and from column 0 it goes to -1, so that 33 characters then fit before
// the break.
const EmitCase kEmitCases[] = {
    {"spectrum breaks after column 31", S, 0, false, 0, k40,
     k40.substr(0, 32) + kBreak + k40.substr(32), 8},
    {"cpc breaks after column 39", Cpc, 0, false, 0, k40 + "xy",
     k40 + kBreak + "xy", 2},
    {"c64 breaks after column 39", C64, 0, false, 0, k40, k40 + kBreak, 0},
    {"c64 39 characters stay on the line", C64, 0, false, 0,
     k40.substr(0, 39), k40.substr(0, 39), 39},
    // The break follows the last column at once, before more text comes.
    {"break right after the last column", S, 0, false, 31, "x",
     "x" + kBreak, 0},
    {"prefix is not counted", S, 0, false, 0, k40 + k40.substr(0, 24),
     k40.substr(0, 32) + kBreak + k40.substr(32) + k40.substr(0, 24) + kBreak,
     0},
    {"annotation prefix", S, 44, false, 31, "xy", "x\n" + spaces(44) + ";y",
     1},
    {"annotation prefix even while running", Cpc, 3, true, 39, "xy",
     "x\n   ;y", 1},
    {"no prefix while running", S, 0, true, 0, k40,
     k40.substr(0, 32) + "\n" + k40.substr(32), 8},
    {"caller's newline gets the prefix", S, 0, false, 5, "ab\ncd",
     "ab" + kBreak + "cd", 2},
    {"caller's newline while running", C64, 0, true, 5, "ab\ncd",
     "ab\ncd", 2},
    {"full line then newline leaves an empty prefixed line", S, 0, false, 0,
     k40.substr(0, 32) + "\n", k40.substr(0, 32) + kBreak + kBreak, 0},
    {"full line then newline while running", S, 0, true, 0,
     k40.substr(0, 32) + "\n", k40.substr(0, 32) + "\n\n", 0},
    {"backspace writes itself and steps back", S, 0, false, 5, "\b", "\b",
     4},
    {"backspace at column 0 goes to -1", S, 0, false, 0, "\b", "\b", -1},
    {"backspace at column 0 gives the line one more character", S, 0, false,
     0, "\b" + k40.substr(0, 33) + "z",
     "\b" + k40.substr(0, 33) + kBreak + "z", 1},
    {"backspace in the last column does not break", S, 0, false, 31, "\bx",
     "\bx", 31},
};

// The rows share one test and use EXPECT, not ASSERT, so a row that fails does not keep the later
// ones from running.
TEST(EmitChar, ColumnWrapAndPrefixes) {
  for (const EmitCase& c : kEmitCases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.machine);
    loadFixture(f, 'T');
    // These three are globals that outlive the row, so each row sets them all, and does so after
    // the load, so that nothing the load leaves in them can change the result.
    indent = c.indent;
    options.running = c.running;
    column = c.startColumn;
    // Opened after the load, so that only what emitChar writes is compared.
    OutputCapture capture;
    // A plain char may be signed; the cast passes the byte's value on, whatever the compiler's
    // choice.
    for (char ch : c.chars)
      emitChar(static_cast<uint8_t>(ch));
    EXPECT_EQ(capture.text(), c.expected);
    // Checked apart from the text because the two need not agree: a backspace at column 0 adds a
    // character to the output but ends at -1.
    EXPECT_EQ(column, c.endColumn);
  }
}

// -------------------------------------------------------------- renderCode

// One call of renderCode with the cursor on `params`, the codes stored
// right behind the code; `consumed` is how far the cursor moves.
struct CodeCase {
  const char* name;
  Machine machine;
  // Decides on the Spectrum whether codes from 165 up are tokens: 165 gives "the " when true and
  // nothing when false. The CPC and C64 rows have it true, and still expect no tokens.
  bool later;
  // 'T' is plain text and 'Z' is ZXML; the other letters, tried in kOtherModes, must render
  // nothing.
  char mode;
  // Signed, because a backspace at column 0 leaves -1 behind, and the comma and TAB rows start
  // from there too.
  int8_t startColumn;
  uint8_t code;
  // Values holding a zero byte need the s suffix: without it the string is built from a char
  // pointer and ends at the first zero, so TAB's second parameter would be lost.
  std::string params;
  std::string expected;
  // Zero means that the byte behind the code is left to be read as the next code. Many rows for
  // codes without a parameter put a byte there on purpose, so that taking it by mistake shows up
  // as 1.
  int consumed;
  // In the ZXML rows this equals startColumn, since tags and letters there bypass the column
  // count.
  int endColumn;
};

// The comma fills up to the next multiple of 16: from 5 it writes 11 spaces, and from 16 it writes
// 16, which reach the last column and so bring the break. TAB goes to its first parameter AND 31.
// From 4 to 10 it writes six spaces, at the target it writes nothing, and from 12 the target lies
// behind, so it breaks first and then writes ten. Counting from -1 takes one space more than from
// 0, hence three spaces to reach column 2.
const CodeCase kSpectrumPlain[] = {
    {"letter", S, false, 'T', 0, 'A', "", "A", 0, 1},
    {"space", S, false, 'T', 0, 32, "", " ", 0, 1},
    {"126", S, false, 'T', 0, 126, "", "~", 0, 1},
    {"96 is itself, not a pound sign", S, false, 'T', 0, 96, "", "`", 0, 1},
    {"127", S, false, 'T', 0, 127, "", "?", 0, 1},
    {"150", S, false, 'T', 0, 150, "", "?", 0, 1},
    {"164", S, false, 'T', 0, 164, "", "?", 0, 1},
    {"comma from 0", S, false, 'T', 0, 6, "", spaces(16), 0, 16},
    {"comma from 5", S, false, 'T', 5, 6, "", spaces(11), 0, 16},
    {"comma from 15", S, false, 'T', 15, 6, "", " ", 0, 16},
    {"comma from 16 fills the line", S, false, 'T', 16, 6, "",
     spaces(16) + kBreak, 0, 0},
    {"comma from 31", S, false, 'T', 31, 6, "", " " + kBreak, 0, 0},
    {"comma from -1", S, false, 'T', -1, 6, "", " ", 0, 0},
    {"backspace", S, false, 'T', 5, 8, "", "\b", 0, 4},
    {"newline", S, false, 'T', 7, 13, "", kBreak, 0, 0},
    {"INK", S, false, 'T', 3, 16, "\x06", "", 1, 3},
    {"PAPER", S, false, 'T', 3, 17, "\x01", "", 1, 3},
    {"FLASH", S, false, 'T', 3, 18, "\x01", "", 1, 3},
    {"BRIGHT", S, false, 'T', 3, 19, "\x01", "", 1, 3},
    {"INVERSE", S, false, 'T', 3, 20, "\x01", "", 1, 3},
    {"OVER", S, false, 'T', 3, 21, "\x1f", "", 1, 3},
    {"AT takes no parameters", S, false, 'T', 3, 22, "\x06", "", 0, 3},
    {"TAB 10 from 4", S, false, 'T', 4, 23, "\x0a\x00"s, spaces(6), 2, 10},
    {"TAB 10 from 10", S, false, 'T', 10, 23, "\x0a\x00"s, "", 2, 10},
    {"TAB 10 from 12", S, false, 'T', 12, 23, "\x0a\x00"s,
     kBreak + spaces(10), 2, 10},
    {"TAB 0 from 5", S, false, 'T', 5, 23, "\x00\x00"s, kBreak, 2, 0},
    {"TAB 0 from 0", S, false, 'T', 0, 23, "\x00\x00"s, "", 2, 0},
    {"TAB 31 from 0", S, false, 'T', 0, 23, "\x1f\x00"s, spaces(31), 2, 31},
    // 42 AND 31 is 10; the second byte, a newline if read, is skipped.
    {"TAB takes n AND 31", S, false, 'T', 4, 23, "\x2a\x0d", spaces(6), 2,
     10},
    {"TAB from -1", S, false, 'T', -1, 23, "\x02\x00"s, spaces(3), 2, 2},
    {"0", S, false, 'T', 3, 0, "\x06", "", 0, 3},
    {"1", S, false, 'T', 3, 1, "\x06", "", 0, 3},
    {"5", S, false, 'T', 3, 5, "\x06", "", 0, 3},
    {"7", S, false, 'T', 3, 7, "\x06", "", 0, 3},
    {"9", S, false, 'T', 3, 9, "\x06", "", 0, 3},
    {"10", S, false, 'T', 3, 10, "\x06", "", 0, 3},
    {"11", S, false, 'T', 3, 11, "\x06", "", 0, 3},
    {"12", S, false, 'T', 3, 12, "\x06", "", 0, 3},
    {"14", S, false, 'T', 3, 14, "\x06", "", 0, 3},
    {"15", S, false, 'T', 3, 15, "\x06", "", 0, 3},
    {"24", S, false, 'T', 3, 24, "\x06", "", 0, 3},
    {"27", S, false, 'T', 3, 27, "\x06", "", 0, 3},
    {"30", S, false, 'T', 3, 30, "\x06", "", 0, 3},
    {"31", S, false, 'T', 3, 31, "\x06", "", 0, 3},
    {"later token 165", S, true, 'T', 0, 165, "", "the ", 0, 4},
    {"later token 167", S, true, 'T', 0, 167, "", "and ", 0, 4},
    {"early 165 writes nothing", S, false, 'T', 3, 165, "\x10", "", 0, 3},
    {"early 255 writes nothing", S, false, 'T', 3, 255, "\x10", "", 0, 3},
};

// INK and PAPER show the whole parameter in decimal, so 0xC8 gives 200, while TAB still masks it,
// so 42 gives 10. The four on-off controls open their tag on a non-zero parameter, be it 1, 8, 31
// or 255, and close it on 0. Codes without a tag become a percent sign, the code in lower-case
// hexadecimal and a semicolon: 22 is "%16;". A percent sign in the text is escaped the same way,
// as "%25;", so it cannot be taken for the start of an escape.
const CodeCase kSpectrumZxml[] = {
    // Straight to out: the last column neither breaks nor moves.
    {"letter", S, false, 'Z', 31, 'A', "", "A", 0, 31},
    {"comma", S, false, 'Z', 31, 6, "", "<,>", 0, 31},
    {"newline", S, false, 'Z', 5, 13, "", "<BR>", 0, 5},
    {"INK 6", S, false, 'Z', 0, 16, "\x06", "<INK=6>", 1, 0},
    {"INK 200", S, false, 'Z', 0, 16, "\xc8", "<INK=200>", 1, 0},
    {"PAPER 0", S, false, 'Z', 0, 17, "\x00"s, "<PAPER=0>", 1, 0},
    {"PAPER 7", S, false, 'Z', 0, 17, "\x07", "<PAPER=7>", 1, 0},
    {"FLASH 0 closes", S, false, 'Z', 0, 18, "\x00"s, "</BLINK>", 1, 0},
    {"FLASH 8 opens", S, false, 'Z', 0, 18, "\x08", "<BLINK>", 1, 0},
    {"BRIGHT 0 closes", S, false, 'Z', 0, 19, "\x00"s, "</BRIGHT>", 1, 0},
    {"BRIGHT 1 opens", S, false, 'Z', 0, 19, "\x01", "<BRIGHT>", 1, 0},
    {"INVERSE 0 closes", S, false, 'Z', 0, 20, "\x00"s, "</INVERSE>", 1, 0},
    {"INVERSE 255 opens", S, false, 'Z', 0, 20, "\xff", "<INVERSE>", 1, 0},
    {"OVER 0 closes", S, false, 'Z', 0, 21, "\x00"s, "</OVER>", 1, 0},
    {"OVER 31 opens", S, false, 'Z', 0, 21, "\x1f", "<OVER>", 1, 0},
    {"TAB n AND 31", S, false, 'Z', 0, 23, "\x2a\x0d", "<TAB10>", 2, 0},
    {"TAB 31", S, false, 'Z', 0, 23, "\x1f\x00"s, "<TAB31>", 2, 0},
    {"AT is an escape and takes nothing", S, false, 'Z', 0, 22, "\x06",
     "%16;", 0, 0},
    {"percent", S, false, 'Z', 0, 37, "", "%25;", 0, 0},
    {"ampersand", S, false, 'Z', 0, 38, "", "&amp;", 0, 0},
    {"less-than", S, false, 'Z', 0, 60, "", "&lt;", 0, 0},
    {"greater-than", S, false, 'Z', 0, 62, "", "&gt;", 0, 0},
    {"pound", S, false, 'Z', 0, 96, "", "&pound;", 0, 0},
    {"copyright", S, false, 'Z', 0, 127, "", "&copy;", 0, 0},
    {"quotation mark", S, false, 'Z', 0, 34, "", "\"", 0, 0},
    {"apostrophe", S, false, 'Z', 0, 39, "", "'", 0, 0},
    {"space", S, false, 'Z', 0, 32, "", " ", 0, 0},
    {"126", S, false, 'Z', 0, 126, "", "~", 0, 0},
    {"0", S, false, 'Z', 0, 0, "", "%0;", 0, 0},
    {"5", S, false, 'Z', 0, 5, "", "%5;", 0, 0},
    {"7", S, false, 'Z', 0, 7, "", "%7;", 0, 0},
    {"backspace", S, false, 'Z', 0, 8, "", "%8;", 0, 0},
    {"12", S, false, 'Z', 0, 12, "", "%c;", 0, 0},
    {"14", S, false, 'Z', 0, 14, "", "%e;", 0, 0},
    {"15", S, false, 'Z', 0, 15, "", "%f;", 0, 0},
    {"24", S, false, 'Z', 0, 24, "\x06", "%18;", 0, 0},
    {"31", S, false, 'Z', 0, 31, "", "%1f;", 0, 0},
    {"128", S, false, 'Z', 0, 128, "", "%80;", 0, 0},
    {"164", S, false, 'Z', 0, 164, "", "%a4;", 0, 0},
    {"later token", S, true, 'Z', 0, 166, "", "you ", 0, 0},
    {"early 165 writes nothing", S, false, 'Z', 0, 165, "\x10", "", 0, 0},
    {"early 255 writes nothing", S, false, 'Z', 0, 255, "\x10", "", 0, 0},
};

// Codes 13 and 20 both break the line, and 9 and 31 vanish in plain text, but the Spectrum's
// controls mean nothing here: 6, 8, 16 and 23 print a question mark and take no parameter. In ZXML
// 9 shows a tag that depends on the state of cpcInverse, so its row covers only the step from off;
// the way back is tested in CpcInverse below.
const CodeCase kCpc[] = {
    {"plain letter", Cpc, true, 'T', 0, 'A', "", "A", 0, 1},
    {"plain space", Cpc, true, 'T', 0, 32, "", " ", 0, 1},
    {"plain 126", Cpc, true, 'T', 0, 126, "", "~", 0, 1},
    {"plain 127", Cpc, true, 'T', 0, 127, "", "?", 0, 1},
    {"plain 165, no tokens", Cpc, true, 'T', 0, 165, "", "?", 0, 1},
    {"plain 255", Cpc, true, 'T', 0, 255, "", "?", 0, 1},
    {"plain 13", Cpc, true, 'T', 7, 13, "", kBreak, 0, 0},
    {"plain 20", Cpc, true, 'T', 7, 20, "", kBreak, 0, 0},
    {"plain 9", Cpc, true, 'T', 7, 9, "", "", 0, 7},
    {"plain 31", Cpc, true, 'T', 7, 31, "", "", 0, 7},
    {"plain 0", Cpc, true, 'T', 0, 0, "", "?", 0, 1},
    {"plain 6, no comma", Cpc, true, 'T', 0, 6, "", "?", 0, 1},
    {"plain 8, no backspace", Cpc, true, 'T', 0, 8, "", "?", 0, 1},
    {"plain 10", Cpc, true, 'T', 0, 10, "", "?", 0, 1},
    {"plain 12", Cpc, true, 'T', 0, 12, "", "?", 0, 1},
    {"plain 14", Cpc, true, 'T', 0, 14, "", "?", 0, 1},
    {"plain 16, no parameter", Cpc, true, 'T', 0, 16, "\x06", "?", 0, 1},
    {"plain 19", Cpc, true, 'T', 0, 19, "", "?", 0, 1},
    {"plain 21", Cpc, true, 'T', 0, 21, "", "?", 0, 1},
    {"plain 23, no TAB", Cpc, true, 'T', 0, 23, "\x06", "?", 0, 1},
    {"plain 30", Cpc, true, 'T', 0, 30, "", "?", 0, 1},
    {"zxml letter", Cpc, true, 'Z', 39, 'A', "", "A", 0, 39},
    {"zxml 13", Cpc, true, 'Z', 0, 13, "", "<BR>", 0, 0},
    {"zxml 20", Cpc, true, 'Z', 0, 20, "", "<BR>", 0, 0},
    {"zxml 9 from off", Cpc, true, 'Z', 0, 9, "", "<INVERSE>", 0, 0},
    {"zxml percent", Cpc, true, 'Z', 0, 37, "", "%25;", 0, 0},
    {"zxml ampersand", Cpc, true, 'Z', 0, 38, "", "&amp;", 0, 0},
    {"zxml less-than", Cpc, true, 'Z', 0, 60, "", "&lt;", 0, 0},
    {"zxml greater-than", Cpc, true, 'Z', 0, 62, "", "&gt;", 0, 0},
    {"zxml 96", Cpc, true, 'Z', 0, 96, "", "&pound;", 0, 0},
    {"zxml 127", Cpc, true, 'Z', 0, 127, "", "&copy;", 0, 0},
    {"zxml 126", Cpc, true, 'Z', 0, 126, "", "~", 0, 0},
    {"zxml 0", Cpc, true, 'Z', 0, 0, "", "%0;", 0, 0},
    {"zxml 6", Cpc, true, 'Z', 0, 6, "", "%6;", 0, 0},
    {"zxml 8", Cpc, true, 'Z', 0, 8, "", "%8;", 0, 0},
    {"zxml 10", Cpc, true, 'Z', 0, 10, "", "%a;", 0, 0},
    {"zxml 12", Cpc, true, 'Z', 0, 12, "", "%c;", 0, 0},
    {"zxml 14", Cpc, true, 'Z', 0, 14, "", "%e;", 0, 0},
    {"zxml 16, no parameter", Cpc, true, 'Z', 0, 16, "\x06", "%10;", 0, 0},
    {"zxml 19", Cpc, true, 'Z', 0, 19, "", "%13;", 0, 0},
    {"zxml 21", Cpc, true, 'Z', 0, 21, "", "%15;", 0, 0},
    {"zxml 31", Cpc, true, 'Z', 0, 31, "", "%1f;", 0, 0},
    {"zxml 128", Cpc, true, 'Z', 0, 128, "", "%80;", 0, 0},
    {"zxml 165, no tokens", Cpc, true, 'Z', 0, 165, "", "%a5;", 0, 0},
    {"zxml 255", Cpc, true, 'Z', 0, 255, "", "%ff;", 0, 0},
};

// A code with its top bit set acts in these rows like the code 128 lower: 165 is 37, the percent
// sign, and 141 is 13, the newline. The capitals are the exception: 193 gives "A" although 65
// gives "a". In ZXML the controls other than the newline come out as PAPER with the lowered
// number, so 159 shows 31, and even 8, a backspace in plain text, is shown that way.
const CodeCase kC64[] = {
    {"plain 65 is lower case", C64, true, 'T', 0, 65, "", "a", 0, 1},
    {"plain 90 is lower case", C64, true, 'T', 0, 90, "", "z", 0, 1},
    {"plain 193 is a capital", C64, true, 'T', 0, 193, "", "A", 0, 1},
    {"plain 218 is a capital", C64, true, 'T', 0, 218, "", "Z", 0, 1},
    {"plain 97", C64, true, 'T', 0, 97, "", "a", 0, 1},
    {"plain 225", C64, true, 'T', 0, 225, "", "a", 0, 1},
    {"plain space", C64, true, 'T', 0, 32, "", " ", 0, 1},
    {"plain 160", C64, true, 'T', 0, 160, "", " ", 0, 1},
    {"plain 126", C64, true, 'T', 0, 126, "", "~", 0, 1},
    {"plain 127", C64, true, 'T', 0, 127, "", "?", 0, 1},
    {"plain 255", C64, true, 'T', 0, 255, "", "?", 0, 1},
    {"plain 13", C64, true, 'T', 7, 13, "", kBreak, 0, 0},
    {"plain 141", C64, true, 'T', 7, 141, "", kBreak, 0, 0},
    {"plain 8", C64, true, 'T', 0, 8, "", "\b", 0, -1},
    {"plain 136", C64, true, 'T', 4, 136, "", "\b", 0, 3},
    {"plain 159", C64, true, 'T', 4, 159, "", "", 0, 4},
    {"plain 0", C64, true, 'T', 4, 0, "", "", 0, 4},
    {"plain 6, no comma", C64, true, 'T', 4, 6, "", "", 0, 4},
    {"plain 9", C64, true, 'T', 4, 9, "", "", 0, 4},
    {"plain 16, no parameter", C64, true, 'T', 4, 16, "\x06", "", 0, 4},
    {"plain 20, no newline", C64, true, 'T', 4, 20, "", "", 0, 4},
    {"plain 23, no TAB", C64, true, 'T', 4, 23, "\x06", "", 0, 4},
    {"plain 31", C64, true, 'T', 4, 31, "", "", 0, 4},
    {"zxml 65", C64, true, 'Z', 39, 65, "", "a", 0, 39},
    {"zxml 193", C64, true, 'Z', 0, 193, "", "A", 0, 0},
    {"zxml percent", C64, true, 'Z', 0, 37, "", "%25;", 0, 0},
    {"zxml 165 is a percent", C64, true, 'Z', 0, 165, "", "%25;", 0, 0},
    {"zxml ampersand", C64, true, 'Z', 0, 38, "", "&amp;", 0, 0},
    {"zxml less-than", C64, true, 'Z', 0, 60, "", "&lt;", 0, 0},
    {"zxml 188 is a less-than", C64, true, 'Z', 0, 188, "", "&lt;", 0, 0},
    {"zxml greater-than", C64, true, 'Z', 0, 62, "", "&gt;", 0, 0},
    {"zxml 96", C64, true, 'Z', 0, 96, "", "&pound;", 0, 0},
    {"zxml 224 is a pound", C64, true, 'Z', 0, 224, "", "&pound;", 0, 0},
    {"zxml 127", C64, true, 'Z', 0, 127, "", "&copy;", 0, 0},
    {"zxml 255", C64, true, 'Z', 0, 255, "", "&copy;", 0, 0},
    {"zxml 13", C64, true, 'Z', 0, 13, "", "<BR>", 0, 0},
    {"zxml 141", C64, true, 'Z', 0, 141, "", "<BR>", 0, 0},
    {"zxml 8", C64, true, 'Z', 0, 8, "", "<PAPER=8>", 0, 0},
    {"zxml 159", C64, true, 'Z', 0, 159, "", "<PAPER=31>", 0, 0},
    {"zxml 0", C64, true, 'Z', 0, 0, "", "<PAPER=0>", 0, 0},
    {"zxml 9", C64, true, 'Z', 0, 9, "", "<PAPER=9>", 0, 0},
    {"zxml 16, no parameter", C64, true, 'Z', 0, 16, "\x06", "<PAPER=16>", 0,
     0},
};

// Beside writing nothing, these modes must leave the cursor and the column alone: INK does not
// step over its parameter here, as it does in plain text, and a newline at column 3 leaves the
// column at 3.
const CodeCase kOtherModes[] = {
    {"spectrum I letter", S, false, 'I', 0, 'A', "", "", 0, 0},
    {"spectrum I INK", S, false, 'I', 0, 16, "\x06", "", 0, 0},
    {"spectrum I TAB", S, false, 'I', 5, 23, "\x00\x00"s, "", 0, 5},
    {"spectrum 5 token", S, true, '5', 0, 165, "", "", 0, 0},
    {"spectrum R newline", S, false, 'R', 3, 13, "", "", 0, 3},
    {"cpc I letter", Cpc, true, 'I', 0, 'A', "", "", 0, 0},
    {"cpc 5 code 9", Cpc, true, '5', 0, 9, "", "", 0, 0},
    {"c64 I letter", C64, true, 'I', 0, 'A', "", "", 0, 0},
    {"c64 R backspace", C64, true, 'R', 0, 8, "", "", 0, 0},
};

void runCodeCases(const CodeCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const CodeCase& c = cases[i];
    SCOPED_TRACE(c.name);
    Fixture f(c.machine, c.later);
    // The parameters are stored as the fixture's first message, so that renderCode reads them from
    // the machine's memory in its own encoding. They must be set before the load to be there.
    f.messages = {c.params};
    loadFixture(f, c.mode);
    const uint16_t start = f.layout().messageTexts[0];
    // Starts on the first parameter, as if the code itself had just been read. renderCode takes
    // the cursor by reference and moves it, so the start is kept to measure against.
    uint16_t cursor = start;
    // Set after the load for the same reason as in the emitChar test: column is a global, and the
    // row's value has to be the last one written.
    column = c.startColumn;
    OutputCapture capture;
    renderCode(c.code, cursor);
    EXPECT_EQ(capture.text(), c.expected);
    // The subtraction is done in int; the cast brings it back to 16 bits, so a cursor that wrapped
    // past 0xFFFF still gives the small distance, and one that moved back by one gives 65535 and
    // fails.
    EXPECT_EQ(static_cast<uint16_t>(cursor - start), c.consumed);
    EXPECT_EQ(column, c.endColumn);
  }
}

TEST(RenderCode, SpectrumPlain) {
  runCodeCases(kSpectrumPlain, std::size(kSpectrumPlain));
}
TEST(RenderCode, SpectrumZxml) {
  runCodeCases(kSpectrumZxml, std::size(kSpectrumZxml));
}
TEST(RenderCode, Cpc) { runCodeCases(kCpc, std::size(kCpc)); }
TEST(RenderCode, C64) { runCodeCases(kC64, std::size(kC64)); }
TEST(RenderCode, OtherModeLettersRenderNothing) {
  runCodeCases(kOtherModes, std::size(kOtherModes));
}

// ------------------------------------------------ texts rendered in a row

// Prints message `n` of a loaded fixture and returns what was written.
std::string message(uint8_t n) {
  // The capture lasts for this one call, but the program's globals live on, so state such as
  // cpcInverse carries from one call to the next. A fixture must have been loaded before, as the
  // table's address comes from the global header.
  OutputCapture capture;
  printIndexedText(header.messageTextTable, n);
  return capture.text();
}

TEST(CpcInverse, CarriesFromOneTextToTheNext) {
  Fixture f(Cpc);
  // The literals are split because a hexadecimal escape takes in as many hex digits as follow:
  // "\x09a" would be one escape and not a 9 and an "a". The texts flip the state once, twice and
  // once, so it is on after the first two and off at the end.
  f.messages = {"\x09" "a", "b\x09\x09" "c", "\x09" "d"};
  loadFixture(f, 'Z');
  // The state is a global, so the tags expected below hold only if the load leaves it off.
  EXPECT_FALSE(cpcInverse);
  EXPECT_EQ(message(0), "<INVERSE>a");
  // No closing tag is written when a text ends with inverse on; the first 9 of the next text
  // writes it.
  EXPECT_TRUE(cpcInverse);
  EXPECT_EQ(message(1), "b</INVERSE><INVERSE>c");
  EXPECT_EQ(message(2), "</INVERSE>d");
  EXPECT_FALSE(cpcInverse);
}

TEST(CpcInverse, PlainTextNeitherShowsNorFlipsIt) {
  Fixture f(Cpc);
  // Three flips, an odd number, so that plain text counting them would leave the state on and fail
  // the last check.
  f.messages = {"\x09" "a\x09\x09"};
  loadFixture(f, 'T');
  EXPECT_EQ(message(0), "a");
  EXPECT_FALSE(cpcInverse);
}

// Controls inside a text: their parameters are taken from the text and the
// byte after them is the next code.
TEST(SpectrumText, ParametersAreConsumedFromTheText) {
  Fixture f(S);
  // The s suffix applies to the whole of the joined literals, so the zero bytes within are kept.
  // The splits before letters such as "A", "B" and "F" keep these from being read as hex digits of
  // the escape.
  f.messages = {
      "\x10\x06" "A",                        // INK 6, parameter 6 not a comma
      "\x16\x06" "B",                        // AT: the 6 is a comma
      "a\x17\x1f\x00" "b"s,                  // TAB 31: its 224 is no end
      "\x12\x0d" "F\x12\x00" "G\x13\x01"s,   // a parameter at the end
  };
  loadFixture(f, 'T');
  // Had INK left its parameter behind, the 6 would be a comma and put spaces before the "A".
  EXPECT_EQ(message(0), "A");
  // Sixteen spaces and not 15: a text starts at column 0, although the message before it ended at
  // 1.
  EXPECT_EQ(message(1), spaces(16) + "B");
  // The "a" leaves column 1, TAB 31 adds 30 spaces, and the "b" lands in the last column and so
  // brings the break.
  EXPECT_EQ(message(2), "a" + spaces(30) + "b" + kBreak);
  // The 13 behind the first FLASH is its parameter and must not break the line, and the text ends
  // with BRIGHT's parameter, not with a code.
  EXPECT_EQ(message(3), "FG");
  // The same texts again, so both modes are seen to take the same bytes as parameters.
  loadFixture(f, 'Z');
  EXPECT_EQ(message(0), "<INK=6>A");
  EXPECT_EQ(message(1), "%16;<,>B");
  EXPECT_EQ(message(2), "a<TAB31>b");
  // FLASH 13 opens like any non-zero value, FLASH 0 closes, and BRIGHT stays open as the text
  // ends.
  EXPECT_EQ(message(3), "<BLINK>F</BLINK>G<BRIGHT>");
}

// ------------------------------------------------------------ expandToken

TEST(ExpandToken, CodeMinus164PicksTheEntryAndEntry0NeverPrints) {
  Fixture f(S, true);
  // 165, 166 and 167 give entries 1, 2 and 3. As 165 is the lowest token code, no code reaches
  // entry 0.
  f.messages = {"\xa5\xa6\xa7" "."};
  loadFixture(f, 'T');
  EXPECT_EQ(message(0), "the you and .");
}

TEST(ExpandToken, Code255IsEntry91) {
  Fixture f(S, true);
  f.tokens.clear();
  // 92 entries, 0 to 91, since the highest code gives 255 - 164 = 91. Each spells its own number,
  // so a table walked one entry too far or too short shows at once.
  for (int k = 0; k <= 91; ++k)
    f.tokens.push_back("<" + std::to_string(k) + ">");
  // The last code repeats the first after a step back to entry 1, so the lookup must work in
  // either direction.
  f.messages = {"\xff\xfe\xa5\xff"};
  loadFixture(f, 'T');
  EXPECT_EQ(message(0), "<91><90><1><91>");
  loadFixture(f, 'Z');
  // The brackets come from the tokens, not from the text, and are escaped all the same.
  EXPECT_EQ(message(0), "&lt;91&gt;&lt;90&gt;&lt;1&gt;&lt;91&gt;");
}

// Token letters go through the Spectrum rules of the mode: counted and
// wrapped in plain text, escaped in ZXML, and a control among them takes
// its parameters from the text being printed.
TEST(ExpandToken, LettersRenderByTheSpectrumRules) {
  Fixture f(S, true);
  // Codes 166 to 170 stand for entries 2 to 6: an ampersand, INK, TAB, ten letters, and 127
  // followed by a newline. INK and TAB are the whole of their tokens, so their parameters can only
  // come from the text.
  f.tokens = {"##", "the ", "&", "\x10", "\x17", "abcdefghij", "\x7f\r"};
  f.messages = {
      "\xa6" "x",                                // &
      "\xa7\x03" "Red",                          // INK 3 from the text
      "ab\xa8\x05\x00" "c"s,                     // TAB 5 from the text
      "\xa9\xa9\xa9\xa9",                        // 40 letters
      "\xaa" "z",                                // 127, newline
  };
  loadFixture(f, 'T');
  EXPECT_EQ(message(0), "&x");
  EXPECT_EQ(message(1), "Red");
  // From column 2, TAB 5 writes three spaces; the zero is its second parameter and is skipped.
  EXPECT_EQ(message(2), "ab   c");
  // Three tokens make 30 letters, so the line fills after the second letter of the fourth and the
  // break falls inside it.
  EXPECT_EQ(message(3), "abcdefghijabcdefghijabcdefghijab" + kBreak +
                            "cdefghij");
  EXPECT_EQ(message(4), "?" + kBreak + "z");
  loadFixture(f, 'Z');
  EXPECT_EQ(message(0), "&amp;x");
  EXPECT_EQ(message(1), "<INK=3>Red");
  EXPECT_EQ(message(2), "ab<TAB5>c");
  // ZXML does not count columns, so the same 40 letters stay unbroken.
  EXPECT_EQ(message(3), "abcdefghij" "abcdefghij" "abcdefghij" "abcdefghij");
  EXPECT_EQ(message(4), "&copy;<BR>z");
}

// The same bytes on an early database: 165 and up vanish and the byte
// after them is read as the next code.
TEST(ExpandToken, EarlyDatabaseHasNoTokens) {
  Fixture f(S);
  // If 255 took the byte behind it, INK's 16 would be lost and the 6 would print as a comma. The
  // tag in the ZXML result shows that the 16 was read as a code.
  f.messages = {"A\xa5" "B\xff\x10\x06" "C"};
  loadFixture(f, 'T');
  EXPECT_EQ(message(0), "ABC");
  loadFixture(f, 'Z');
  EXPECT_EQ(message(0), "AB<INK=6>C");
}

// The index of token entries is kept between calls; a second database at
// the same addresses must not see the first one's tokens.
TEST(ExpandToken, FreshTokensAfterALoad) {
  Fixture f(S, true);
  loadFixture(f, 'T');
  EXPECT_EQ(message(0), "The lamp glows.");
  f.messages = {"\xa6"};
  // The changed message reaches the fixture's memory only when it is built again, and the program
  // only when it is loaded again.
  f.build();
  loadFixture(f, 'T');
  EXPECT_EQ(message(0), "you ");
  // The text still asks for entry 2, but the long entry 1 now moves its start to 14 letters into
  // the table, so "x" comes out only if the index is worked out anew.
  f.tokens = {"#", "longer first ", "x"};
  f.build();
  loadFixture(f, 'T');
  EXPECT_EQ(message(0), "x");
}

TEST(ExpandToken, TableRunningOffTheWindowStops) {
  Fixture f(S, true);
  f.messages = {"\xa5"};
  // The load comes first because the loop below fills memory through header and image, which it
  // sets. The loop's counter is 32 bits wide, since a 16-bit one could never pass 0xFFFF and the
  // loop would not end.
  loadFixture(f, 'T');
  // No last-letter bit from the token table to the top of memory: the walk
  // wraps to address 0.
  for (uint32_t a = header.tokenTable; a <= 0xFFFF; ++a)
    image.bytes[a - image.baseAddress] = 'a';
  // expandToken wants a cursor for controls inside a token. The table holds nothing but the letter
  // "a" here, so no parameter is taken through it.
  uint16_t cursor = 0x7000;
  OutputCapture capture;
  // googletest allows one capture of standard error at a time, so it must be ended by
  // GetCapturedStderr below; catching the exception makes sure that line is reached.
  testing::internal::CaptureStderr();
  try {
    expandToken(165, cursor);
    // Reached only if the walk ended without the stop, which is the failure this test looks for.
    ADD_FAILURE() << "expandToken returned";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.exitCode, 1);
  }
  // After 0xFFFF the 16-bit address becomes 0, which lies outside the image, and that is the
  // address reported.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\nInvalid address 0000 requested. Try omitting the -L option.\n");
  // Entry 0 never ends, so the walk does not get to entry 1 and no letter is written before the
  // stop.
  EXPECT_EQ(capture.text(), "");
}

}  // namespace
