// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/listing.h"
#include "quill/connections.h"

namespace dorvane::listing {

// The lists are walked as they lie in memory, each end byte directly
// followed by the next location's first pair; only location 0's address
// comes from the pointer table.
void listConnections(Listing& l, uint16_t at, uint8_t locationCount) {
  text::OutputStream& s = l.stream();
  const uint16_t locationTexts = l.game.header.locationTextTable;
  const bool verbose = l.options.verbose;
  s.printf("\n%4x: Connections from   0:", at);
  if (verbose) {
    // The first heading is five characters shorter than the later ones.
    l.sink.indent = 23;
    s.puts(" ;");
    printText(l, locationTexts, 0);
  }
  s.puts("\n      ");
  if (locationCount == 0)
    return;
  uint8_t location = 0;
  for (quill::ConnectionWalk walk(l.game, at);;) {
    if (walk.atEnd()) {
      if (location == locationCount - 1)
        return;
      ++location;
      // The heading shows the address of the end byte before the list.
      s.printf("\n%4x: Connections from %3d:", walk.address(), location);
      walk.nextList();
      if (verbose) {
        l.sink.indent = 28;
        s.puts(" ;");
        printText(l, locationTexts, location);
      }
    } else {
      printWordOf(l, walk.word());
      const uint8_t destination = walk.destination();
      walk.next();
      s.printf(" to %3d", destination);
      if (verbose) {
        s.puts("           ;");
        printText(l, locationTexts, destination);
      }
    }
    s.puts("\n      ");
  }
}

}  // namespace dorvane::listing
