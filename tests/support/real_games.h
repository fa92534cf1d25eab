// SPDX-License-Identifier: GPL-3.0-or-later
// The real games kept beside the repository (../shared/real-games, see its
// README), never in it: tests that read them skip when they are absent.
#ifndef DORVANE_TESTS_SUPPORT_REAL_GAMES_H_
#define DORVANE_TESTS_SUPPORT_REAL_GAMES_H_

#include <string>

#include "support/layers.h"

namespace dorvane::support {

/// The path of `name` among the real games, or "" when it is not there.
/// DORVANE_REAL_GAMES names the directory; otherwise it is looked for
/// beside the checkout, and beside the folder of worktrees it may be in.
std::string realGame(const std::string& name);

/// The reason a test gives when it skips for want of `name`.
std::string missingRealGame(const std::string& name);

}  // namespace dorvane::support

#endif  // DORVANE_TESTS_SUPPORT_REAL_GAMES_H_
