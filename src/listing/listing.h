// The section listers of the database listing, in listing order.
#ifndef DORVANE_LISTING_LISTING_H_
#define DORVANE_LISTING_LISTING_H_

#include <cstdint>

// condact.cc: the response and process tables.
void listCondActTable(uint16_t table);
void listCondition(uint16_t& cursor);
void listAction(uint16_t& cursor);
void printFixedName(uint8_t index, const char* names);

extern const char conditionNames[];
extern const char earlyActionNames[];
extern const char c64ActionNames[];
extern const char laterActionNames[];

// connections.cc
void listConnections(uint16_t firstList, uint8_t locationCount);

// vocabulary.cc
void listVocabulary(uint16_t vocabulary);
void printWordOf(uint8_t number);
void printVocabChar(uint8_t stored);

// objects.cc
void listObjectStarts(uint16_t table, uint8_t objectCount);
void listObjectWords(uint16_t table, uint8_t objectCount);

// graphics.cc: the Spectrum's user-defined graphics as an X bitmap.
void dumpUdgBitmap(uint16_t base);

/// Forgets the action tables and the word index, which are built once per
/// run from the database in hand.
void resetListing();
void resetActionTables();
void resetWordIndex();

#endif  // DORVANE_LISTING_LISTING_H_
