// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/reader_text.h"

#include <algorithm>

#include "export/charset.h"
#include "text/render.h"

namespace dorvane::exports {

namespace {

// Builds a ReaderText one character or control at a time.
struct TextBuilder {
  ReaderText& out;

  void character(const char* utf8) {
    out.text += utf8;
    ++out.length;
  }
  void control(const char* name, int value = -1) {
    out.controls.push_back({out.length, name, value});
  }
  // A code the listing shows as "?".
  void unknown(const char* name, int value) {
    control(name, value);
    character(kNoGlyph);
  }
};

const char* const kSpectrumColours[] = {"ink", "paper", "flash",
                                        "bright", "inverse", "over"};

void spectrumCode(const quill::Game& game, quill::TokenTable& tokens, TextBuilder& b,
                  uint8_t code, uint16_t& cursor);

// A token's letters are codes like any other, and a control among them
// takes its parameters from the text that holds the token, as the
// listing's renderer does.
void spectrumToken(const quill::Game& game, quill::TokenTable& tokens, TextBuilder& b,
                   uint8_t code, uint16_t& cursor) {
  quill::TokenWalk walk(game, tokens.entryFor(code));
  uint8_t letter;
  while (walk.next(letter))
    spectrumCode(game, tokens, b, letter, cursor);
}

void spectrumCode(const quill::Game& game, quill::TokenTable& tokens, TextBuilder& b,
                  uint8_t code, uint16_t& cursor) {
  if (code >= quill::kFirstToken) {
    if (game.layoutTraits().tokens)
      spectrumToken(game, tokens, b, code, cursor);
    else
      b.control("code", code);  // BASIC keywords, which the listing drops
    return;
  }
  if (const char* glyph = glyphOf(formats::Machine::Spectrum, code)) {
    b.character(glyph);
    return;
  }
  if (code >= 144) {
    b.unknown("graphic", code);
    return;
  }
  switch (code) {
    case 6: b.control("comma"); return;
    case 8: b.control("backspace"); return;
    case 13: b.character("\n"); return;
    case 23: {
      const uint8_t column = quill::readParameter(game, cursor) & 31;
      ++cursor;  // the second parameter is never read
      b.control("tab", column);
      return;
    }
  }
  if (code >= 16 && code <= 21) {
    b.control(kSpectrumColours[code - 16], quill::readParameter(game, cursor));
    return;
  }
  b.control("code", code);
}

void cpcCode(TextBuilder& b, uint8_t code) {
  if (const char* glyph = glyphOf(formats::Machine::Cpc, code)) {
    b.character(glyph);
    return;
  }
  switch (code) {
    case 9: b.control("inverse"); return;
    case 13:
    case 20: b.character("\n"); return;
    case 31: b.control("code", code); return;
  }
  b.unknown(code < 32 ? "code" : "graphic", code);
}

void c64Code(TextBuilder& b, uint8_t code) {
  if (const char* glyph = glyphOf(formats::Machine::C64, code)) {
    b.character(glyph);
    return;
  }
  switch (text::normaliseC64(code)) {
    case 8: b.control("backspace"); return;
    case 13: b.character("\n"); return;
    case 127: b.unknown("graphic", code); return;
  }
  b.control("code", code);  // colours and cursor moves, by their raw code
}

}  // namespace

ReaderText readerText(const quill::Game& game, quill::TokenTable& tokens, uint16_t address) {
  ReaderText result;
  TextBuilder b{result};
  quill::TextWalk walk(game, address);
  uint8_t code;
  while (walk.next(code)) {
    switch (game.machine) {
      case formats::Machine::Spectrum:
        spectrumCode(game, tokens, b, code, walk.cursor());
        break;
      case formats::Machine::Cpc: cpcCode(b, code); break;
      case formats::Machine::C64: c64Code(b, code); break;
    }
  }
  return result;
}

std::string firstLine(const ReaderText& text) {
  const std::string& s = text.text;
  const size_t first = s.find_first_not_of(" \n");
  if (first == std::string::npos)
    return "";
  // Texts pad a screen line out with blanks as often as they end it with
  // a newline, so a run of two blanks ends the line too.
  const size_t end = std::min(s.find('\n', first), s.find("  ", first));
  const std::string line = s.substr(first, end == std::string::npos ? end : end - first);
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

}  // namespace dorvane::exports
