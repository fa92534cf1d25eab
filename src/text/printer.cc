// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/printer.h"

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
  printStoredText(p, quill::textAddress(p.game, table, n));
}

}  // namespace dorvane::text
