// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/reflow.h"

#include <algorithm>

#include "text/soft_break.h"

namespace dorvane::text {

namespace {

// Joins the screen's lines into paragraphs and wraps them again, in two stages. text() and
// lineEnd() collect a line in line_, and feed() passes it on through put(), which builds words
// that placeWord() writes to out_. While open_ is set, feed() passes nothing on, so settle() has
// to decide the break first.
bool blanksOnly(std::string_view s) {
  return s.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

// ------------------------------------------------------------ joining

// Settles the open break with as much of the next line as has come.
void Reflow::settle() {
  if (!open_)
    return;
  open_ = false;
  switch (joinAtSoftBreak(previous_, line_, words_)) {
    case Join::Nothing: break;
    case Join::Blank:
      put(' ');
      // The join has supplied its one blank, so the line's own leading blanks are skipped; the
      // other joins keep them.
      fed_ = std::min(line_.find_first_not_of(' '), line_.size());
      break;
    case Join::Break: endLine(); break;
  }
}

// Hands the wrapping the current line up to its last character that is
// not a blank: blanks wait for what follows them.
void Reflow::feed() {
  if (open_)
    return;
  const size_t last = line_.find_last_not_of(' ');
  for (; last != std::string::npos && fed_ <= last; ++fed_)
    put(line_[fed_]);
}

void Reflow::text(std::string_view piece) {
  line_.append(piece);
  feed();
}

void Reflow::lineEnd(bool soft) {
  settle();
  if (blanksOnly(line_)) {
    // Text in progress needs its own newline first; the second endLine() then makes the empty
    // line.
    if (column_ > 0 || !word_.empty())
      endLine();
    endLine();
  } else if (soft) {
    feed();
    previous_.swap(line_);
    open_ = true;
  } else {
    feed();
    endLine();
  }
  line_.clear();
  fed_ = 0;
}

void Reflow::show() {
  if (open_ && !blanksOnly(line_))
    settle();
  feed();
  if (word_.empty())
    return;
  placeWord();
  // The word's start is already in out_, so put() writes the rest directly and cuts it at the
  // width instead of moving the word down.
  partWritten_ = true;
}

// ------------------------------------------------------------ wrapping

void Reflow::writeCut(std::string_view word) {
  // With width 10 and column 0, a word of 23 is written as 10, 10 and 3, leaving column_ at 3.
  while (column_ + word.size() > width_) {
    const size_t room = width_ - column_;
    out_.append(word.substr(0, room));
    out_ += '\n';
    word.remove_prefix(room);
    column_ = 0;
  }
  out_.append(word);
  column_ += word.size();
}

void Reflow::placeWord() {
  const size_t length = word_.size();
  // With width 10, column 6 and one blank, a word of 3 still fits; a word of 4 would make 11 and
  // starts the next line.
  if (column_ > 0 && column_ + blanks_ + length > width_) {
    out_ += '\n';
    column_ = 0;
    blanks_ = 0;
  }
  if (column_ == 0 && blanks_ + length > width_)
    blanks_ = 0;
  out_.append(blanks_, ' ');
  column_ += blanks_;
  blanks_ = 0;
  writeCut(word_);
  word_.clear();
}

void Reflow::put(char c) {
  if (c == ' ') {
    if (!word_.empty())
      placeWord();
    partWritten_ = false;
    ++blanks_;
  } else if (partWritten_) {
    writeCut(std::string_view(&c, 1));
  } else {
    word_ += c;
  }
}

void Reflow::endLine() {
  if (!word_.empty())
    placeWord();
  blanks_ = 0;
  partWritten_ = false;
  out_ += '\n';
  column_ = 0;
}

}  // namespace dorvane::text
