// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/listing.h"

namespace dorvane::listing {

void printText(Listing& l, uint16_t table, uint8_t n) {
  // Headings and the opening ";" go straight to the stream, past the sink, so the column it holds
  // may be left over from an earlier text.
  l.sink.setColumn(0);
  text::printIndexedText(l.printer, table, n);
}

// The sections in their fixed order, each behind its skip switch.
void listDatabase(Listing& l) {
  const ListingOptions& o = l.options;
  const quill::DatabaseHeader& h = l.game.header;
  const quill::Game& g = l.game;
  text::OutputStream& s = l.stream();
  s.printf("%4x: Player can carry %d objects.\n\n", h.headerAddress, h.carryLimit);
  if (!o.skipConditions) {
    s.printf("%4x: Response [Event] table\n", h.responseTable);
    listCondActTable(l, h.responseTable);
    s.printf("%4x: Process [Status] table\n", h.processTable);
    listCondActTable(l, h.processTable);
  }
  // The text tables hold pointers, so peekWord fetches the first one, the address of text 0; the
  // condition tables above are passed by their own address.
  if (!o.skipObjects)
    listTextSection(l, "Object", g.peekWord(h.objectTextTable), h.objectCount);
  if (!o.skipLocations)
    listTextSection(l, "Location", g.peekWord(h.locationTextTable), h.locationCount);
  if (!o.skipMessages)
    listTextSection(l, "Message", g.peekWord(h.messageTextTable), h.messageCount);
  // There is no separate count of connection lists: each location has one, so locationCount bounds
  // the walk.
  if (!o.skipConnections)
    listConnections(l, g.peekWord(h.connectionTable), h.locationCount);
  if (!o.skipVocabulary)
    listVocabulary(l, h.vocabulary);
  // The switch that drops the object texts also drops their starting places and words.
  if (!o.skipObjects) {
    listObjectStarts(l, h.objectStartTable, h.objectCount);
    if (g.layoutTraits().listsObjectWords)
      listObjectWords(l, h.objectWordTable, h.objectCount);
  }
  if (!o.skipSystemMessages) {
    // An early database's table address is already system message 0, and
    // such a database always has 32.
    if (g.layoutTraits().indexedSystemMessages)
      listTextSection(l, "System message", g.peekWord(h.systemMessageTable),
                      h.systemMessageCount);
    else
      listTextSection(l, "System message", h.systemMessageTable,
                      quill::kEarlySystemMessages);
  }
  // The bitmap's address is itself read from memory, and testing the machine first keeps that read
  // from happening on other machines.
  if (!o.skipGraphics && g.machine == formats::Machine::Spectrum)
    dumpUdgBitmap(l, g.peekWord(quill::kUdgVariable));
}

}  // namespace dorvane::listing
