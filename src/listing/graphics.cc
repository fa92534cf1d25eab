// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/listing.h"

namespace dorvane::listing {

// The 21 characters side by side: row r of the bitmap is byte r of each
// character in turn.  Lines hold 12 values, so they do not follow the rows.
void dumpUdgBitmap(Listing& l, uint16_t base) {
  text::OutputStream& s = l.stream();
  s.puts("#define udg_width 168\n#define udg_height 8\n\n"
         "static char udg_bits[] = {\n ");
  int onLine = 0;
  for (int row = 0; row < 8; ++row) {
    for (int k = 0; k < 21; ++k) {
      s.printf("0x%2.2x", l.game.peekByte(static_cast<uint16_t>(base + 8 * k + row)));
      if (++onLine < 12) {
        s.puts(", ");
      } else if (row == 7 && k == 20) {
        s.puts("};\n");
      } else {
        s.puts(",\n ");
        onLine = 0;
      }
    }
  }
}

}  // namespace dorvane::listing
