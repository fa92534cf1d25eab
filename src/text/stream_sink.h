// SPDX-License-Identifier: GPL-3.0-or-later
// Characters written straight to a stream, counted as the machine's screen
// would hold them: the line is broken right after the screen's last
// column, before the next character is even known, and a newline or a
// break starts a continuation line.  What begins such a line is the
// owner's: nothing for the walk-through, the listing's prefix
// (listing/listing_sink.h).  Only characters that pass through put() are
// counted; whatever else is written to the stream is not.
#ifndef DORVANE_TEXT_STREAM_SINK_H_
#define DORVANE_TEXT_STREAM_SINK_H_

#include <cstdint>

#include "text/char_sink.h"
#include "text/output_stream.h"

namespace dorvane::text {

class StreamSink : public CharSink {
 public:
  StreamSink(OutputStream& stream, uint8_t screenWidth)
      : stream_(stream), lastColumn_(static_cast<int8_t>(screenWidth - 1)) {}

  void put(uint8_t ch) override;
  int column() const override { return column_; }
  /// A text printed by number counts its width from column 0, whatever
  /// the stream's line already holds before it (a heading, a prefix).
  void setColumn(int8_t column) { column_ = column; }

  OutputStream& stream() { return stream_; }

 protected:
  /// Writes what begins a continuation line; it is not counted.
  virtual void beginLine() {}

 private:
  void startLine();

  OutputStream& stream_;
  // Signed on purpose: a backspace at column 0 takes it to -1, and the
  // line then holds one character more.
  int8_t column_ = 0;
  // 31 on the Spectrum, 39 elsewhere.
  int8_t lastColumn_;
};

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_STREAM_SINK_H_
