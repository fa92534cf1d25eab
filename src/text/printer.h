// SPDX-License-Identifier: GPL-3.0-or-later
// What printing database text needs: the game, the output, and the token
// index that grows as tokens are printed.
#ifndef DORVANE_TEXT_PRINTER_H_
#define DORVANE_TEXT_PRINTER_H_

#include "quill/game.h"
#include "quill/texts.h"
#include "text/output.h"

namespace dorvane::text {

struct Printer {
  Printer(const quill::Game& game, Output& out) : game(game), out(out), tokens(game) {}

  const quill::Game& game;
  Output& out;
  quill::TokenTable tokens;
};

/// An output for `game`'s screen width.
inline Output outputFor(const quill::Game& game, OutputStream& stream, RenderMode mode) {
  return Output(stream, game.machineTraits().screenWidth, mode);
}

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_PRINTER_H_
