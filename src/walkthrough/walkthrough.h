// SPDX-License-Identifier: GPL-3.0-or-later
// Run mode (-TR): a walk through the game, and this folder's one header.
// The loop describes, prompts, reads a command, looks it up in the
// response table and otherwise moves the player; conditions and actions
// are never carried out.  Its turn is the engine's frame without them
// (engine/turn.h): the rules both follow (the flags' numbers, the turn
// count, the command's words, the no-noun entries, the exits) come from
// quill, the text from text.
//
// Unlike the engine, the walk keeps its -TR quirks: it reads the tables
// through the pointer base as they were when the game began, writes the
// *F and *O lines straight to the output, clears its screen with 24
// newlines, takes each line as typed (not as the machine's line input
// keeps it), and takes a verb below 20 as a direction.
#ifndef DORVANE_WALKTHROUGH_WALKTHROUGH_H_
#define DORVANE_WALKTHROUGH_WALKTHROUGH_H_

#include <cstdint>
#include <cstdio>

#include "base/random.h"
#include "quill/flags.h"
#include "quill/game.h"
#include "text/output_stream.h"
#include "text/plain_text.h"
#include "text/printer.h"
#include "text/stream_sink.h"

namespace dorvane::walkthrough {

struct GameState {
  // The walk changes only the turns, the last command's words and the
  // player's location (quill/flags.h).
  uint8_t flags[quill::kFlagCount] = {};
  // 255 entries, not 256: object numbers 0 to 254.
  uint8_t objectLocation[255] = {};
};

/// One walk through a game, reading its commands from `input` and writing
/// its texts to `stream`, where a broken line continues at the margin.
struct WalkThrough {
  WalkThrough(const quill::Game& game, text::OutputStream& stream, FILE* input)
      : sink(stream, game.machineTraits().screenWidth),
        plain(sink),
        printer(game, plain),
        input(input) {}

  text::StreamSink sink;
  text::PlainText plain;
  text::Printer printer;
  FILE* input;
  GameState state;
  base::Random random;  // the prompts; seeded with 1
};

/// The flags cleared, the objects where the start table puts them.
void resetGame(WalkThrough& w);

/// Plays until the input ends.  A read error stops the run.
void runGame(WalkThrough& w);

/// Prints system message `n`.  A later database's message counts its
/// width from column 0, as every text by number; an early database's
/// continues from the column where the output stands.
void printSystemMessage(WalkThrough& w, uint8_t n);

}  // namespace dorvane::walkthrough

#endif  // DORVANE_WALKTHROUGH_WALKTHROUGH_H_
