// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/common/arguments.h"

#include <cstring>

namespace dorvane::apps {

// Reads left to right and gives up at the first character that is not a digit. Leading zeros pass,
// so "007" is 7.
std::optional<uint64_t> wholeNumber(const char* text, uint64_t low, uint64_t high) {
  if (*text == '\0')
    return std::nullopt;
  uint64_t value = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9')
      return std::nullopt;
    // The test comes before the multiplication, so `value` cannot wrap even when `high` is the
    // largest uint64_t, and `digit > high` keeps the subtraction from wrapping. With `high` 255
    // and `value` 25, a 5 passes (250 / 10 is 25) but a 6 is refused (249 / 10 is 24).
    const unsigned digit = static_cast<unsigned>(*c - '0');
    // Past `high`, more digits cannot bring it back.
    if (digit > high || value > (high - digit) / 10)
      return std::nullopt;
    value = value * 10 + digit;
  }
  // Tested only after the last digit, since the first digits of a good number may lie below `low`.
  if (value < low)
    return std::nullopt;
  return value;
}

std::optional<int> programNumber(const char* text) {
  if (const std::optional<uint64_t> n = wholeNumber(text, 1, kLastProgramNumber))
    return static_cast<int>(*n);
  return std::nullopt;
}

std::optional<quill::LayoutChoice> layoutChoiceNamed(const char* word) {
  if (strcmp(word, "auto") == 0)
    return quill::LayoutChoice::detect();
  if (const std::optional<quill::Layout> layout = quill::layoutNamed(word))
    return quill::LayoutChoice::force(*layout);
  return std::nullopt;
}

}  // namespace dorvane::apps
