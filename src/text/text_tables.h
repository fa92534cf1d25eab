// SPDX-License-Identifier: GPL-3.0-or-later
// The ways database texts are printed: one text by number, a whole listed
// section, a system message during the walk-through, and any stored text
// from where the output stands (the engine's way).
#ifndef DORVANE_TEXT_TEXT_TABLES_H_
#define DORVANE_TEXT_TEXT_TABLES_H_

#include <cstdint>

#include "text/printer.h"

namespace dorvane::text {

/// Prints text `n` of the pointer table at `table`, from column 0, with no
/// newline before or after.
void printIndexedText(Printer& p, uint16_t table, uint8_t n);

/// Lists `count` texts that lie one after another from `first`, each under
/// a heading with the address where the walk found it.
void listTextSection(Printer& p, const char* name, uint16_t first, uint8_t count);

/// Prints the stored text at `at` from the column where the output
/// stands, with no newline before or after.
void printStoredText(Printer& p, uint16_t at);

/// Prints system message `n` during a game.  An early database's message
/// continues from the column where the output stands.
void printSystemMessage(Printer& p, uint8_t n);

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_TEXT_TABLES_H_
