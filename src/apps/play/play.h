// SPDX-License-Identifier: GPL-3.0-or-later
// The dorvane-play program: from the command line to the exit code.
//   options.cc           the command line (getopt_long), usage and version
//   terminal_console.cc  the player at a terminal: line editing (libedit),
//                        keys, clearing the screen
//   play.cc              the road of a run: file, database, layout, console,
//                        then the engine's game
#ifndef DORVANE_APPS_PLAY_PLAY_H_
#define DORVANE_APPS_PLAY_PLAY_H_

#include <cstdio>

namespace dorvane::apps::player {

/// Where a run reads and writes.  At a terminal (when `input` is one) the
/// game is played with line editing.
struct PlayStreams {
  FILE* input = stdin;
  int output = 1;
  FILE* errors = stderr;
};

/// The whole run; returns the exit code.  main() is a thin wrapper.
int runPlay(int argc, char** argv, const PlayStreams& streams = {});

}  // namespace dorvane::apps::player

#endif  // DORVANE_APPS_PLAY_PLAY_H_
