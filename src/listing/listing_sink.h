// SPDX-License-Identifier: GPL-3.0-or-later
// The listing's character sink: a database text broken at the screen's
// width continues on a line that begins with six spaces, or, under a
// verbose listing's annotation, with `indent` spaces and ";".  The prefix is not counted:
// each continuation line holds a full screen width of text after it.
#ifndef DORVANE_LISTING_LISTING_SINK_H_
#define DORVANE_LISTING_LISTING_SINK_H_

#include <cstdint>

#include "text/stream_sink.h"

namespace dorvane::listing {

class ListingSink final : public text::StreamSink {
 public:
  using StreamSink::StreamSink;

  /// 0 selects the six-space prefix; otherwise the annotation prefix of
  /// that many spaces and ";".
  uint8_t indent = 0;

 private:
  void beginLine() override;
};

}  // namespace dorvane::listing

#endif  // DORVANE_LISTING_LISTING_SINK_H_
