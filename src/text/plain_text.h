// SPDX-License-Identifier: GPL-3.0-or-later
// Texts as plain characters on a character sink, as the listing, the
// walk-through and the engine's screen show them: ASCII from 32 to 126 as
// itself, every other character as "?" (or as its code, on the engine's
// screen), the Spectrum's comma and TAB as the blanks that reach their
// column, colours and the CPC's inverse video as nothing.
#ifndef DORVANE_TEXT_PLAIN_TEXT_H_
#define DORVANE_TEXT_PLAIN_TEXT_H_

#include "text/char_sink.h"
#include "text/decoder.h"

namespace dorvane::text {

class PlainText final : public Renderer {
 public:
  /// With `machineCharacters`, a character beyond ASCII goes to the sink as
  /// the machine's code, not as "?": the engine's screen holds them so, so
  /// that a text is laid out the same whether it is then shown in ASCII or
  /// in Unicode (text/charset.h).
  explicit PlainText(CharSink& sink, bool machineCharacters = false)
      : sink_(sink), machineCharacters_(machineCharacters) {}
  uint16_t renderText(const quill::Game& game, quill::TokenTable& tokens,
                      uint16_t at) override;
  void renderCode(const quill::Game& game, quill::TokenTable& tokens, uint8_t code,
                  uint16_t& cursor) override;

 private:
  [[gnu::always_inline]] void render(const Decoded& d);

  CharSink& sink_;
  const bool machineCharacters_;
};

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_PLAIN_TEXT_H_
