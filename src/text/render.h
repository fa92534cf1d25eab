// SPDX-License-Identifier: GPL-3.0-or-later
// Turning one database character code into output, by machine: as plain
// characters on a character sink, or as ZXML markup on a stream.
#ifndef DORVANE_TEXT_RENDER_H_
#define DORVANE_TEXT_RENDER_H_

#include <cstdint>

#include "text/char_sink.h"
#include "text/output_stream.h"

namespace dorvane::text {

struct Printer;

class Renderer {
 public:
  virtual ~Renderer() = default;
  /// Renders `code`; Spectrum controls read their parameters at `cursor`
  /// and advance it.
  virtual void render(Printer& p, uint8_t code, uint16_t& cursor) = 0;
};

/// The characters as the machine shows them, on `sink`.
class PlainText final : public Renderer {
 public:
  explicit PlainText(CharSink& sink) : sink(sink) {}
  void render(Printer& p, uint8_t code, uint16_t& cursor) override;

  CharSink& sink;
};

/// ZXML markup, written straight to a stream and never counted.
class ZxmlText final : public Renderer {
 public:
  explicit ZxmlText(OutputStream& stream) : stream(stream) {}
  void render(Printer& p, uint8_t code, uint16_t& cursor) override;

  OutputStream& stream;
  /// The CPC's inverse video, toggled by code 9.  Never reset, so it
  /// carries from one text and one section to the next.
  bool cpcInverse = false;
};

/// Renders `code` with the printer's renderer.
void renderCode(Printer& p, uint8_t code, uint16_t& cursor);

/// A stored Commodore 64 code as every reader of C64 texts takes it.
uint8_t normaliseC64(uint8_t code);

/// Prints the token for a code from 165 to 255 of a later database.
void expandToken(Printer& p, uint8_t code, uint16_t& cursor);

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_RENDER_H_
