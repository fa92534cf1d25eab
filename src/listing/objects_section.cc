// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/listing.h"
#include "quill/objects.h"

namespace dorvane::listing {

// Each object's line opens with its own line break, so the last one stays open until the break
// after the loop; with no objects, that break is all that is written.
void listObjectStarts(Listing& l, uint16_t table, uint8_t objectCount) {
  text::OutputStream& s = l.stream();
  const quill::DatabaseHeader& h = l.game.header;
  for (int i = 0; i < objectCount; ++i) {
    const uint16_t at = static_cast<uint16_t>(table + i);
    const uint8_t b = l.game.peekByte(at);
    s.printf("\n%4x: Object %3d is initially ", at, i);
    switch (b) {
      case quill::kNotCreated: s.puts("not created."); break;
      case quill::kWorn: s.puts("worn."); break;
      case quill::kCarried: s.puts("carried."); break;
      case quill::kInvalidLocation:
        s.puts("Invalid location. ");
        fputs("Warning: Invalid location in object positions table", l.warnings);
        break;
      default: s.printf("in room %3d.", b); break;
    }
    if (!l.options.verbose)
      continue;
    // The line breaks go through the sink so that they carry the
    // annotation prefix.
    l.sink.indent = 44;
    l.sink.put('\n');
    printText(l, h.objectTextTable, static_cast<uint8_t>(i));
    // The codes from kNotCreated up are states, not places, and must not be used as an index into
    // the location texts.
    if (b < quill::kNotCreated) {
      l.sink.put('\n');
      printText(l, h.locationTextTable, b);
    }
  }
  s.put('\n');
}

void listObjectWords(Listing& l, uint16_t table, uint8_t objectCount) {
  text::OutputStream& s = l.stream();
  for (int i = 0; i < objectCount; ++i) {
    const uint16_t at = static_cast<uint16_t>(table + i);
    s.printf("\n%4x: Object %3d named ", at, i);
    printWordOf(l, l.game.peekByte(at));
    if (l.options.verbose) {
      s.puts("    ;");
      // This puts the ";" of continuation lines under the first one: the heading takes 23 columns
      // with a four-digit address, the word 4 and the gap 4, which makes 31.
      l.sink.indent = 31;
      printText(l, l.game.header.objectTextTable, static_cast<uint8_t>(i));
    }
  }
  s.put('\n');
}

}  // namespace dorvane::listing
