// SPDX-License-Identifier: GPL-3.0-or-later
// Temporary files for tests: snapshots, standard input, captured output.
#ifndef DORVANE_TESTS_SUPPORT_TEMP_FILES_H_
#define DORVANE_TESTS_SUPPORT_TEMP_FILES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "support/layers.h"

namespace dorvane::support {

/// A fresh path, unique within this process, in a per-process directory
/// under TEST_TMPDIR, TMPDIR or /tmp that is removed when the process ends.
/// The file name ends with `name`; nothing is created at the path.
std::string tempPath(const std::string& name);

/// Writes `bytes` to tempPath(name) and returns that path.
std::string writeFile(const std::string& name,
                      const std::vector<uint8_t>& bytes);

/// The whole content of the file at `path`; throws when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace dorvane::support

#endif  // DORVANE_TESTS_SUPPORT_TEMP_FILES_H_
