// SPDX-License-Identifier: GPL-3.0-or-later
// What each machine's character codes mean, decoded once for every
// renderer: plain text (text/plain_text.h), ZXML (text/zxml_text.h) and
// Unicode (text/reader_text.h).  A code is a character of the machine's
// set or a control.  A Spectrum control reads its parameters at the text's
// cursor and moves it past them, so that they are never mistaken for
// codes.  A later Spectrum database's codes from 165 are tokens: their
// letters are decoded in turn, and a control among them takes its
// parameters from the text that holds the token.
//
// The decoding and the walks are always inlined, the walks templates over
// what renders each code, so that a renderer's loop over a text reads,
// decodes and renders a code in one step: with a call per code between
// the decoder and the renderer, a listing took a third longer.
#ifndef DORVANE_TEXT_DECODER_H_
#define DORVANE_TEXT_DECODER_H_

#include <cstdint>

#include "quill/game.h"
#include "quill/texts.h"
#include "text/text_budget.h"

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

/// A stored Commodore 64 code as every reader of C64 texts takes it.
/// Capitals are stored as lower case plus 32 with bit 7 set; the order of
/// the two steps matters.
inline uint8_t normaliseC64(uint8_t code) {
  if (code >= 65 && code <= 90)
    code = static_cast<uint8_t>(code + 32);
  return code & 127;
}

/// A Spectrum code below the tokens.  A renderer that shows no colours
/// has a colour's parameter stepped over unread (`readColours` false;
/// `value` is then 0).
[[gnu::always_inline]] inline Decoded decodeSpectrum(const quill::Game& game,
                                                     uint8_t code, uint16_t& cursor,
                                                     bool readColours) {
  Decoded d{CodeKind::Control, code, code};
  if (code >= quill::kFirstToken) {
    d.kind = CodeKind::Keyword;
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

[[gnu::always_inline]] inline Decoded decodeCpc(uint8_t code) {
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

[[gnu::always_inline]] inline Decoded decodeC64(uint8_t raw) {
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

/// What `code` means on `game`'s machine, its parameters read at
/// `cursor`.  A token code is not decoded here: decodeCode expands it.
[[gnu::always_inline]] inline Decoded decode(const quill::Game& game, uint8_t code,
                                             uint16_t& cursor, bool readColours) {
  switch (game.machine) {
    case formats::Machine::Cpc: return decodeCpc(code);
    case formats::Machine::C64: return decodeC64(code);
    case formats::Machine::Spectrum: break;
  }
  return decodeSpectrum(game, code, cursor, readColours);
}

/// Decodes `code` and calls `render` with it; a token's letters one by
/// one.  `tokens` is the game's token index, which grows as tokens are
/// decoded.
template <class Render>
[[gnu::always_inline]] inline void decodeCode(const quill::Game& game,
                                              quill::TokenTable& tokens, uint8_t code,
                                              uint16_t& cursor, bool readColours,
                                              Render&& render) {
  // Only the Spectrum's texts use tokens; a letter is seven bits, never a
  // token itself.
  if (code >= quill::kFirstToken && game.machine == formats::Machine::Spectrum &&
      game.layoutTraits().tokens) {
    quill::TokenWalk walk(game, tokens.entryFor(code));
    uint8_t letter;
    while (walk.next(letter))
      render(decode(game, letter, cursor, readColours));
    return;
  }
  render(decode(game, code, cursor, readColours));
}

/// Decodes the stored text at `at` up to its end code, calling `render`
/// for each code; returns the address after the end code, where the next
/// text of a section begins.  With a budget, each code rendered counts
/// against it, and one past a bound throws TextTooLong; without, as the
/// listing streams, the loop has no count at all.
template <class Render>
[[gnu::always_inline]] inline uint16_t decodeText(const quill::Game& game,
                                                  quill::TokenTable& tokens, uint16_t at,
                                                  bool readColours, Render&& render,
                                                  TextBudget* budget = nullptr) {
  quill::TextWalk walk(game, at);
  uint8_t code;
  if (budget == nullptr) {
    while (walk.next(code))
      decodeCode(game, tokens, code, walk.cursor(), readColours, render);
    return walk.cursor();
  }
  uint32_t left = budget->eachText;
  const auto counted = [&](const Decoded& d) __attribute__((always_inline)) {
    if (left == 0 || budget->left == 0) [[unlikely]]
      throw TextTooLong{at, left != 0};
    --left;
    --budget->left;
    render(d);
  };
  while (walk.next(code))
    decodeCode(game, tokens, code, walk.cursor(), readColours, counted);
  return walk.cursor();
}

/// What renders decoded texts, to whatever it writes: the printer's view
/// of plain text, ZXML and Unicode alike.  Each renderer implements both
/// with the walks above, calling its own rendering of a code, always
/// inlined, from them.
class Renderer {
 public:
  virtual ~Renderer() = default;
  /// Renders the stored text at `at`; returns the address after its end.
  virtual uint16_t renderText(const quill::Game& game, quill::TokenTable& tokens,
                              uint16_t at) = 0;
  /// Renders one code, its parameters read at `cursor`.
  virtual void renderCode(const quill::Game& game, quill::TokenTable& tokens,
                          uint8_t code, uint16_t& cursor) = 0;

  /// What the texts rendered may expand to; none for a stream.
  TextBudget* budget = nullptr;
};

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_DECODER_H_
