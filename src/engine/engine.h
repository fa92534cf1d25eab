// SPDX-License-Identifier: GPL-3.0-or-later
// The engine: a Quill game played as its own interpreter played it.  This
// header is the folder's table of contents, each file standing only on
// those above it:
//   state.h      the flags and the objects' locations, the count-downs
//   console.h    the player's side: text shown, lines read, waits
//   session.h    one game in play: database, state, screen, console
//   display.h    printing texts, numbers and lines through the screen
//   input.h      the command line as the machine's input takes it, and
//                the answers to questions
//   save_file.h  saved games
//   conditions.h the conditions
//   actions.h    the actions, and what each makes of the table's scan
//   describe.h   the description of the location, for the turn and #undo
//   meta.h       the player's # commands, #undo among them
//   turn.h       the frame of a turn: describe, process, prompt, move,
//                respond; and playGame, which runs it.  Where else the
//                turn is written, and what it shares with them
#ifndef DORVANE_ENGINE_ENGINE_H_
#define DORVANE_ENGINE_ENGINE_H_

#include "engine/actions.h"
#include "engine/conditions.h"
#include "engine/console.h"
#include "engine/describe.h"
#include "engine/display.h"
#include "engine/input.h"
#include "engine/meta.h"
#include "engine/save_file.h"
#include "engine/session.h"
#include "engine/state.h"
#include "engine/turn.h"

namespace dorvane::engine {

}  // namespace dorvane::engine

#endif  // DORVANE_ENGINE_ENGINE_H_
