// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/text_tables.h"

#include "text/render.h"

namespace dorvane::text {

// Renders codes from `at` up to the end code; renderCode consumes the
// parameters, so they are never mistaken for the end.
void printStoredText(Printer& p, uint16_t at) {
  quill::TextWalk walk(p.game, at);
  uint8_t code;
  while (walk.next(code))
    renderCode(p, code, walk.cursor());
}

void printIndexedText(Printer& p, uint16_t table, uint8_t n) {
  const uint16_t at = quill::textAddress(p.game, table, n);
  p.out.column = 0;
  printStoredText(p, at);
}

void listTextSection(Printer& p, const char* name, uint16_t first, uint8_t count) {
  Output& out = p.out;
  OutputStream& s = out.stream;
  out.indent = 0;
  s.printf("\nThere are %d %ss.\n", count, name);
  s.printf("\n%4x: %s 0:\n      ", first, name);
  out.column = 0;
  quill::TextWalk walk(p.game, first);
  int k = 0;
  while (k < count) {
    uint8_t code;
    if (walk.next(code)) {
      renderCode(p, code, walk.cursor());
      continue;
    }
    ++k;
    if (k == count)
      s.put('\n');
    else
      s.printf("\n%4x: %s %d:\n      ", walk.cursor(), name, k);
    out.column = 0;
  }
}

void printSystemMessage(Printer& p, uint8_t n) {
  if (p.game.layoutTraits().indexedSystemMessages) {
    printIndexedText(p, p.game.header.systemMessageTable, n);
    return;
  }
  // The column is left alone.
  printStoredText(p, quill::systemMessageAddress(p.game, n));
}

}  // namespace dorvane::text
