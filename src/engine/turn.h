// SPDX-License-Identifier: GPL-3.0-or-later
// The turn: the frame every game runs in, one pass per command.
//   1. When a description is due, the location is described (or the
//      darkness), and flags 2 to 4 count down (engine/describe.h).
//   2. The process table: every entry, whatever its words.
//   3. A prompt (system message 2 to 5, at random), a command read as
//      the machine's line input takes it (input.h): an empty line is none.
//   4. Flags 31 and 32 count the command; flags 5 to 10 count down.
//   5. When the location has an exit for the verb, the player takes it.
//   6. Otherwise the response table: the entries whose words match the
//      command; when no action was carried out there, the game says it
//      cannot (system message 7 for a verb below 13, 8 from 13 on).
// The exits come before the response table, as the recorded sessions of
// real games show: an entry for a word that is also an exit of the
// location is never reached there.
//
// The frame is written twice more, and both must change with it:
//   - the Inform runtime (story/inform_runtime.inf) mirrors the engine
//     routine for routine, so that a story plays as the engine does;
//     tests/export/export_inform_test.cc plays both and compares them.
//     A story always begins at the database's start, never carried on;
//   - the -TR walk-through (walkthrough/) runs steps 1 to 6 but carries
//     out no condition or action, and tries the exits only when no entry
//     matched; it takes the line as typed, and a verb below 20 as a
//     direction.
// The rules the engine and the walk-through share are in quill: the
// flags' numbers and the turn count (flags.h), the command's verb and
// noun (parser.h), how they match an entry (condact.h) and an exit
// (connections.h).
#ifndef DORVANE_ENGINE_TURN_H_
#define DORVANE_ENGINE_TURN_H_

#include <cstdint>

#include "engine/actions.h"
#include "engine/session.h"

namespace dorvane::engine {

/// Where a game begins.
enum class Start : uint8_t {
  New,        // the database's start
  Restored,   // the state already in `s`, described first as LOAD does
  CarriedOn,  // the state already in `s`, as a snapshot caught it at the
              // prompt: the location is shown with nothing counting down,
              // and the first line read is the next command
};

/// Plays from `start` until the game ends or the input does.  An address
/// outside memory stops the run with a report of what was read; so do a
/// text past the bounds (text/text_budget.h) and a game that runs
/// kFramesWithoutInput frames without reading a line.
void playGame(Session& s, Start start = Start::New);

/// One pass of the frame; NewGame or Stop when the game asks for that.
Outcome playTurn(Session& s);

/// The state of a new game, the screen cleared, a description due.
void startGame(Session& s);

struct TableResult {
  bool acted = false;  // at least one action was carried out
  Outcome outcome = Outcome::Next;
};

/// Steps 2 and 6: the process table with `response` false, else the
/// entries of the response table that match `verb` and `noun`.
TableResult scanTable(Session& s, uint16_t table, bool response, uint8_t verb,
                      uint8_t noun);

/// Step 5: true when the player moved, and a description is due.
bool takeExit(Session& s, uint8_t verb);

}  // namespace dorvane::engine

#endif  // DORVANE_ENGINE_TURN_H_
