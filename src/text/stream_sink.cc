// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/stream_sink.h"

namespace dorvane::text {

void StreamSink::startLine() {
  column_ = 0;
  beginLine();
}

void StreamSink::put(uint8_t ch) {
  stream_.put(static_cast<char>(ch));
  if (ch == '\n') {
    startLine();
  } else if (ch == '\b') {
    column_ = static_cast<int8_t>(column_ - 1);
  } else if (column_ == lastColumn_) {
    // The break comes at once, so a newline right after the 32nd character of a 32-column line
    // starts a second line and leaves one empty.
    stream_.put('\n');
    startLine();
  } else {
    column_ = static_cast<int8_t>(column_ + 1);
  }
}

}  // namespace dorvane::text
