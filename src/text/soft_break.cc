// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/soft_break.h"

#include <algorithm>

namespace dorvane::text {

namespace {

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isStop(char c) {
  return std::string_view(".,!?;:").find(c) != std::string_view::npos;
}

bool endsSentence(char c) {
  return std::string_view(".!?:;").find(c) != std::string_view::npos;
}

bool startsSentence(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'' || c == '"' ||
         c == '(';
}

}  // namespace

// Neither view may be empty, since back() and front() are undefined on one; joinAtSoftBreak has
// found a non-blank in each before it calls.
bool blankAtEdge(std::string_view before, std::string_view after,
                 const GameWords& words) {
  const char x = before.back(), y = after.front();
  // The NUL that stands in for a missing character is no stop, blank or letter, so every test on
  // it fails.
  const char beforeX = before.size() > 1 ? before[before.size() - 2] : '\0';
  // A stop seen through the quote or bracket that closes after it.
  const bool closing = x == '\'' || x == '"' || x == ')';
  if (isStop(x) || (closing && isStop(beforeX)))
    return !isStop(y) && y != ')';
  if ((x == '-' && beforeX == ' ') || y == '(')
    return true;
  if (!isLetter(x) || !isLetter(y))
    return false;
  if (x >= 'a' && x <= 'z' && y >= 'A' && y <= 'Z')
    return true;
  const EdgePieces p = piecesAt(before, after);
  const bool first = words.hasPart(p.before), second = words.hasPart(p.after);
  // The joined word wins only while a piece is not a word itself. If "in", "to" and "into" are all
  // known, "in|to" goes on to the habit and, without one, gets a blank.
  if (words.has(p.before + p.after) && !(first && second))
    return false;
  switch (words.habit) {
    case EdgeHabit::LeavesOutBlanks: return true;
    case EdgeHabit::SplitsWords: return false;
    case EdgeHabit::None: break;
  }
  return first || second;
}

Join joinAtSoftBreak(std::string_view line, std::string_view next,
                     const GameWords& words) {
  const size_t lead = next.find_first_not_of(' ');
  if (lead == std::string_view::npos)
    return Join::Break;
  const size_t last = line.find_last_not_of(' ');
  if (last == std::string_view::npos)
    return Join::Break;  // a line of blanks joins nothing
  const size_t trailing = line.size() - last - 1;
  if (trailing == 0) {
    if (lead == 0)
      return blankAtEdge(line, next, words) ? Join::Blank : Join::Nothing;
    return lead == 1 ? Join::Blank : Join::Break;
  }
  if (lead > 0)
    return Join::Break;
  const char end = line[last];
  // next[0] is not a blank here, since lead is 0.
  if (end == '-' && last > 0 && isLetter(line[last - 1]) && isLetter(next[0]))
    return Join::Nothing;
  if (trailing >= 2 && line.find_first_not_of(' ') >= 2)
    return Join::Break;
  // find gives npos when N is a single word, and min turns that into its length.
  const size_t word = std::min(next.find(' '), next.size());
  // The 1 is the blank before the word. After "He stops." on a 32-column line trailing is 23, so
  // "Then" would have fitted (5 <= 23) and the line breaks; with trailing 4 it would not, and the
  // lines join.
  if (1 + word <= trailing && (endsSentence(end) || startsSentence(next[0])))
    return Join::Break;
  return Join::Blank;
}

}  // namespace dorvane::text
