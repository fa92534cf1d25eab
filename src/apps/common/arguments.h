// SPDX-License-Identifier: GPL-3.0-or-later
// The values the programs' options take, read one way for all of them.
#ifndef DORVANE_APPS_COMMON_ARGUMENTS_H_
#define DORVANE_APPS_COMMON_ARGUMENTS_H_

#include <cstdint>
#include <optional>

#include "quill/open_game.h"

namespace dorvane::apps {

/// The number that `text` writes in decimal digits alone (no sign, no
/// blank, nothing after it), when it lies from `low` to `high`.
std::optional<uint64_t> wholeNumber(const char* text, uint64_t low, uint64_t high);

/// --program: any program a file may hold, from 1; a file that holds
/// fewer refuses the number itself, saying what it holds.
inline constexpr uint64_t kLastProgramNumber = 2147483647;
std::optional<int> programNumber(const char* text);

/// --layout: "auto" tells the layout from the bytes, the name of a layout
/// forces it; nothing for any other word.
std::optional<quill::LayoutChoice> layoutChoiceNamed(const char* word);

}  // namespace dorvane::apps

#endif  // DORVANE_APPS_COMMON_ARGUMENTS_H_
