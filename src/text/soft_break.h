// SPDX-License-Identifier: GPL-3.0-or-later
// What --reflow makes of a soft break, one that the screen made at its
// width between a machine line L and the next line N.  The authors wrote
// for that width: they padded lines with blanks to end them or to keep a
// word whole, set titles apart with blanks, and where the edge fell between
// two words often left out the blank, since the edge showed one.
//
// t is the number of blanks that end L, b that begin L, n that begin N;
// w is N's first word, up to its first blank.  The first rule that applies:
//
//   N is all blanks                    a line break (N stands as an empty line)
//   t = 0, n = 0                       the edge fell between two characters:
//                                      blankAtEdge, below
//   t = 0, n = 1                       one blank (the word space at column 0)
//   t = 0, n >= 2                      a line break
//   t >= 1, n >= 1                     a line break (an indented paragraph, a
//                                      set line); N keeps its blanks
//   t >= 1, L ends in a letter and -,  nothing: the author's hyphen
//     N begins with a letter
//   t >= 2, b >= 2                     a line break (a centred line)
//   t >= 1, 1 + |w| <= t, and L's last a line break: the author padded the
//     non-blank is . ! ? : ; or w      line to end it, since w would have
//     begins with a capital, a digit,  fitted
//     ' " or (
//   otherwise                          one blank: the padding kept w whole
//
// At the edge, between L's last character x and N's first character y,
// the first rule that applies:
//
//   x, or x's stop before a closing ' " or ), is one of . , ! ? ; :
//                                      a blank, unless y is a stop or )
//   x is a dash (- after a blank), or y is (    a blank
//   x or y is not a letter             nothing ("your-|self", "dark|.")
//   x is a small letter, y a capital   a blank ("lead|NORTH")
//   the game has the joined word, and not both pieces as words
//                                      nothing ("th|e", "ki|dnapped")
//   the game has a habit (text/game_words.h)
//                                      a blank if it leaves out blanks,
//                                      nothing if it splits words
//   otherwise                          a blank if either piece is a word
//
// The pieces are the runs of letters and apostrophes on either side
// (piecesAt, text/game_words.h).
#ifndef DORVANE_TEXT_SOFT_BREAK_H_
#define DORVANE_TEXT_SOFT_BREAK_H_

#include <string_view>

#include "text/game_words.h"

namespace dorvane::text {

enum class Join {
  Nothing,  // the lines run on: a split word, a hyphen
  Blank,    // one blank between them, whatever blanks stood at the break
  Break,    // a line break, N keeping its blanks
};

/// The soft break between `line`, all the characters the screen had on
/// it, and `next`, known at least as far as the end of its first word.
Join joinAtSoftBreak(std::string_view line, std::string_view next,
                     const GameWords& words);

/// Whether the author meant a blank at an edge between two characters that
/// are not blanks: `before` ends with one, `after` begins with the other.
bool blankAtEdge(std::string_view before, std::string_view after, const GameWords& words);

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_SOFT_BREAK_H_
