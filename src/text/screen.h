// SPDX-License-Identifier: GPL-3.0-or-later
// The text screen of a game in play, as the machine's print routine fills
// it, and the layouts that turn its lines into the text a player reads.
//
// The screen wraps lazily, as the machines do: a character in the last
// column leaves the cursor beyond it, and the line is broken only when the
// next character comes.  A newline in that state takes the place of the
// break, so a text that fills its last line and then ends with a newline
// leaves no blank line (the authors padded their texts to the width and
// counted on that).  Every line the screen finishes ends either in a soft
// break, made by the screen at the width, or in a hard one, a newline; the
// layout decides what each becomes.
//
// The screen also keeps the row of its cursor (from 0 at the top, staying
// on the last row of the text while it scrolls), by which some messages
// are placed.
#ifndef DORVANE_TEXT_SCREEN_H_
#define DORVANE_TEXT_SCREEN_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/char_sink.h"

namespace dorvane::text {

/// Receives the screen's lines, piece by piece.
class LineLayout {
 public:
  virtual ~LineLayout() = default;
  /// Characters of the current line, following those given before.
  virtual void text(std::string_view piece) = 0;
  /// The end of the current line.
  virtual void lineEnd(bool soft) = 0;
  /// Writes out what it holds back, except blanks that may yet turn out
  /// to be trailing ones.
  virtual void show() = 0;
  /// What comes next is wrapped at `width`, at least 1, by a layout that
  /// wraps; the machine's lines ignore it.
  virtual void wrapAt(size_t) {}
};

/// The lines as the screen has them, each break a newline.  Blanks at the
/// end of a line are never written.
class PlainLines : public LineLayout {
 public:
  explicit PlainLines(std::string& out) : out_(out) {}
  void text(std::string_view piece) override;
  void lineEnd(bool soft) override;
  void show() override {}

 private:
  std::string& out_;
  size_t blanks_ = 0;  // held back until something follows them
};

/// The engine's character sink.
class Screen : public CharSink {
 public:
  Screen(LineLayout& layout, int width, int height)
      : layout_(layout), width_(width), height_(height) {}

  void put(uint8_t ch) override;
  /// The screen is cleared: a line in progress ends, the cursor goes to
  /// the top row.
  void clear();
  /// Moves the cursor to the start of row `target`, ending the line in
  /// progress and leaving blank lines down to it.  The target may lie
  /// below the rows the text scrolls in (a machine's line for messages).
  void toRow(int target);
  /// Hands the line in progress to the layout so far, and asks the layout
  /// to show what it holds.  Characters that overwrite shown ones after a
  /// backspace are lost.
  void show();
  /// A line the screen did not write itself (the prompt and the player's
  /// command), `length` characters long, counted in its rows.  The cursor
  /// must be at the start of a line.
  void countLine(size_t length);

  /// The column of the cursor, from 0 to the width (beyond the last
  /// column: a break is pending).
  int column() const override { return column_; }
  int row() const { return row_; }
  int width() const { return width_; }

 private:
  void finishLine(bool soft);

  LineLayout& layout_;
  int width_;
  int height_;
  std::string line_;  // the current line's characters
  size_t shown_ = 0;  // how many of them the layout already has
  int column_ = 0;
  int row_ = 0;
};

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_SCREEN_H_
