// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/listing.h"

namespace dorvane::listing {

// The texts are read as they lie in memory, each end code directly followed
// by the next text; only the first text's address is given.
void listTextSection(Listing& l, const char* name, uint16_t first, uint8_t count) {
  text::OutputStream& s = l.stream();
  l.sink.indent = 0;
  s.printf("\nThere are %d %ss.\n", count, name);
  s.printf("\n%4x: %s 0:\n      ", first, name);
  l.sink.setColumn(0);
  uint16_t at = first;
  for (int k = 1; k <= count; ++k) {
    at = text::printStoredText(l.printer, at);
    if (k == count)
      s.put('\n');
    else
      s.printf("\n%4x: %s %d:\n      ", at, name, k);
    l.sink.setColumn(0);
  }
}

}  // namespace dorvane::listing
