// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/zxml_text.h"

namespace dorvane::text {

namespace {

// The codes that matter to markup; the same on every machine.
const char* markupEntity(uint8_t code) {
  switch (code) {
    case 37: return "%25;";
    case 38: return "&amp;";
    case 60: return "&lt;";
    case 62: return "&gt;";
    case 96: return "&pound;";
    case 127: return "&copy;";
  }
  // Null tells render to write the character as it is.
  return nullptr;
}

// The hex is not padded: code 5 gives "%5;" and code 200 gives "%c8;".
void writeEscape(OutputStream& s, uint8_t code) {
  s.printf("%%%x;", code);
}

// FLASH, BRIGHT, INVERSE and OVER: value 0 closes the tag, any other opens.
void writeSwitchTag(OutputStream& s, const char* tag, uint8_t value) {
  s.printf(value == 0 ? "</%s>" : "<%s>", tag);
}

// Ink and paper carry their number and are never closed; a later tag simply gives another number.
// The other four are switches, opened and closed by value.
void writeAttribute(OutputStream& s, Attribute attribute, uint8_t value) {
  switch (attribute) {
    case Attribute::Ink: s.printf("<INK=%d>", value); return;
    case Attribute::Paper: s.printf("<PAPER=%d>", value); return;
    case Attribute::Flash: writeSwitchTag(s, "BLINK", value); return;
    case Attribute::Bright: writeSwitchTag(s, "BRIGHT", value); return;
    case Attribute::Inverse: writeSwitchTag(s, "INVERSE", value); return;
    case Attribute::Over: writeSwitchTag(s, "OVER", value); return;
  }
}

}  // namespace

uint16_t ZxmlText::renderText(const quill::Game& game, quill::TokenTable& tokens,
                              uint16_t at) {
  const auto each = [this](const Decoded& d) __attribute__((always_inline)) {
    render(d);
  };
  // The decoder hands each decoded piece to render, which writes it at once, so whatever came
  // before a throw is already in the stream.
  return decodeText(game, tokens, at, true, each, budget);
}

void ZxmlText::renderCode(const quill::Game& game, quill::TokenTable& tokens,
                          uint8_t code, uint16_t& cursor) {
  const auto each = [this](const Decoded& d) __attribute__((always_inline)) {
    render(d);
  };
  decodeCode(game, tokens, code, cursor, true, each);
}

// A control without a tag of its own.
void ZxmlText::writeControl(uint8_t code) {
  // The Commodore 64's code goes out in decimal as the colour number itself, so code 5 gives
  // "<PAPER=5>" there and "%5;" elsewhere.
  if (machine_ == formats::Machine::C64)
    stream_.printf("<PAPER=%d>", code);
  else
    writeEscape(stream_, code);
}

inline void ZxmlText::render(const Decoded& d) {
  OutputStream& s = stream_;
  switch (d.kind) {
    case CodeKind::Character:
      // Codes from 128 up are escaped before the entity lookup, which knows only codes below that.
      if (d.code >= 128)
        writeEscape(s, d.code);
      else if (const char* entity = markupEntity(d.code))
        s.puts(entity);
      else
        s.put(static_cast<char>(d.code));
      return;
    case CodeKind::Unknown: writeEscape(s, d.code); return;
    case CodeKind::Newline: s.puts("<BR>"); return;
    // A backspace has no tag either, and nothing already written is taken back.
    case CodeKind::Backspace:
    case CodeKind::Control: writeControl(d.code); return;
    case CodeKind::Comma: s.puts("<,>"); return;
    case CodeKind::Tab: s.printf("<TAB%d>", d.value); return;
    case CodeKind::Colour: writeAttribute(s, d.attribute, d.value); return;
    case CodeKind::Inverse:
      // Flipped first, so that the new state picks the tag: from false, the first code opens the
      // tag and the second closes it.
      cpcInverse = !cpcInverse;
      s.puts(cpcInverse ? "<INVERSE>" : "</INVERSE>");
      return;
    // A keyword leaves nothing in the markup.
    case CodeKind::Keyword: return;
  }
}

}  // namespace dorvane::text
