// SPDX-License-Identifier: GPL-3.0-or-later
// What a renderer writes a text's characters to: a stream that a listing
// or the walk-through reads (text/stream_sink.h), or the screen of a game
// in play (text/screen.h).  Each keeps the screen column, from which the
// Spectrum's comma and TAB count.
#ifndef DORVANE_TEXT_CHAR_SINK_H_
#define DORVANE_TEXT_CHAR_SINK_H_

#include <cstdint>

namespace dorvane::text {

class CharSink {
 public:
  virtual ~CharSink() = default;
  /// '\n' is a newline, '\b' moves back one column (the next character
  /// overwrites), anything else is a character that takes a column.
  virtual void put(uint8_t ch) = 0;
  /// The column the next character goes to.
  virtual int column() const = 0;
};

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_CHAR_SINK_H_
