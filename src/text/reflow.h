// SPDX-License-Identifier: GPL-3.0-or-later
// --reflow: the screen's lines joined back into the author's paragraphs
// and wrapped at whole words to another width.  The rule, exactly (the
// stories' runtime lays texts out the same way):
//
//  1. The text is laid out on the machine's screen as without --reflow:
//     the same column counting, the same breaks (text/screen.h).
//  2. A hard break (code 13 in a text, or a newline the engine writes)
//     ends a paragraph.  A line of blanks ends the paragraph too, and
//     stands as an empty line.
//  3. A soft break, one the screen made at its width, becomes nothing, one
//     blank or a line break (text/soft_break.h).  It is settled when the
//     next line ends, or when the text is shown after the next line has a
//     character that is not a blank: until then that line waits.
//  4. Each paragraph is wrapped at whole words to the width: a word goes on
//     the current line when the line's text, the blanks before the word and
//     the word fit in the width; otherwise it begins the next line, and
//     the blanks before it are dropped.  The blanks at the start of a
//     paragraph are kept when they fit with its first word.  A word longer
//     than the width is cut at the width.
//  5. Blanks at the end of a line are never written.
#ifndef DORVANE_TEXT_REFLOW_H_
#define DORVANE_TEXT_REFLOW_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "text/game_words.h"
#include "text/screen.h"

namespace dorvane::text {

class Reflow : public LineLayout {
 public:
  /// `words` judge the breaks at the screen's edge (text/game_words.h);
  /// `width` is at least 1.
  Reflow(std::string& out, size_t width, GameWords words = {})
      : out_(out), width_(width), words_(std::move(words)) {}
  void text(std::string_view piece) override;
  void lineEnd(bool soft) override;
  /// Settles a soft break whose next line has begun, and writes the word
  /// in progress; the rest of that word, if more comes, follows it on the
  /// same line.
  void show() override;
  void wrapAt(size_t width) override { width_ = width; }

 private:
  // Joining the machine's lines.
  void settle();
  void feed();

  // Wrapping the paragraphs.
  void put(char c);
  void endLine();
  void placeWord();
  void writeCut(std::string_view word);

  std::string& out_;
  size_t width_;
  const GameWords words_;

  std::string line_;      // the machine's current line so far
  size_t fed_ = 0;        // how much of it went to the wrapping
  std::string previous_;  // the line before, while its soft break is open
  bool open_ = false;

  size_t column_ = 0;   // of the output line
  size_t blanks_ = 0;   // before the word in progress, not yet written
  std::string word_;    // the word in progress
  bool partWritten_ = false;  // show() wrote the start of the word in progress
};

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_REFLOW_H_
