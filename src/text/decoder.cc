// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/decoder.h"

namespace dorvane::text {

namespace {

Decoded spectrumCode(const quill::Game& game, uint8_t code, uint16_t& cursor,
                     bool readColours) {
  Decoded d{CodeKind::Control, code, code};
  if (code >= quill::kFirstToken) {
    d.kind = CodeKind::Keyword;  // a later database's tokens never come here
  } else if (code >= 32) {
    d.kind = CodeKind::Character;
  } else if (code == 6) {
    d.kind = CodeKind::Comma;
  } else if (code == 8) {
    d.kind = CodeKind::Backspace;
  } else if (code == 13) {
    d.kind = CodeKind::Newline;
  } else if (code >= 16 && code <= 21) {
    d.kind = CodeKind::Colour;
    d.attribute = static_cast<Attribute>(code - 16);
    if (readColours)
      d.value = quill::readParameter(game, cursor);
    else
      ++cursor;
  } else if (code == 23) {
    // The column is the first parameter AND 31; the second is skipped
    // unread.
    d.kind = CodeKind::Tab;
    d.value = quill::readParameter(game, cursor) & 31;
    ++cursor;
  }
  // Every other control takes no parameter.
  return d;
}

Decoded cpcCode(uint8_t code) {
  Decoded d{CodeKind::Unknown, code, code};
  if (code >= 32)
    d.kind = CodeKind::Character;
  else if (code == 13 || code == 20)
    d.kind = CodeKind::Newline;
  else if (code == 9)
    d.kind = CodeKind::Inverse;
  else if (code == 31)
    d.kind = CodeKind::Control;
  return d;
}

Decoded c64Code(uint8_t raw) {
  const uint8_t code = normaliseC64(raw);
  Decoded d{CodeKind::Control, code, raw};
  if (code >= 32)
    d.kind = CodeKind::Character;
  else if (code == 13)
    d.kind = CodeKind::Newline;
  else if (code == 8)
    d.kind = CodeKind::Backspace;
  return d;
}

Decoded decode(const quill::Game& game, uint8_t code, uint16_t& cursor,
               bool readColours) {
  switch (game.machine) {
    case formats::Machine::Cpc: return cpcCode(code);
    case formats::Machine::C64: return c64Code(code);
    case formats::Machine::Spectrum: break;
  }
  return spectrumCode(game, code, cursor, readColours);
}

}  // namespace

// Capitals are stored as lower case plus 32 with bit 7 set; the order of
// the two steps matters.
uint8_t normaliseC64(uint8_t code) {
  if (code >= 65 && code <= 90)
    code = static_cast<uint8_t>(code + 32);
  return code & 127;
}

void decodeCode(const quill::Game& game, quill::TokenTable& tokens, uint8_t code,
                uint16_t& cursor, Renderer& r) {
  // Only the Spectrum's texts use tokens; a letter is seven bits, never a
  // token itself.
  if (code >= quill::kFirstToken && game.machine == formats::Machine::Spectrum &&
      game.layoutTraits().tokens) {
    quill::TokenWalk walk(game, tokens.entryFor(code));
    uint8_t letter;
    while (walk.next(letter))
      r.render(decode(game, letter, cursor, r.showsColours));
    return;
  }
  r.render(decode(game, code, cursor, r.showsColours));
}

void decodeText(const quill::Game& game, quill::TokenTable& tokens, uint16_t at,
                Renderer& r) {
  quill::TextWalk walk(game, at);
  uint8_t code;
  while (walk.next(code))
    decodeCode(game, tokens, code, walk.cursor(), r);
}

}  // namespace dorvane::text
