/*
 * Prints the sections of a database to the shared stream out, taking addresses and counts from the
 * global header and the skip switches from the global options. The header must be filled in and
 * the memory image loaded before the call. Text sections and connections are reached through a
 * pointer word read with peekWord, while the condition, vocabulary and object tables are passed on
 * at the address the header holds.
 */
#include <cstdio>

#include "driver/driver.h"
#include "driver/options.h"
#include "image/database_header.h"
#include "image/memory_image.h"
#include "listing/listing.h"
#include "text/output_stream.h"
#include "text/text_tables.h"

// The sections in their fixed order, each behind its skip switch.
void listDatabase() {
  const Options& o = options;
  const DatabaseHeader& h = header;
  fprintf(out, "%4x: Player can carry %d objects.\n\n", h.headerAddress, h.carryLimit);
  if (!o.skipConditions) {
    fprintf(out, "%4x: Response [Event] table\n", h.responseTable);
    listCondActTable(h.responseTable);
    fprintf(out, "%4x: Process [Status] table\n", h.processTable);
    listCondActTable(h.processTable);
  }
  if (!o.skipObjects)
    listTextSection("Object", peekWord(h.objectTextTable), h.objectCount);
  if (!o.skipLocations)
    listTextSection("Location", peekWord(h.locationTextTable), h.locationCount);
  if (!o.skipMessages)
    listTextSection("Message", peekWord(h.messageTextTable), h.messageCount);
  if (!o.skipConnections)
    listConnections(peekWord(h.connectionTable), h.locationCount);
  if (!o.skipVocabulary)
    listVocabulary(h.vocabulary);
  // The object switch governs these tables too, though they come after the vocabulary.
  if (!o.skipObjects) {
    listObjectStarts(h.objectStartTable, h.objectCount);
    if (dbVersion >= 10)
      listObjectWords(h.objectWordTable, h.objectCount);
  }
  if (!o.skipSystemMessages) {
    // An early database's table address is already system message 0, and
    // such a database always has 32.
    if (dbVersion >= 1)
      listTextSection("System message", peekWord(h.systemMessageTable), h.systemMessageCount);
    else
      listTextSection("System message", h.systemMessageTable, 32);
  }
  // The bitmap's address is the word stored at kUdgVariable, not the constant itself.
  if (!o.skipGraphics && image.machine == Machine::Spectrum)
    dumpUdgBitmap(peekWord(kUdgVariable));
}
