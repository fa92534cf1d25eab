// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/render.h"

#include "text/printer.h"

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
  return nullptr;
}

void writeEscape(OutputStream& s, uint8_t code) {
  s.printf("%%%x;", code);
}

// A printable code in ZXML: the character, or its entity.
void writeMarkupChar(OutputStream& s, uint8_t code) {
  if (const char* entity = markupEntity(code))
    s.puts(entity);
  else
    s.put(static_cast<char>(code));
}

// TAB's column: the first parameter AND 31; the second parameter is
// skipped unread.
uint8_t readTabColumn(const quill::Game& game, uint16_t& cursor) {
  uint8_t n = quill::readParameter(game, cursor) & 31;
  ++cursor;
  return n;
}

// The comma moves to the next half of the line; the space in the last
// column wraps the line and so ends the run at column 0.
void spectrumComma(CharSink& out) {
  do
    out.put(' ');
  while (out.column() % 16 != 0);
}

void spectrumTab(CharSink& out, uint8_t n) {
  if (out.column() > n)
    out.put('\n');
  while (out.column() != n)
    out.put(' ');
}

void spectrumPlain(Printer& p, CharSink& out, uint8_t code, uint16_t& cursor) {
  if (code >= quill::kFirstToken)
    expandToken(p, code, cursor);
  else if (code >= 127)
    out.put('?');
  else if (code >= 32)
    out.put(code);
  else if (code == 6)
    spectrumComma(out);
  else if (code == 8)
    out.put('\b');
  else if (code == 13)
    out.put('\n');
  else if (code >= 16 && code <= 21)
    ++cursor;  // colour controls leave no trace, only their parameter goes
  else if (code == 23)
    spectrumTab(out, readTabColumn(p.game, cursor));
  // Every other control writes nothing and takes no parameter.
}

// FLASH, BRIGHT, INVERSE and OVER: value 0 closes the tag, any other opens.
void writeSwitchTag(OutputStream& s, const char* tag, uint8_t value) {
  s.printf(value == 0 ? "</%s>" : "<%s>", tag);
}

void spectrumMarkup(Printer& p, OutputStream& s, uint8_t code, uint16_t& cursor) {
  const quill::Game& g = p.game;
  switch (code) {
    case 6: s.puts("<,>"); return;
    case 13: s.puts("<BR>"); return;
    case 16: s.printf("<INK=%d>", quill::readParameter(g, cursor)); return;
    case 17: s.printf("<PAPER=%d>", quill::readParameter(g, cursor)); return;
    case 18: writeSwitchTag(s, "BLINK", quill::readParameter(g, cursor)); return;
    case 19: writeSwitchTag(s, "BRIGHT", quill::readParameter(g, cursor)); return;
    case 20: writeSwitchTag(s, "INVERSE", quill::readParameter(g, cursor)); return;
    case 21: writeSwitchTag(s, "OVER", quill::readParameter(g, cursor)); return;
    case 23: s.printf("<TAB%d>", readTabColumn(g, cursor)); return;
  }
  if (code >= quill::kFirstToken)
    expandToken(p, code, cursor);
  else if (code >= 32 && code <= 127)
    writeMarkupChar(s, code);
  else
    writeEscape(s, code);
}

void cpcPlain(CharSink& out, uint8_t code) {
  if (code >= 32 && code <= 126)
    out.put(code);
  else if (code == 13 || code == 20)
    out.put('\n');
  else if (code != 9 && code != 31)
    out.put('?');
}

void cpcMarkup(ZxmlText& z, uint8_t code) {
  OutputStream& s = z.stream;
  if (code == 9) {
    z.cpcInverse = !z.cpcInverse;
    s.puts(z.cpcInverse ? "<INVERSE>" : "</INVERSE>");
  } else if (code == 13 || code == 20) {
    s.puts("<BR>");
  } else if (code >= 32 && code <= 127) {
    writeMarkupChar(s, code);
  } else {
    writeEscape(s, code);
  }
}

void c64Plain(CharSink& out, uint8_t code) {
  if (code >= 32 && code <= 126)
    out.put(code);
  else if (code == 127)
    out.put('?');
  else if (code == 13)
    out.put('\n');
  else if (code == 8)
    out.put('\b');
}

void c64Markup(OutputStream& s, uint8_t code) {
  if (code >= 32)
    writeMarkupChar(s, code);
  else if (code == 13)
    s.puts("<BR>");
  else
    s.printf("<PAPER=%d>", code);
}

}  // namespace

// Capitals are stored as lower case plus 32 with bit 7 set; the order of
// the two steps matters.
uint8_t normaliseC64(uint8_t code) {
  if (code >= 65 && code <= 90)
    code = static_cast<uint8_t>(code + 32);
  return code & 127;
}

void expandToken(Printer& p, uint8_t code, uint16_t& cursor) {
  if (!p.game.layoutTraits().tokens)
    return;
  uint16_t at = p.tokens.entryFor(code);
  for (;;) {
    const uint8_t b = p.game.peekByte(at);
    ++at;
    renderCode(p, b & 127, cursor);
    if (b & 128)
      return;
  }
}

void renderCode(Printer& p, uint8_t code, uint16_t& cursor) {
  p.renderer.render(p, code, cursor);
}

void PlainText::render(Printer& p, uint8_t code, uint16_t& cursor) {
  switch (p.game.machine) {
    case formats::Machine::Cpc: cpcPlain(sink, code); return;
    case formats::Machine::C64: c64Plain(sink, normaliseC64(code)); return;
    case formats::Machine::Spectrum: spectrumPlain(p, sink, code, cursor); return;
  }
}

void ZxmlText::render(Printer& p, uint8_t code, uint16_t& cursor) {
  switch (p.game.machine) {
    case formats::Machine::Cpc: cpcMarkup(*this, code); return;
    case formats::Machine::C64: c64Markup(stream, normaliseC64(code)); return;
    case formats::Machine::Spectrum: spectrumMarkup(p, stream, code, cursor); return;
  }
}

}  // namespace dorvane::text
