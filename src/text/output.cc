// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/output.h"

#include "text/screen.h"

namespace dorvane::text {

namespace {

// The prefix is not counted: each continuation line holds a full screen
// width of text after it.
void startLine(Output& out) {
  out.column = 0;
  if (out.indent != 0) {
    for (int i = 0; i < out.indent; ++i)
      out.stream.put(' ');
    out.stream.put(';');
  } else if (!out.running) {
    out.stream.write("      ", 6);
  }
}

}  // namespace

void emitChar(Output& out, uint8_t ch) {
  if (out.screen != nullptr) {
    out.screen->put(ch);
    // The screen's width is at most 127 (the play program holds to it).
    out.column = static_cast<int8_t>(out.screen->column());
    return;
  }
  out.stream.put(static_cast<char>(ch));
  if (ch == '\n') {
    startLine(out);
  } else if (ch == '\b') {
    out.column = static_cast<int8_t>(out.column - 1);
  } else if (out.column == out.lastColumn) {
    // The break comes right after the last column, before the next
    // character is even known.
    out.stream.put('\n');
    startLine(out);
  } else {
    out.column = static_cast<int8_t>(out.column + 1);
  }
}

}  // namespace dorvane::text
