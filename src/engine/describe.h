// SPDX-License-Identifier: GPL-3.0-or-later
// The description of where the player is: step 1 of every turn, and what
// #undo shows of where the game stands again.  Apart from the turn, so
// that the turn and the meta commands both stand on it.
#ifndef DORVANE_ENGINE_DESCRIBE_H_
#define DORVANE_ENGINE_DESCRIBE_H_

#include "engine/session.h"

namespace dorvane::engine {

/// Clears the screen where the machine does, then shows the location's
/// text and the objects there, after system message 1; in the dark only
/// system message 0.  Flags 2 to 4 count down unless `countsDown` is false
/// (#undo, which only shows the player where the game stands again).
void describeLocation(Session& s, bool countsDown = true);

}  // namespace dorvane::engine

#endif  // DORVANE_ENGINE_DESCRIBE_H_
