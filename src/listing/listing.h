// SPDX-License-Identifier: GPL-3.0-or-later
// The database listing and every text of it: the headings, the names of
// conditions and actions in their field, and in a verbose listing the
// texts that parameters name.  This header is the folder's table of
// contents, section by section in the order they are written:
//   database.cc             the header line and the order of the sections
//   condact_section.cc      the response and process tables
//   text_section.cc         the object, location and message texts, and
//                           the system messages
//   connections_section.cc  the connections
//   vocabulary_section.cc   the vocabulary, and words by number
//   objects_section.cc      the initial object positions and the object words
//   graphics.cc             the Spectrum's user-defined graphics as an X bitmap
// and the stream the database's texts are written to, with their
// continuation prefix:
//   listing_sink.h          the listing's character sink
#ifndef DORVANE_LISTING_LISTING_H_
#define DORVANE_LISTING_LISTING_H_

#include <cstdint>
#include <cstdio>

#include "listing/listing_sink.h"
#include "quill/game.h"
#include "quill/vocabulary.h"
#include "text/output_stream.h"
#include "text/plain_text.h"
#include "text/printer.h"
#include "text/zxml_text.h"

namespace dorvane::listing {

/// How the database's texts are written: as the screen shows them, or as
/// ZXML markup.
enum class RenderMode : uint8_t { Plain, Zxml };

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

/// One listing of one game: where it is written, how, with what options,
/// and the indexes that grow as it goes.
struct Listing {
  Listing(const quill::Game& game, text::OutputStream& stream, RenderMode mode,
          const ListingOptions& options, FILE* warnings)
      : game(game),
        sink(stream, game.machineTraits().screenWidth),
        plain(sink),
        zxml(stream, game.machine),
        printer(game,
                mode == RenderMode::Zxml ? static_cast<text::Renderer&>(zxml) : plain),
        words(game),
        options(options),
        warnings(warnings) {}

  const quill::Game& game;
  ListingSink sink;
  text::PlainText plain;
  text::ZxmlText zxml;
  text::Printer printer;  // through `plain` or `zxml`
  quill::WordIndex words;
  const ListingOptions& options;
  FILE* warnings;  // standard error

  text::OutputStream& stream() { return sink.stream(); }
};

// database.cc
void listDatabase(Listing& l);
/// Prints text `n` of the pointer table at `table`, counting its width
/// from column 0 whatever stands on the line before it.
void printText(Listing& l, uint16_t table, uint8_t n);

// text_section.cc
/// Lists `count` texts that lie one after another from `first`, each under
/// a heading with the address where the walk found it.
void listTextSection(Listing& l, const char* name, uint16_t first, uint8_t count);

// condact_section.cc
void listCondActTable(Listing& l, uint16_t table);

// connections_section.cc
void listConnections(Listing& l, uint16_t firstList, uint8_t locationCount);

// vocabulary_section.cc
void listVocabulary(Listing& l, uint16_t vocabulary);
/// The four letters of the first entry numbered `number`; nothing when
/// no entry carries it.
void printWordOf(Listing& l, uint8_t number);

// objects_section.cc
void listObjectStarts(Listing& l, uint16_t table, uint8_t objectCount);
void listObjectWords(Listing& l, uint16_t table, uint8_t objectCount);

// graphics.cc
void dumpUdgBitmap(Listing& l, uint16_t base);

}  // namespace dorvane::listing

#endif  // DORVANE_LISTING_LISTING_H_
