// SPDX-License-Identifier: GPL-3.0-or-later
// Compiling an Inform 6 program into a version 5 story with the Inform 6
// compiler (Debian: inform6-compiler), run without a shell.
#ifndef DORVANE_STORY_STORY_COMPILER_H_
#define DORVANE_STORY_STORY_COMPILER_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace dorvane::story {

/// The compiler to run: `named` as it is when it holds a '/', else looked
/// for on `path` (the value of PATH), as is inform6 when `named` is
/// empty; "" when there is none.
std::string findInformCompiler(const std::string& named, const char* path);

/// Compiles `source` with `compiler` in a directory of its own, named for
/// `programName`, made where the system keeps temporary files (TMPDIR, or
/// /tmp), and returns the story; the caller writes it where it is wanted.
/// The compiler's messages, but for its banner, go to `messages`.  The
/// directory is removed however the compile ends: a failure stops the run
/// (exit code 1, the problem told after `programName`), and a signal that
/// ends the program is held until the directory is gone.
std::vector<uint8_t> compileStory(const std::string& programName,
                                  const std::string& source, const std::string& compiler,
                                  FILE* messages);

}  // namespace dorvane::story

#endif  // DORVANE_STORY_STORY_COMPILER_H_
