// SPDX-License-Identifier: GPL-3.0-or-later
// The engine: a Quill game played as its own interpreter played it.  This
// header is the folder's table of contents:
//   session.h    one game in play: database, state, screen, console
//   state.h      the flags and the objects' locations
//   console.h    the player's side: text shown, lines read, waits
//   display.h    printing texts, numbers and lines through the screen
//   input.h      the prompt line and the answers to questions
//   conditions.h the conditions
//   actions.h    the actions, and what each makes of the table's scan
//   turn.h       the frame of a turn: describe, process, prompt, respond,
//                move; and playGame, which runs it
//   meta.h       the player's # commands, #undo among them
//   save_file.h  saved games
#ifndef DORVANE_ENGINE_ENGINE_H_
#define DORVANE_ENGINE_ENGINE_H_

#include "engine/actions.h"
#include "engine/conditions.h"
#include "engine/console.h"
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
