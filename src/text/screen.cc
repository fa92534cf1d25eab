// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/screen.h"

namespace dorvane::text {

// Keeps the machine's current line and passes finished lines to a layout, of which the plain one
// writes them out without trailing blanks. Screen overwrites characters in line_ at column_, while
// shown_ marks how much the layout already has, so that finishLine() and show() hand over only the
// rest.
void PlainLines::text(std::string_view piece) {
  for (char c : piece) {
    if (c == ' ') {
      ++blanks_;
      continue;
    }
    out_.append(blanks_, ' ');
    blanks_ = 0;
    out_ += c;
  }
}

void PlainLines::lineEnd(bool) {
  blanks_ = 0;
  out_ += '\n';
}

void Screen::finishLine(bool soft) {
  if (shown_ < line_.size())
    layout_.text(std::string_view(line_).substr(shown_));
  layout_.lineEnd(soft);
  line_.clear();
  shown_ = 0;
  column_ = 0;
  if (row_ < height_ - 1)
    ++row_;
}

void Screen::put(uint8_t ch) {
  if (ch == '\n') {
    finishLine(false);
    return;
  }
  if (ch == '\b') {
    if (column_ > 0)
      --column_;
    return;
  }
  if (column_ == width_)
    finishLine(true);
  const size_t at = static_cast<size_t>(column_);
  if (at < line_.size())
    line_[at] = static_cast<char>(ch);
  else
    line_ += static_cast<char>(ch);
  ++column_;
}

void Screen::clear() {
  // Backspaces can bring the column to 0 while the line still holds characters, so both are
  // tested.
  if (column_ > 0 || !line_.empty())
    finishLine(false);
  row_ = 0;
}

void Screen::toRow(int target) {
  if (column_ > 0 || !line_.empty())
    finishLine(false);
  // Calls the layout directly because finishLine() would hold row_ at the last row. With height
  // 22, going from row 5 to 23 ends 18 lines, then row_ drops back to 21.
  for (; row_ < target; ++row_)
    layout_.lineEnd(false);
  if (row_ > height_ - 1)
    row_ = height_ - 1;
}

void Screen::show() {
  if (shown_ < line_.size()) {
    layout_.text(std::string_view(line_).substr(shown_));
    shown_ = line_.size();
  }
  layout_.show();
}

void Screen::countLine(size_t length) {
  const size_t width = static_cast<size_t>(width_);
  // Rounds up: at width 32, 32 characters take one row and 33 take two.
  const size_t rows = length == 0 ? 1 : (length + width - 1) / width;
  for (size_t i = 0; i < rows && row_ < height_ - 1; ++i)
    ++row_;
}

}  // namespace dorvane::text
