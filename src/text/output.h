// SPDX-License-Identifier: GPL-3.0-or-later
// The text output: a stream and the emulated text screen in front of it.
// Database text goes through emitChar, which counts the screen column,
// breaks the line when the screen width is full and starts each new line
// with a continuation prefix: six spaces in a listing, `indent` spaces and
// ";" under an annotation, nothing while a game is played.  Everything
// else is written to the stream directly and is not counted.  While the
// engine plays a game, a Screen (text/screen.h) takes every character
// instead and keeps the column itself.
#ifndef DORVANE_TEXT_OUTPUT_H_
#define DORVANE_TEXT_OUTPUT_H_

#include <cstdint>

#include "text/output_stream.h"

namespace dorvane::text {

/// How database text is rendered: 'T' plain, 'Z' ZXML; any other letter
/// renders nothing.
typedef char RenderMode;

class Screen;

struct Output {
  Output(OutputStream& stream, uint8_t screenWidth, RenderMode mode = 'T')
      : stream(stream), mode(mode), lastColumn(static_cast<int8_t>(screenWidth - 1)) {}

  OutputStream& stream;
  RenderMode mode;
  /// Characters emitChar wrote on the current screen line.  Signed on
  /// purpose: a backspace at column 0 takes it to -1.
  int8_t column = 0;
  /// 0 selects the six-space listing prefix; otherwise the annotation
  /// prefix of that many spaces and ";".
  uint8_t indent = 0;
  /// While a game is played a broken line continues at the margin.
  bool running = false;
  /// The last column of the screen: 31 on the Spectrum, 39 elsewhere.
  int8_t lastColumn;
  /// The CPC's inverse video in ZXML, toggled by code 9.  Never reset, so
  /// it carries from one text and one section to the next.
  bool cpcInverse = false;
  /// The engine's screen; when set, the stream is not written.
  Screen* screen = nullptr;
};

/// Writes one database character, keeping the column.
void emitChar(Output& out, uint8_t ch);

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_OUTPUT_H_
