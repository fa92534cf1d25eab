// SPDX-License-Identifier: GPL-3.0-or-later
// What the three programs share in speaking for themselves, below them
// all.  This header is the folder's table of contents:
//   program.h      the programs' names, their exit codes, the version
//                  line, and the run that turns a stop into an exit code
//   arguments.h    the numbers and layout names of their command lines
//   load_notes.h   loading a program, and the lines written of what loading
//                  found
//   game_report.h  why an image holds no game, as dorvane-play and
//                  dorvane-export say it
//   story_export.h the game as the Inform 6 program and the story that
//                  dorvane and dorvane-export write alike
#ifndef DORVANE_APPS_COMMON_COMMON_H_
#define DORVANE_APPS_COMMON_COMMON_H_

#include "apps/common/arguments.h"
#include "apps/common/game_report.h"
#include "apps/common/load_notes.h"
#include "apps/common/program.h"
#include "apps/common/story_export.h"

namespace dorvane::apps {

}  // namespace dorvane::apps

#endif  // DORVANE_APPS_COMMON_COMMON_H_
