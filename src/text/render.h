// Turning one database character code into output, by machine and mode.
#ifndef DORVANE_TEXT_RENDER_H_
#define DORVANE_TEXT_RENDER_H_

#include <cstdint>

/// The CPC's inverse video, toggled by code 9 in ZXML.  Never reset, so it
/// carries from one text and one section to the next.
extern bool cpcInverse;

/// Renders `code` in the current mode ('T' plain, 'Z' ZXML; anything else
/// writes nothing).  Spectrum controls read their parameters at `cursor`
/// and advance it.
void renderCode(uint8_t code, uint16_t& cursor);

/// Prints the token for a code from 165 to 255 of a later database.
void expandToken(uint8_t code, uint16_t& cursor);

/// Back to the state at start-up: inverse off, token index forgotten.
void resetRender();

#endif  // DORVANE_TEXT_RENDER_H_
