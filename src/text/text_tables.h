// The three ways database texts are printed: one text by number, a whole
// listed section, and a system message during a game.
#ifndef DORVANE_TEXT_TEXT_TABLES_H_
#define DORVANE_TEXT_TEXT_TABLES_H_

#include <cstdint>

/// The complemented end code of a text on the loaded machine.
uint8_t endCode();

/// Prints text `n` of the pointer table at `table`, from column 0, with no
/// newline before or after.
void printIndexedText(uint16_t table, uint8_t n);

/// Lists `count` texts that lie one after another from `first`, each under
/// a heading with the address where the walk found it.
void listTextSection(const char* name, uint16_t first, uint8_t count);

/// Prints system message `n` during a game.
void printSystemMessage(uint8_t n);

#endif  // DORVANE_TEXT_TEXT_TABLES_H_
