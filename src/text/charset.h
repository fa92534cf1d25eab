// SPDX-License-Identifier: GPL-3.0-or-later
// The characters of the three machines as a reader sees them on the
// screen, in Unicode.  Only printable codes are here; controls are the
// decoder's (text/decoder.h).
#ifndef DORVANE_TEXT_CHARSET_H_
#define DORVANE_TEXT_CHARSET_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/machine.h"

namespace dorvane::text {

/// The UTF-8 of the character that `code` shows on `machine`, or null when
/// it shows none that Unicode has: a user-defined graphic, a machine's own
/// pictures.  A Commodore 64 code is looked up as the listing normalises
/// it (normaliseC64, text/decoder.h).
const char* glyphOf(formats::Machine machine, uint8_t code);

/// The character of a code from 32 to 126 as ASCII has it; null for any
/// other code.
const char* asciiGlyph(uint8_t code);

/// What stands in the text for a code that shows a character with no
/// Unicode counterpart: U+FFFD.
extern const char kNoGlyph[];

/// `shown`, which holds a byte for each character the engine's screen
/// shows (PlainText's machine characters, text/plain_text.h), in UTF-8:
/// each character as glyphOf has it, kNoGlyph for one Unicode lacks; line
/// ends stay.  A Commodore 64 screen holds its codes normalised, which are
/// ASCII up to 126.
std::string inUnicode(formats::Machine machine, std::string_view shown);

/// The same in ASCII, as plain text shows it: "?" for every code from 127.
void inAscii(std::string& shown);

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_CHARSET_H_
