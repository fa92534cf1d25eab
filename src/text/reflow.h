// SPDX-License-Identifier: GPL-3.0-or-later
// --reflow: the screen's lines joined back into paragraphs and wrapped at
// whole words to another width.  The rule, exactly (another program must
// lay texts out the same way):
//
//  1. The text is laid out on the machine's screen as without --reflow:
//     the same column counting, the same breaks (text/screen.h).
//  2. A soft break, one the screen made by itself at its width, is undone.
//     When the character before it was a blank, the run of blanks before
//     the break becomes one blank; otherwise the two lines join directly
//     (the machine split a word there).
//  3. A hard break (code 13 in a text, or a newline the engine writes)
//     ends a paragraph.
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

#include "text/screen.h"

namespace dorvane::text {

class Reflow : public LineLayout {
 public:
  Reflow(std::string& out, size_t width) : out_(out), width_(width) {}
  void text(std::string_view piece) override;
  void lineEnd(bool soft) override;
  /// Writes the word in progress; the rest of that word, if more comes,
  /// follows it on the same line.
  void show() override;

 private:
  void placeWord();
  void writeCut(std::string_view word);

  std::string& out_;
  size_t width_;
  size_t column_ = 0;   // of the output line
  size_t blanks_ = 0;   // before the word in progress, not yet written
  std::string word_;    // the word in progress
  bool partWritten_ = false;  // show() wrote the start of the word in progress
};

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_REFLOW_H_
