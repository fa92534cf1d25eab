// SPDX-License-Identifier: GPL-3.0-or-later
// A directory of the fuzzing process's own, for the files its runs write:
// in memory (/dev/shm) where there is one.  It is removed when the process
// exits; a crash or a timeout ends the process without that, so each new
// process first removes those whose process is gone.
#ifndef DORVANE_FUZZ_PRIVATE_DIRECTORY_H_
#define DORVANE_FUZZ_PRIVATE_DIRECTORY_H_

#include <string>

#include "support/layers.h"

namespace dorvane::support {

/// Makes the directory, empty, and returns its absolute path; aborts when
/// it cannot.  Called once, from LLVMFuzzerInitialize.
std::string makePrivateDirectory();

/// Removes everything in `directory`, which holds only plain files.
void emptyDirectory(const std::string& directory);

}  // namespace dorvane::support

#endif  // DORVANE_FUZZ_PRIVATE_DIRECTORY_H_
