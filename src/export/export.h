// SPDX-License-Identifier: GPL-3.0-or-later
// The exports of a loaded game, for programs above this layer (the
// dorvane-export program in src/apps/export).  This header is the folder's
// table of contents:
//   words.h          vocabulary words as the exports show them
//   json_document.h  the whole database as a JSON document
//   map.h            the locations as a Graphviz graph
//   graphviz.h       rendering it with dot
//   catalog.h        one JSON line per file or program of many files
//   title.h          a game's name, as its opening screen shows it
//   ordered_pool.h   the catalogue's threads, and its fixed order
//   snapshot.h       a Spectrum image written as .z80, .szx or .sna
//   endless_frame.h  whether the game's frame can loop without reading a line
// (The game as an Inform 6 program and a Z-machine story: story/story.h.)
#ifndef DORVANE_EXPORT_EXPORT_H_
#define DORVANE_EXPORT_EXPORT_H_

#include "export/catalog.h"
#include "export/endless_frame.h"
#include "export/graphviz.h"
#include "export/json_document.h"
#include "export/map.h"
#include "export/ordered_pool.h"
#include "export/snapshot.h"
#include "export/title.h"
#include "export/words.h"

namespace dorvane::exports {

}  // namespace dorvane::exports

#endif  // DORVANE_EXPORT_EXPORT_H_
