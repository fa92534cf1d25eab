// SPDX-License-Identifier: GPL-3.0-or-later
// Spectrum tapes for tests, written by hand as .tap files: each block its
// length, then flag, data and checksum.
#ifndef DORVANE_TESTS_SUPPORT_TAP_FILE_H_
#define DORVANE_TESTS_SUPPORT_TAP_FILE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "support/layers.h"

namespace dorvane::support {

/// A BASIC loader (10 LOAD ""CODE) and one CODE block named `name` holding
/// `memory` (64K) from 0x5C00 to the top: a game as many are kept on tape.
std::vector<uint8_t> windowTape(const std::vector<uint8_t>& memory,
                                const std::string& name = "quillgame");

}  // namespace dorvane::support

#endif  // DORVANE_TESTS_SUPPORT_TAP_FILE_H_
