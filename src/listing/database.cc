// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/listing.h"
#include "text/text_tables.h"

// The sections in their fixed order, each behind its skip switch.
void listDatabase(Listing& l) {
  const ListingOptions& o = l.options;
  const DatabaseHeader& h = l.game.header;
  const Game& g = l.game;
  OutputStream& s = l.stream();
  Printer& p = l.printer;
  // The one line that no option suppresses.
  s.printf("%4x: Player can carry %d objects.\n\n", h.headerAddress, h.carryLimit);
  // One switch covers both tables, which share a format and so a listing function.
  if (!o.skipConditions) {
    s.printf("%4x: Response [Event] table\n", h.responseTable);
    listCondActTable(l, h.responseTable);
    s.printf("%4x: Process [Status] table\n", h.processTable);
    listCondActTable(l, h.processTable);
  }
  // The header gives the address of a pointer table; the word read there is the address of text 0,
  // where the section starts.
  if (!o.skipObjects)
    listTextSection(p, "Object", g.peekWord(h.objectTextTable), h.objectCount);
  if (!o.skipLocations)
    listTextSection(p, "Location", g.peekWord(h.locationTextTable), h.locationCount);
  if (!o.skipMessages)
    listTextSection(p, "Message", g.peekWord(h.messageTextTable), h.messageCount);
  if (!o.skipConnections)
    listConnections(l, g.peekWord(h.connectionTable), h.locationCount);
  if (!o.skipVocabulary)
    listVocabulary(l, h.vocabulary);
  // skipObjects is tested a second time because the start positions and words come after the
  // vocabulary, apart from the object texts.
  if (!o.skipObjects) {
    listObjectStarts(l, h.objectStartTable, h.objectCount);
    if (g.layoutTraits().listsObjectWords)
      listObjectWords(l, h.objectWordTable, h.objectCount);
  }
  if (!o.skipSystemMessages) {
    // An early database's table address is already system message 0, and
    // such a database always has 32.
    if (g.layoutTraits().indexedSystemMessages)
      listTextSection(p, "System message", g.peekWord(h.systemMessageTable),
                      h.systemMessageCount);
    else
      listTextSection(p, "System message", h.systemMessageTable,
                      kEarlySystemMessages);
  }
  // Only a Spectrum has this system variable. It holds the address of the character bitmaps, so
  // the word is read first and the dump starts where it points.
  if (!o.skipGraphics && g.machine == Machine::Spectrum)
    dumpUdgBitmap(l, g.peekWord(kUdgVariable));
}
