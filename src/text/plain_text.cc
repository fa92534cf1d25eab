// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/plain_text.h"

namespace dorvane::text {

namespace {

// The comma moves to the next half of the line; the space in the last
// column wraps the line and so ends the run at column 0.
void comma(CharSink& out) {
  do
    out.put(' ');
  while (out.column() % 16 != 0);
}

void tab(CharSink& out, uint8_t n) {
  if (out.column() > n)
    out.put('\n');
  while (out.column() != n)
    out.put(' ');
}

}  // namespace

// No colour is shown, so none is read.
uint16_t PlainText::renderText(const quill::Game& game, quill::TokenTable& tokens,
                               uint16_t at) {
  const auto each = [this](const Decoded& d) __attribute__((always_inline)) {
    render(d);
  };
  return decodeText(game, tokens, at, false, each, budget);
}

void PlainText::renderCode(const quill::Game& game, quill::TokenTable& tokens,
                           uint8_t code, uint16_t& cursor) {
  const auto each = [this](const Decoded& d) __attribute__((always_inline)) {
    render(d);
  };
  decodeCode(game, tokens, code, cursor, false, each);
}

inline void PlainText::render(const Decoded& d) {
  switch (d.kind) {
    case CodeKind::Character:
      sink_.put(d.code < 127 || machineCharacters_ ? d.code : '?');
      return;
    case CodeKind::Unknown: sink_.put('?'); return;
    case CodeKind::Newline: sink_.put('\n'); return;
    case CodeKind::Backspace: sink_.put('\b'); return;
    case CodeKind::Comma: comma(sink_); return;
    case CodeKind::Tab: tab(sink_, d.value); return;
    case CodeKind::Colour:
    case CodeKind::Inverse:
    case CodeKind::Control:
    case CodeKind::Keyword: return;
  }
}

}  // namespace dorvane::text
