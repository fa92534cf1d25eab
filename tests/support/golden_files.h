// SPDX-License-Identifier: GPL-3.0-or-later
// Golden files: expected output kept under tests/golden/, compared byte for
// byte.  After a deliberate change, rewrite them with
//   DORVANE_UPDATE_GOLDEN=1 ctest --test-dir BUILD -R <the tests>
// and review every changed line before committing.
#ifndef DORVANE_TESTS_SUPPORT_GOLDEN_FILES_H_
#define DORVANE_TESTS_SUPPORT_GOLDEN_FILES_H_

#include <string>

#include "support/layers.h"

namespace dorvane::support {

/// True when the golden files are being rewritten.
bool updatingGolden();

/// Expects `actual` to equal tests/golden/`name`, or writes it there when
/// updating.  A failure names the first line that differs.
void expectGolden(const std::string& name, const std::string& actual);

/// Where two long texts first differ: line, byte, both lines and sizes.
std::string firstDifference(const std::string& expected, const std::string& actual);

}  // namespace dorvane::support

#endif  // DORVANE_TESTS_SUPPORT_GOLDEN_FILES_H_
