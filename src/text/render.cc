// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/render.h"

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
void spectrumComma(Output& out) {
  do
    emitChar(out, ' ');
  while (out.column % 16 != 0);
}

void spectrumTab(Output& out, uint8_t n) {
  if (out.column > n)
    emitChar(out, '\n');
  while (out.column != n)
    emitChar(out, ' ');
}

void spectrumPlain(Printer& p, uint8_t code, uint16_t& cursor) {
  Output& out = p.out;
  if (code >= quill::kFirstToken)
    expandToken(p, code, cursor);
  else if (code >= 127)
    emitChar(out, '?');
  else if (code >= 32)
    emitChar(out, code);
  else if (code == 6)
    spectrumComma(out);
  else if (code == 8)
    emitChar(out, '\b');
  else if (code == 13)
    emitChar(out, '\n');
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

void spectrumMarkup(Printer& p, uint8_t code, uint16_t& cursor) {
  OutputStream& s = p.out.stream;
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

void cpcPlain(Output& out, uint8_t code) {
  if (code >= 32 && code <= 126)
    emitChar(out, code);
  else if (code == 13 || code == 20)
    emitChar(out, '\n');
  else if (code != 9 && code != 31)
    emitChar(out, '?');
}

void cpcMarkup(Output& out, uint8_t code) {
  OutputStream& s = out.stream;
  if (code == 9) {
    out.cpcInverse = !out.cpcInverse;
    s.puts(out.cpcInverse ? "<INVERSE>" : "</INVERSE>");
  } else if (code == 13 || code == 20) {
    s.puts("<BR>");
  } else if (code >= 32 && code <= 127) {
    writeMarkupChar(s, code);
  } else {
    writeEscape(s, code);
  }
}

void c64Plain(Output& out, uint8_t code) {
  if (code >= 32 && code <= 126)
    emitChar(out, code);
  else if (code == 127)
    emitChar(out, '?');
  else if (code == 13)
    emitChar(out, '\n');
  else if (code == 8)
    emitChar(out, '\b');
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
  const bool markup = p.out.mode == 'Z';
  if (!markup && p.out.mode != 'T')
    return;
  switch (p.game.machine) {
    case formats::Machine::Cpc:
      markup ? cpcMarkup(p.out, code) : cpcPlain(p.out, code);
      return;
    case formats::Machine::C64:
      markup ? c64Markup(p.out.stream, normaliseC64(code))
             : c64Plain(p.out, normaliseC64(code));
      return;
    case formats::Machine::Spectrum:
      markup ? spectrumMarkup(p, code, cursor) : spectrumPlain(p, code, cursor);
      return;
  }
}

}  // namespace dorvane::text
