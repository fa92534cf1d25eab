// SPDX-License-Identifier: GPL-3.0-or-later
// Printing stored texts: the game, the renderer that writes them out, and
// the token index that grows as tokens are printed.  A text is printed
// from wherever its renderer stands, with no newline before or after.
#ifndef DORVANE_TEXT_PRINTER_H_
#define DORVANE_TEXT_PRINTER_H_

#include <cstdint>

#include "quill/game.h"
#include "quill/texts.h"
#include "text/render.h"

namespace dorvane::text {

struct Printer {
  Printer(const quill::Game& game, Renderer& renderer)
      : game(game), renderer(renderer), tokens(game) {}

  const quill::Game& game;
  Renderer& renderer;
  quill::TokenTable tokens;
};

/// Prints the stored text at `at`.
void printStoredText(Printer& p, uint16_t at);

/// Prints text `n` of the pointer table at `table`.
void printIndexedText(Printer& p, uint16_t table, uint8_t n);

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_PRINTER_H_
