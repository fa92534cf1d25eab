// SPDX-License-Identifier: GPL-3.0-or-later
// The Quill database format: everything that knows how a database lies in
// memory.  Every walk through a table is written here, once, and the
// listing, the walk-through and the engine read the database only through
// these.  So are the rules of play the walk-through and the engine share:
// the flags the interpreter knows, a command's verb and noun, and how
// they meet the tables and the exits.
//   layout.h       the three layouts and their tables: header offsets,
//                  conditions, actions with opcodes, names, parameters
//   header.h       finding the database and reading its header
//   game.h         a loaded game: memory, machine, layout, header; a read
//                  outside its memory, described
//   game_hash.h    what names a game: a hash of its memory
//   condact.h      response and process tables: entries, then conditions
//                  and actions with their parameters; how words match
//   connections.h  each location's exits, and the one a word takes
//   vocabulary.h   the words: by number, by text, in table order
//   objects.h      the object start and object word tables
//   flags.h        the flags the interpreter gives a meaning, the turns
//   running_state.h the flags and objects a snapshot caught, judged
//   texts.h        stored texts, system messages, tokens
//   detect.h       telling the layout from the bytes
//   read_through.h reading a whole database as its listing does, printing
//                  nothing: whether it stays inside memory
//   open_game.h    the one road from an image to a game: header, layout,
//                  checks, and the verdict when there is no game
//   parser.h       a typed command line as a verb and a noun
#ifndef DORVANE_QUILL_QUILL_H_
#define DORVANE_QUILL_QUILL_H_

#include "quill/condact.h"
#include "quill/connections.h"
#include "quill/detect.h"
#include "quill/flags.h"
#include "quill/game.h"
#include "quill/game_hash.h"
#include "quill/header.h"
#include "quill/layout.h"
#include "quill/objects.h"
#include "quill/open_game.h"
#include "quill/parser.h"
#include "quill/read_through.h"
#include "quill/running_state.h"
#include "quill/texts.h"
#include "quill/vocabulary.h"

namespace dorvane::quill {

}  // namespace dorvane::quill

#endif  // DORVANE_QUILL_QUILL_H_
