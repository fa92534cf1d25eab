// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a program to run as the shell would, without running a shell.
#ifndef DORVANE_BASE_PROGRAM_PATH_H_
#define DORVANE_BASE_PROGRAM_PATH_H_

#include <string>

namespace dorvane::base {

/// The first executable `name` in the directories of `path` (the value of
/// PATH), or "" when there is none.
std::string findOnPath(const std::string& name, const char* path);

}  // namespace dorvane::base

#endif  // DORVANE_BASE_PROGRAM_PATH_H_
