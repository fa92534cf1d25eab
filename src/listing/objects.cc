/*
 * Writes two object sections to the shared `out`: where each object starts, and which word names
 * it. Both read one byte per object, at the table's address plus the object number. In a verbose
 * listing they set the shared `indent` before printing a text, because its continuation lines take
 * their prefix from there.
 */
#include <cstdio>

#include "driver/options.h"
#include "image/database_header.h"
#include "image/memory_image.h"
#include "listing/listing.h"
#include "text/output_stream.h"
#include "text/text_tables.h"

void listObjectStarts(uint16_t table, uint8_t objectCount) {
  for (int i = 0; i < objectCount; ++i) {
    const uint16_t at = static_cast<uint16_t>(table + i);
    const uint8_t b = peekByte(at);
    fprintf(out, "\n%4x: Object %3d is initially ", at, i);
    switch (b) {
      case 252: fputs("not created.", out); break;
      case 253: fputs("worn.", out); break;
      case 254: fputs("carried.", out); break;
      case 255:
        fputs("Invalid location. ", out);
        fputs("Warning: Invalid location in object positions table", stderr);
        break;
      default: fprintf(out, "in room %3d.", b); break;
    }
    if (!options.verbose)
      continue;
    // The line breaks go through emitChar so that they carry the
    // annotation prefix.
    indent = 44;
    emitChar('\n');
    printIndexedText(header.objectTextTable, static_cast<uint8_t>(i));
    // Only values below 252 are location numbers: 17 prints the object's text and then that of
    // location 17, while 253 (worn) stops after the object's text.
    if (b < 252) {
      emitChar('\n');
      printIndexedText(header.locationTextTable, b);
    }
  }
  putc('\n', out);
}

void listObjectWords(uint16_t table, uint8_t objectCount) {
  for (int i = 0; i < objectCount; ++i) {
    const uint16_t at = static_cast<uint16_t>(table + i);
    fprintf(out, "\n%4x: Object %3d named ", at, i);
    printWordOf(peekByte(at));
    if (options.verbose) {
      fputs("    ;", out);
      indent = 31;
      printIndexedText(header.objectTextTable, static_cast<uint8_t>(i));
    }
  }
  putc('\n', out);
}
