// SPDX-License-Identifier: GPL-3.0-or-later
// Turning one database character code into output, by machine and mode.
#ifndef DORVANE_TEXT_RENDER_H_
#define DORVANE_TEXT_RENDER_H_

#include <cstdint>

#include "text/printer.h"

namespace dorvane::text {

/// Renders `code` in the output's mode ('T' plain, 'Z' ZXML; anything else
/// writes nothing).  Spectrum controls read their parameters at `cursor`
/// and advance it.
void renderCode(Printer& p, uint8_t code, uint16_t& cursor);

/// A stored Commodore 64 code as every reader of C64 texts takes it.
uint8_t normaliseC64(uint8_t code);

/// Prints the token for a code from 165 to 255 of a later database.
void expandToken(Printer& p, uint8_t code, uint16_t& cursor);

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_RENDER_H_
