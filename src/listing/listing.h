// SPDX-License-Identifier: GPL-3.0-or-later
// The database listing, section by section, in the order it is written:
//   database.cc     the header line and the order of the sections
//   condact.cc      the response and process tables
//   (the object, location and message texts: text/text_tables.h)
//   connections.cc  the connections
//   vocabulary.cc   the vocabulary, and words by number
//   objects.cc      the initial object positions and the object words
//   (the system messages: text/text_tables.h)
//   graphics.cc     the Spectrum's user-defined graphics as an X bitmap
#ifndef DORVANE_LISTING_LISTING_H_
#define DORVANE_LISTING_LISTING_H_

#include <cstdint>
#include <cstdio>

#include "quill/game.h"
#include "quill/vocabulary.h"
#include "text/printer.h"

namespace dorvane::listing {

struct ListingOptions {
  bool verbose = false;  // annotate with the texts that parameters name
  bool skipConditions = false;
  bool skipObjects = false;
  bool skipMessages = false;
  bool skipConnections = false;
  bool skipLocations = false;
  bool skipVocabulary = false;
  bool skipSystemMessages = false;
  bool skipGraphics = false;
};

/// One listing of one game: where it is written, with what options, and
/// the indexes that grow as it goes.
struct Listing {
  Listing(const quill::Game& game, text::Output& out, const ListingOptions& options,
          FILE* warnings)
      : game(game), printer(game, out), words(game), options(options),
        warnings(warnings) {}

  const quill::Game& game;
  text::Printer printer;
  quill::WordIndex words;
  const ListingOptions& options;
  FILE* warnings;  // standard error

  text::Output& out() { return printer.out; }
  text::OutputStream& stream() { return printer.out.stream; }
};

// database.cc
void listDatabase(Listing& l);

// condact.cc
void listCondActTable(Listing& l, uint16_t table);

// connections.cc
void listConnections(Listing& l, uint16_t firstList, uint8_t locationCount);

// vocabulary.cc
void listVocabulary(Listing& l, uint16_t vocabulary);
/// The four letters of the first entry numbered `number`; nothing when
/// no entry carries it.
void printWordOf(Listing& l, uint8_t number);

// objects.cc
void listObjectStarts(Listing& l, uint16_t table, uint8_t objectCount);
void listObjectWords(Listing& l, uint16_t table, uint8_t objectCount);

// graphics.cc
void dumpUdgBitmap(Listing& l, uint16_t base);

}  // namespace dorvane::listing

#endif  // DORVANE_LISTING_LISTING_H_
