// SPDX-License-Identifier: GPL-3.0-or-later
// What each machine's character codes mean, decoded once for every
// renderer: plain text (text/plain_text.h), ZXML (text/zxml_text.h) and
// Unicode (text/reader_text.h).  A code is a character of the machine's
// set or a control.  A Spectrum control reads its parameters at the text's
// cursor and moves it past them, so that they are never mistaken for
// codes.  A later Spectrum database's codes from 165 are tokens: their
// letters are decoded in turn, and a control among them takes its
// parameters from the text that holds the token.
#ifndef DORVANE_TEXT_DECODER_H_
#define DORVANE_TEXT_DECODER_H_

#include <cstdint>

#include "quill/game.h"
#include "quill/texts.h"

namespace dorvane::text {

enum class CodeKind : uint8_t {
  Character,  // a character of the machine's set
  Unknown,    // a control code the machine shows as a character (the CPC's)
  Newline,
  Backspace,
  Comma,    // the Spectrum's print comma: on to the next half of the line
  Tab,      // the Spectrum's TAB to column `value`
  Colour,   // a Spectrum colour or attribute control
  Inverse,  // the CPC's inverse video, toggled
  Control,  // any other control code: it shows nothing
  Keyword,  // an early Spectrum database's code from 165, a BASIC keyword
};

/// The Spectrum's colour and attribute controls, codes 16 to 21.
enum class Attribute : uint8_t { Ink, Paper, Flash, Bright, Inverse, Over };

/// One code: `code` is the machine's (a Commodore 64 code normalised),
/// `raw` the code as the text holds it; `value` is a TAB's column or a
/// colour's parameter.
struct Decoded {
  CodeKind kind;
  uint8_t code;
  uint8_t raw;
  uint8_t value = 0;
  Attribute attribute = Attribute::Ink;  // of a Colour
};

/// What decoded codes are rendered by.
class Renderer {
 public:
  /// A renderer that shows no colours steps over a colour control's
  /// parameter unread; `value` is then 0.
  explicit Renderer(bool showsColours) : showsColours(showsColours) {}
  virtual ~Renderer() = default;

  virtual void render(const Decoded& d) = 0;

  const bool showsColours;
};

/// Decodes `code` of a text of `game`, its parameters read at `cursor`,
/// and renders it: a token letter by letter.  `tokens` is the game's
/// token index, which grows as tokens are decoded.
void decodeCode(const quill::Game& game, quill::TokenTable& tokens, uint8_t code,
                uint16_t& cursor, Renderer& r);

/// Decodes and renders the stored text at `at`, up to its end code.
void decodeText(const quill::Game& game, quill::TokenTable& tokens, uint16_t at,
                Renderer& r);

/// A stored Commodore 64 code as every reader of C64 texts takes it.
uint8_t normaliseC64(uint8_t code);

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_DECODER_H_
