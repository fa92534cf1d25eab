// SPDX-License-Identifier: GPL-3.0-or-later
// The screen column behind the stream sinks: where a line breaks, what
// begins the next one in a listing (six spaces, or an annotation's prefix)
// and at the walk-through's margin, and what a backspace does.
#include <gtest/gtest.h>

#include <string>

#include "formats/machine.h"
#include "listing/listing_sink.h"
#include "support/expected_text.h"
#include "text/output_stream.h"
#include "text/stream_sink.h"

using namespace dorvane::support;

namespace {

const Machine S = Machine::Spectrum;
const Machine Cpc = Machine::Cpc;
const Machine C64 = Machine::C64;

// The plain continuation after a break: newline and the six-space prefix.
const std::string kBreak = "\n      ";

// One run of characters through a sink: the state it starts from, what is put into it, and the
// text and column it must leave. The cases name their fields, and designated initializers have to
// follow the order of declaration.
struct EmitCase {
  const char* name;
  Machine machine;
  // 0 selects the plain six-space prefix. Any other value here means that many spaces and a
  // semicolon after each break.
  uint8_t indent = 0;
  bool atMargin = false;  // the walk-through's sink: no prefix
  // Signed, like the end column, because a backspace at the left edge takes the column to -1.
  int8_t startColumn;
  std::string chars;
  std::string expected;
  int endColumn;
};

// These strings and the break string must be defined before the case table, which is built from
// them at start-up in order of definition.
const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyz";
const std::string k40 = kAlphabet + "0123456789ABCD";  // 40 characters

// The column counts only characters put by the caller, never the prefix: 40 characters on a
// 32-column screen leave 8 on the second line and column 8. A backspace moves the column without
// removing text, so after one at column 0 the count starts at -1 and 33 characters fit before the
// break. At column 31 it steps back to 30, and the next character ends at 31 without a break.
const EmitCase kEmitCases[] = {
    {.name = "spectrum breaks after column 31", .machine = S, .startColumn = 0,
     .chars = k40, .expected = k40.substr(0, 32) + kBreak + k40.substr(32),
     .endColumn = 8},
    {.name = "cpc breaks after column 39", .machine = Cpc, .startColumn = 0,
     .chars = k40 + "xy", .expected = k40 + kBreak + "xy", .endColumn = 2},
    {.name = "c64 breaks after column 39", .machine = C64, .startColumn = 0,
     .chars = k40, .expected = k40 + kBreak, .endColumn = 0},
    {.name = "c64 39 characters stay on the line", .machine = C64,
     .startColumn = 0, .chars = k40.substr(0, 39),
     .expected = k40.substr(0, 39), .endColumn = 39},
    // The break follows the last column at once, before more text comes.
    {.name = "break right after the last column", .machine = S,
     .startColumn = 31, .chars = "x", .expected = "x" + kBreak, .endColumn = 0},
    {.name = "prefix is not counted", .machine = S, .startColumn = 0,
     .chars = k40 + k40.substr(0, 24),
     .expected = k40.substr(0, 32) + kBreak + k40.substr(32) +
                 k40.substr(0, 24) + kBreak,
     .endColumn = 0},
    {.name = "annotation prefix", .machine = S, .indent = 44, .startColumn = 31,
     .chars = "xy", .expected = "x\n" + spaces(44) + ";y", .endColumn = 1},
    {.name = "annotation prefix of another width", .machine = Cpc,
     .indent = 3, .startColumn = 39, .chars = "xy",
     .expected = "x\n   ;y", .endColumn = 1},
    {.name = "no prefix at the margin", .machine = S, .atMargin = true,
     .startColumn = 0, .chars = k40,
     .expected = k40.substr(0, 32) + "\n" + k40.substr(32), .endColumn = 8},
    {.name = "caller's newline gets the prefix", .machine = S, .startColumn = 5,
     .chars = "ab\ncd", .expected = "ab" + kBreak + "cd", .endColumn = 2},
    {.name = "caller's newline at the margin", .machine = C64, .atMargin = true,
     .startColumn = 5, .chars = "ab\ncd", .expected = "ab\ncd", .endColumn = 2},
    {.name = "full line then newline leaves an empty prefixed line",
     .machine = S, .startColumn = 0, .chars = k40.substr(0, 32) + "\n",
     .expected = k40.substr(0, 32) + kBreak + kBreak, .endColumn = 0},
    {.name = "full line then newline at the margin", .machine = S,
     .atMargin = true, .startColumn = 0, .chars = k40.substr(0, 32) + "\n",
     .expected = k40.substr(0, 32) + "\n\n", .endColumn = 0},
    {.name = "backspace writes itself and steps back", .machine = S,
     .startColumn = 5, .chars = "\b", .expected = "\b", .endColumn = 4},
    {.name = "backspace at column 0 goes to -1", .machine = S, .startColumn = 0,
     .chars = "\b", .expected = "\b", .endColumn = -1},
    {.name = "backspace at column 0 gives the line one more character",
     .machine = S, .startColumn = 0, .chars = "\b" + k40.substr(0, 33) + "z",
     .expected = "\b" + k40.substr(0, 33) + kBreak + "z", .endColumn = 1},
    {.name = "backspace in the last column does not break", .machine = S,
     .startColumn = 31, .chars = "\bx", .expected = "\bx", .endColumn = 31},
};

TEST(StreamSinks, ColumnWrapAndPrefixes) {
  for (const EmitCase& c : kEmitCases) {
    SCOPED_TRACE(c.name);
    // A fresh stream and fresh sinks for each case, so no text or column carries over from the one
    // before.
    OutputStream stream;
    const uint8_t width = traitsOf(c.machine).screenWidth;
    ListingSink listed(stream, width);
    StreamSink atMargin(stream, width);
    listed.indent = c.indent;
    // Both sinks write to the same stream, but only the chosen one receives characters. The
    // reference binds to the object itself without copying, so a `ListingSink` keeps its own
    // prefix when used through its base type.
    StreamSink& sink = c.atMargin ? atMargin : listed;
    // Puts the sink in the middle of a line without writing anything, so the expected text holds
    // only what the characters and breaks produce.
    sink.setColumn(c.startColumn);
    for (char ch : c.chars)
      sink.put(static_cast<uint8_t>(ch));
    EXPECT_EQ(stream.text(), c.expected);
    // Checked besides the text because a wrong column would otherwise show only at a later break.
    EXPECT_EQ(sink.column(), c.endColumn);
  }
}

}  // namespace
