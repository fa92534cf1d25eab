// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/reflow.h"

namespace dorvane::text {

void Reflow::writeCut(std::string_view word) {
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

void Reflow::text(std::string_view piece) {
  for (char c : piece) {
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
}

void Reflow::lineEnd(bool soft) {
  if (soft) {
    // A word the screen split simply goes on; only a run of blanks at the
    // break shrinks.
    if (word_.empty() && !partWritten_ && blanks_ > 0)
      blanks_ = 1;
    return;
  }
  if (!word_.empty())
    placeWord();
  blanks_ = 0;
  partWritten_ = false;
  out_ += '\n';
  column_ = 0;
}

void Reflow::show() {
  if (word_.empty())
    return;
  placeWord();
  partWritten_ = true;
}

}  // namespace dorvane::text
