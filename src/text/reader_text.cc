// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/reader_text.h"

#include <algorithm>

#include "text/charset.h"

namespace dorvane::text {

namespace {

// Turns a stored text into UTF-8 with its controls listed beside it, and splits such a text into
// trimmed lines. Each decoded item goes through render() to character(), control() or both. These
// share the running length in out_: character() advances it and control() records it, so their
// order decides where a control belongs.
const char* const kAttributeNames[] = {"ink",    "paper",   "flash",
                                       "bright", "inverse", "over"};

}  // namespace

void UnicodeText::character(const char* utf8) {
  out_.text += utf8;
  // One code point per call, however many bytes it takes: a two-byte pound sign adds 1.
  ++out_.length;
}

void UnicodeText::control(const char* name, int value) {
  if (budget)
    chargeRun(*budget, textAt_, kKeptControlWeight - 1);
  out_.controls.push_back({out_.length, name, value});
}

uint16_t UnicodeText::renderText(const quill::Game& game, quill::TokenTable& tokens,
                                 uint16_t at) {
  // Set before decoding, because control() charges the budget under this address while the text is
  // rendered.
  textAt_ = at;
  const auto each = [this](const Decoded& d) __attribute__((always_inline)) {
    render(d);
  };
  return decodeText(game, tokens, at, true, each, budget);
}

void UnicodeText::renderCode(const quill::Game& game, quill::TokenTable& tokens,
                             uint8_t code, uint16_t& cursor) {
  const auto each = [this](const Decoded& d) __attribute__((always_inline)) {
    render(d);
  };
  decodeCode(game, tokens, code, cursor, true, each);
}

// A code the listing shows as "?" is U+FFFD, with a control that names it.
inline void UnicodeText::render(const Decoded& d) {
  switch (d.kind) {
    case CodeKind::Character:
      if (const char* glyph = glyphOf(machine_, d.raw)) {
        character(glyph);
      } else {
        // The control goes first so that it points at its character: after "AB" it is recorded at
        // 2, then U+FFFD makes the length 3.
        control("graphic", d.raw);
        character(kNoGlyph);
      }
      return;
    case CodeKind::Unknown:
      control("code", d.code);
      character(kNoGlyph);
      return;
    case CodeKind::Newline: character("\n"); return;
    case CodeKind::Backspace: control("backspace"); return;
    case CodeKind::Comma: control("comma"); return;
    case CodeKind::Tab: control("tab", d.value); return;
    case CodeKind::Colour:
      // The attribute's number is the index, so the table must keep the order of the enumeration.
      control(kAttributeNames[static_cast<int>(d.attribute)], d.value);
      return;
    case CodeKind::Inverse: control("inverse"); return;
    case CodeKind::Control: control("code", d.raw); return;   // raw on the C64
    case CodeKind::Keyword: control("code", d.code); return;  // dropped by the listing
  }
}

ReaderText readerText(const quill::Game& game, quill::TokenTable& tokens,
                      uint16_t address, TextBudget* budget) {
  ReaderText result;
  UnicodeText unicode(result, game.machine);
  unicode.budget = budget;
  unicode.renderText(game, tokens, address);
  return result;
}

std::vector<std::string> shownLines(const ReaderText& text) {
  const std::string& s = text.text;
  std::vector<std::string> lines;
  for (size_t first = s.find_first_not_of(" \n"); first != std::string::npos;) {
    // Texts pad a screen line out with blanks as often as they end it with
    // a newline, so a run of two blanks ends the line too.
    const size_t end = std::min({s.find('\n', first), s.find("  ", first), s.size()});
    const std::string line = s.substr(first, end - first);
    // At most one blank is left to trim, since two would have ended the line earlier.
    lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    // In "AB  CD \n" the first line ends at 2 and the search resumes at 4; the second ends at 7
    // and the loop stops.
    first = s.find_first_not_of(" \n", end);
  }
  return lines;
}

}  // namespace dorvane::text
