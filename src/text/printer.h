// SPDX-License-Identifier: GPL-3.0-or-later
// Printing stored texts: the game, the renderer that writes them out, and
// the token index that grows as tokens are printed.  A text is printed
// from wherever its renderer stands, with no newline before or after.
#ifndef DORVANE_TEXT_PRINTER_H_
#define DORVANE_TEXT_PRINTER_H_

#include <cstdint>

#include "quill/game.h"
#include "quill/texts.h"
#include "text/decoder.h"

namespace dorvane::text {

struct Printer {
  Printer(const quill::Game& game, Renderer& renderer)
      : game(game), renderer(renderer), tokens(game) {}

  const quill::Game& game;
  Renderer& renderer;
  quill::TokenTable tokens;
};

/// Prints one code of a text, its parameters read at `cursor`, which it
/// moves past them.
inline void printCode(Printer& p, uint8_t code, uint16_t& cursor) {
  p.renderer.renderCode(p.game, p.tokens, code, cursor);
}

/// Prints the stored text at `at`; returns the address after its end
/// code, where the next text of a section begins.
inline uint16_t printStoredText(Printer& p, uint16_t at) {
  return p.renderer.renderText(p.game, p.tokens, at);
}

/// Prints text `n` of the pointer table at `table`.
inline void printIndexedText(Printer& p, uint16_t table, uint8_t n) {
  printStoredText(p, quill::textAddress(p.game, table, n));
}

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_PRINTER_H_
