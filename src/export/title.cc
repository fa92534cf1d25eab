// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/title.h"

#include <cctype>

namespace dorvane::exports {

namespace {

// The length of `word` at the start of `text`, in any case, when it stands
// there as a whole word; 0 otherwise.
size_t wordAt(const std::string& text, size_t at, const char* word) {
  size_t n = 0;
  for (; word[n] != '\0'; ++n)
    if (at + n >= text.size() ||
        tolower(static_cast<unsigned char>(text[at + n])) != word[n])
      return 0;
  if (at + n < text.size() && isalpha(static_cast<unsigned char>(text[at + n])))
    return 0;
  return n;
}

// Blanks and the punctuation a greeting trails off with: "...", "…", ":".
size_t pastTrailing(const std::string& text, size_t at) {
  while (at < text.size()) {
    if (text.compare(at, 3, "\xE2\x80\xA6") == 0)
      at += 3;
    else if (text[at] == ' ' || text[at] == '.' || text[at] == ':' || text[at] == ',' ||
             text[at] == '!' || text[at] == '-')
      ++at;
    else
      break;
  }
  return at;
}

}  // namespace

std::string titleOf(const std::vector<std::string>& lines) {
  if (lines.empty())
    return "";
  const std::string& first = lines[0];
  const size_t welcome = wordAt(first, 0, "welcome");
  if (welcome == 0)
    return first;
  size_t at = pastTrailing(first, welcome);
  if (const size_t to = wordAt(first, at, "to"); to > 0 && at > welcome)
    at = pastTrailing(first, at + to);
  if (at < first.size())
    return first.substr(at);
  // The greeting alone: the name stands on the next line, if there is one.
  return lines.size() > 1 ? lines[1] : first;
}

}  // namespace dorvane::exports
