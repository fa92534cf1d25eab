// SPDX-License-Identifier: GPL-3.0-or-later
// The game as a program of its own: an Inform 6 source that plays it as
// the engine does, and that source compiled to a Z-machine story.  It
// stands beside the engine and never uses it: the Inform runtime holds
// the rules again, in Inform.  This header is the folder's table of
// contents:
//   inform_source.h   the game as an Inform 6 program; its runtime is
//                     inform_runtime.inf, embedded by the build
//   story_compiler.h  that program compiled by inform6 to a version 5 story
#ifndef DORVANE_STORY_STORY_H_
#define DORVANE_STORY_STORY_H_

#include "story/inform_source.h"
#include "story/story_compiler.h"

namespace dorvane::story {}  // namespace dorvane::story

#endif  // DORVANE_STORY_STORY_H_
