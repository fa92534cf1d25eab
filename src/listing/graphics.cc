#include <cstdio>

#include "image/memory_image.h"
#include "listing/listing.h"
#include "text/output_stream.h"

// The 21 characters side by side: row r of the bitmap is byte r of each
// character in turn.  Lines hold 12 values, so they do not follow the rows.
void dumpUdgBitmap(uint16_t base) {
  fputs("#define udg_width 168\n#define udg_height 8\n\n"
        "static char udg_bits[] = {\n ", out);
  int onLine = 0;
  for (int row = 0; row < 8; ++row) {
    for (int k = 0; k < 21; ++k) {
      fprintf(out, "0x%2.2x", peekByte(static_cast<uint16_t>(base + 8 * k + row)));
      if (++onLine < 12) {
        fputs(", ", out);
      } else if (row == 7 && k == 20) {
        fputs("};\n", out);
      } else {
        fputs(",\n ", out);
        onLine = 0;
      }
    }
  }
}
