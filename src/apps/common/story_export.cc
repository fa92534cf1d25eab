// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/common/story_export.h"

#include <cstdlib>

#include "apps/common/program.h"
#include "base/stop.h"
#include "base/version.h"
#include "story/story.h"

namespace dorvane::apps {

// Makes the two things a story build starts from: the Inform source of a game and the path of the
// compiler. The two functions share no state. A caller that wants only the source needs no
// compiler.
std::string informProgram(const quill::Game& game, const StoryChoice& choice,
                          const std::string& writer) {
  // Appended piece by piece: g++ 12 warns falsely (-Warray-bounds) about
  // a literal added to a temporary string.
  std::string play = kPlayer;
  play += " --reflow --seed ";
  play += std::to_string(choice.seed);
  // noWait goes both into this command and into `scripted` below, so the command in the source
  // matches the way it was generated: seed 7 gives "dorvane-play --reflow --seed 7 --no-wait".
  if (choice.noWait)
    play += " --no-wait";
  return story::informSource(game, {.seed = choice.seed,
                                    .scripted = choice.noWait,
                                    .sourceName = choice.gamePath,
                                    .writtenBy = writer + " " DORVANE_VERSION,
                                    .playCommand = play});
}

std::string informCompilerOnPath(const std::string& asker, const std::string& orElse) {
  const std::string compiler = story::findInformCompiler("", getenv("PATH"));
  // stopRun does not return, so a caller never receives an empty path.
  if (compiler.empty())
    base::stopRun(kExitFailure,
                  asker +
                      " needs the Inform 6 compiler, inform6, which is not on PATH; "
                      "install it with: apt-get install inform6-compiler" +
                      orElse + "\n");
  return compiler;
}

}  // namespace dorvane::apps
