// SPDX-License-Identifier: GPL-3.0-or-later
// The words a game has whole: the witnesses --reflow asks when the
// screen's edge falls between two letters, to tell a blank the author left
// out there (counting on the edge to show it) from a word the screen split.
//
// Every stored text (locations, objects, messages, system messages) is
// laid out alone on the machine's screen from column 0, as the game shows
// it.  On each line, a run of letters and apostrophes is a word, unless the
// screen's edge cuts it: it begins at column 0 after a line that the edge
// broke after a letter or apostrophe, or it ends at the edge before one.
// Apostrophes at either end quote rather than spell and are dropped; words
// are kept in lower case.  The vocabulary adds its entries of one to three
// letters, which are whole words (a four-letter entry may be cut short).
//
// The habit is what the author did at the edges of those same texts where
// the words settle the question alone: where the two pieces are words and
// the joined word is not, the author left out a blank; where the joined
// word is one and the pieces are not, the screen split a word.  A game that
// does one at least three times as often as the other, over three such
// edges at least, has that habit.
#ifndef DORVANE_TEXT_GAME_WORDS_H_
#define DORVANE_TEXT_GAME_WORDS_H_

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "quill/game.h"

namespace dorvane::text {

enum class EdgeHabit { None, LeavesOutBlanks, SplitsWords };

struct GameWords {
  std::set<std::string, std::less<>> words;  // in lower case
  EdgeHabit habit = EdgeHabit::None;

  bool has(std::string_view word) const { return words.contains(word); }
  /// Whether `word` can be one of two words at an edge: a single letter
  /// only as "a" or "i", since the others the games have stand for exits
  /// and commands.
  bool hasPart(std::string_view word) const;
};

/// The runs of letters and apostrophes in `line`, the stuff of words.
/// Only ASCII letters count, so a machine's own characters join no word.
std::vector<std::string_view> wordRuns(std::string_view line);

/// A run as a word: in lower case, without the apostrophes that quote it.
std::string wordOf(std::string_view run);

/// The pieces of word on either side of an edge, in lower case and
/// without quoting apostrophes: the run of word characters that ends
/// `before` and the one that begins `after`.
struct EdgePieces {
  std::string before, after;
};
EdgePieces piecesAt(std::string_view before, std::string_view after);

/// Gathering stops once the texts laid out show this many characters for
/// each byte of the game's memory; the words gathered by then stand.
const size_t kCharactersPerByte = 16;

/// The words and habit of `game`.  A text that runs outside memory, or
/// past the bound on one text (text_budget.h), adds the words of none of
/// its lines: the game reports it when it prints it.
GameWords gameWords(const quill::Game& game);

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_GAME_WORDS_H_
