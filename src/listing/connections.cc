#include <cstdio>

#include "driver/options.h"
#include "image/database_header.h"
#include "image/memory_image.h"
#include "listing/listing.h"
#include "text/output_stream.h"
#include "text/text_tables.h"

// The lists are walked as they lie in memory, each end byte directly
// followed by the next location's first pair; only location 0's address
// comes from the pointer table.
void listConnections(uint16_t at, uint8_t locationCount) {
  fprintf(out, "\n%4x: Connections from   0:", at);
  if (options.verbose) {
    // The first heading is five characters shorter than the later ones.
    indent = 23;
    fputs(" ;", out);
    printIndexedText(header.locationTextTable, 0);
  }
  fputs("\n      ", out);
  if (locationCount == 0)
    return;
  uint8_t location = 0;
  for (;;) {
    uint8_t b = peekByte(at);
    if (b == 255) {
      if (location == locationCount - 1)
        return;
      ++location;
      // The heading shows the address of the end byte before the list.
      fprintf(out, "\n%4x: Connections from %3d:", at, location);
      ++at;
      if (options.verbose) {
        indent = 28;
        fputs(" ;", out);
        printIndexedText(header.locationTextTable, location);
      }
    } else {
      printWordOf(b);
      uint8_t destination = peekByte(static_cast<uint16_t>(at + 1));
      at = static_cast<uint16_t>(at + 2);
      fprintf(out, " to %3d", destination);
      if (options.verbose) {
        fputs("           ;", out);
        printIndexedText(header.locationTextTable, destination);
      }
    }
    fputs("\n      ", out);
  }
}
