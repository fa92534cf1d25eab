// SPDX-License-Identifier: GPL-3.0-or-later
// The player's meta commands, lines that begin with '#' and never reach
// the game: #undo, #save FILE, #restore FILE, #restart, #transcript FILE,
// #flags, #objects, #quit, #help.
//
// #undo goes back to the prompt before the last command: the state and
// the random generator as they were there, the last kUndoTurns turns of
// them kept.  #restore does what LOAD does, #restart what END answered
// with a wish to play on does.
#ifndef DORVANE_ENGINE_META_H_
#define DORVANE_ENGINE_META_H_

#include <string>

#include "engine/actions.h"
#include "engine/session.h"

namespace dorvane::engine {

/// Reads the turn's command into `line`, carrying out the meta commands
/// before it.  Next when a command was read; Describe (#restore), NewGame
/// (#restart) or Stop (#quit, or the end of the input) otherwise.
Outcome readCommand(Session& s, std::string& line);

/// The meta commands' help, one line per command.
extern const char* const kMetaHelp[];

}  // namespace dorvane::engine

#endif  // DORVANE_ENGINE_META_H_
