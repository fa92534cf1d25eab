// SPDX-License-Identifier: GPL-3.0-or-later
// The game as an Inform 6 program and a story, as dorvane (-TI, -T5) and
// dorvane-export (inform, z5) both write it: one program for one game,
// whichever of them writes it.
#ifndef DORVANE_APPS_COMMON_STORY_EXPORT_H_
#define DORVANE_APPS_COMMON_STORY_EXPORT_H_

#include <cstdint>
#include <string>

#include "quill/game.h"

namespace dorvane::apps {

struct StoryChoice {
  std::string gamePath;  // named in the program's heading
  uint32_t seed = 1;     // as dorvane-play --seed
  bool noWait = false;   // for play from a script, as dorvane-play --no-wait
};

/// The Inform 6 program, its heading naming `writer` (a program's name)
/// with the version of the build.
std::string informProgram(const quill::Game& game, const StoryChoice& choice,
                          const std::string& writer);

/// inform6 as found on PATH.  Without it the run stops (exit code 1):
/// "ASKER needs the Inform 6 compiler, inform6, which is not on PATH;
/// install it with: apt-get install inform6-compiler", then `orElse` (how
/// else to name one, or "").
std::string informCompilerOnPath(const std::string& asker, const std::string& orElse);

}  // namespace dorvane::apps

#endif  // DORVANE_APPS_COMMON_STORY_EXPORT_H_
