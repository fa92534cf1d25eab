// SPDX-License-Identifier: GPL-3.0-or-later
// A stored text as a reader sees it: the characters in Unicode, tokens
// expanded, newlines as "\n", and beside them the controls that colour,
// place or pick what is shown, each at the character it comes before.
// Where the listing prints "?" the text holds U+FFFD and a control says
// which code it was; a control the listing drops leaves no character.
#ifndef DORVANE_TEXT_READER_TEXT_H_
#define DORVANE_TEXT_READER_TEXT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "formats/machine.h"
#include "quill/game.h"
#include "quill/texts.h"
#include "text/decoder.h"

namespace dorvane::text {

/// One control.  Its names, and what `value` holds:
///   ink, paper, flash, bright, inverse, over   Spectrum colour and
///       attribute controls, with their parameter; on the CPC "inverse"
///       toggles and has no value
///   tab        the Spectrum's TAB, with its column (parameter AND 31)
///   comma      the Spectrum's print comma: on to the next half line
///   backspace  one column back
///   graphic    a character without a Unicode counterpart (U+FFFD in the
///              text): a user-defined graphic, a picture; its code
///   code       any other control code, with its code (raw on the C64)
struct TextControl {
  uint32_t at;  // characters (code points) of the text before it
  const char* control;
  int value;  // -1: none
};

struct ReaderText {
  std::string text;     // UTF-8
  uint32_t length = 0;  // in code points
  std::vector<TextControl> controls;
};

/// The Unicode renderer, which adds what it renders to a ReaderText.
class UnicodeText final : public Renderer {
 public:
  UnicodeText(ReaderText& out, formats::Machine machine) : out_(out), machine_(machine) {}
  uint16_t renderText(const quill::Game& game, quill::TokenTable& tokens,
                      uint16_t at) override;
  void renderCode(const quill::Game& game, quill::TokenTable& tokens, uint8_t code,
                  uint16_t& cursor) override;

 private:
  [[gnu::always_inline]] void render(const Decoded& d);
  void character(const char* utf8);
  void control(const char* name, int value = -1);

  ReaderText& out_;
  formats::Machine machine_;
  uint16_t textAt_ = 0;  // the text being rendered, for its budget
};

/// Reads the text at `address` up to its end code.  `tokens` is the
/// game's token index, which grows as tokens are read; `budget`, when
/// given, bounds what it expands to.
ReaderText readerText(const quill::Game& game, quill::TokenTable& tokens,
                      uint16_t address, TextBudget* budget = nullptr);

/// The text's lines, as a title or a label reads them: each from its first
/// character up to a newline or to a run of blanks that pads a screen
/// line, without the blank ones.
std::vector<std::string> shownLines(const ReaderText& text);

}  // namespace dorvane::text

#endif  // DORVANE_TEXT_READER_TEXT_H_
