// SPDX-License-Identifier: GPL-3.0-or-later
// Texts as ZXML markup, written straight to a stream and never counted or
// broken: the characters up to 127 as themselves, but for the four that
// markup reserves (%, &, <, >) and the pound and copyright signs the
// machines show at 96 and 127, which are entities; tags for the newline,
// the Spectrum's comma, TAB, colours and attributes and the CPC's inverse
// video; and "%xx;" with the code in hex for everything else, but the
// Commodore 64's controls, which are colours and read as <PAPER=n>.
#ifndef DORVANE_TEXT_ZXML_TEXT_H_
#define DORVANE_TEXT_ZXML_TEXT_H_

#include "formats/machine.h"
#include "text/decoder.h"
#include "text/output_stream.h"

namespace dorvane::text {

class ZxmlText final : public Renderer {
 public:
  ZxmlText(OutputStream& stream, formats::Machine machine)
      : stream_(stream), machine_(machine) {}
  uint16_t renderText(const quill::Game& game, quill::TokenTable& tokens,
                      uint16_t at) override;
  void renderCode(const quill::Game& game, quill::TokenTable& tokens, uint8_t code,
                  uint16_t& cursor) override;

  /// The CPC's inverse video, toggled by code 9.  Never reset, so it
  /// carries from one text and one section to the next.
  bool cpcInverse = false;

 private:
  [[gnu::always_inline]] void render(const Decoded& d);
  void writeControl(uint8_t code);

  OutputStream& stream_;
  formats::Machine machine_;
};

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_ZXML_TEXT_H_
