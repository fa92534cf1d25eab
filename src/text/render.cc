#include "text/render.h"

#include <cstdio>

#include "driver/options.h"
#include "image/database_header.h"
#include "image/memory_image.h"
#include "text/output_stream.h"

bool cpcInverse = false;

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

void writeEscape(uint8_t code) {
  fprintf(out, "%%%x;", code);
}

// A printable code in ZXML: the character, or its entity.
void writeMarkupChar(uint8_t code) {
  if (const char* entity = markupEntity(code))
    fputs(entity, out);
  else
    putc(code, out);
}

// Parameters are stored complemented, like the codes.
uint8_t readParameter(uint16_t& cursor) {
  uint8_t value = static_cast<uint8_t>(255 - peekByte(cursor));
  ++cursor;
  return value;
}

// TAB's column: the first parameter AND 31; the second parameter is
// skipped unread.
uint8_t readTabColumn(uint16_t& cursor) {
  uint8_t n = readParameter(cursor) & 31;
  ++cursor;
  return n;
}

// The comma moves to the next half of the line; the space in the last
// column wraps the line and so ends the run at column 0.
void spectrumComma() {
  do
    emitChar(' ');
  while (column % 16 != 0);
}

void spectrumTab(uint8_t n) {
  if (column > n)
    emitChar('\n');
  while (column != n)
    emitChar(' ');
}

void spectrumPlain(uint8_t code, uint16_t& cursor) {
  if (code >= 165)
    expandToken(code, cursor);
  else if (code >= 127)
    emitChar('?');
  else if (code >= 32)
    emitChar(code);
  else if (code == 6)
    spectrumComma();
  else if (code == 8)
    emitChar('\b');
  else if (code == 13)
    emitChar('\n');
  else if (code >= 16 && code <= 21)
    ++cursor;  // colour controls leave no trace, only their parameter goes
  else if (code == 23)
    spectrumTab(readTabColumn(cursor));
  // Every other control writes nothing and takes no parameter.
}

// FLASH, BRIGHT, INVERSE and OVER: value 0 closes the tag, any other opens.
void writeSwitchTag(const char* tag, uint8_t value) {
  fprintf(out, value == 0 ? "</%s>" : "<%s>", tag);
}

void spectrumMarkup(uint8_t code, uint16_t& cursor) {
  switch (code) {
    case 6: fputs("<,>", out); return;
    case 13: fputs("<BR>", out); return;
    case 16: fprintf(out, "<INK=%d>", readParameter(cursor)); return;
    case 17: fprintf(out, "<PAPER=%d>", readParameter(cursor)); return;
    case 18: writeSwitchTag("BLINK", readParameter(cursor)); return;
    case 19: writeSwitchTag("BRIGHT", readParameter(cursor)); return;
    case 20: writeSwitchTag("INVERSE", readParameter(cursor)); return;
    case 21: writeSwitchTag("OVER", readParameter(cursor)); return;
    case 23: fprintf(out, "<TAB%d>", readTabColumn(cursor)); return;
  }
  if (code >= 165)
    expandToken(code, cursor);
  else if (code >= 32 && code <= 127)
    writeMarkupChar(code);
  else
    writeEscape(code);
}

void cpcPlain(uint8_t code) {
  if (code >= 32 && code <= 126)
    emitChar(code);
  else if (code == 13 || code == 20)
    emitChar('\n');
  else if (code != 9 && code != 31)
    emitChar('?');
}

void cpcMarkup(uint8_t code) {
  if (code == 9) {
    cpcInverse = !cpcInverse;
    fputs(cpcInverse ? "<INVERSE>" : "</INVERSE>", out);
  } else if (code == 13 || code == 20) {
    fputs("<BR>", out);
  } else if (code >= 32 && code <= 127) {
    writeMarkupChar(code);
  } else {
    writeEscape(code);
  }
}

// Capitals are stored as lower case plus 32 with bit 7 set; the order of
// the two steps matters.
uint8_t normaliseC64(uint8_t code) {
  if (code >= 65 && code <= 90)
    code = static_cast<uint8_t>(code + 32);
  return code & 127;
}

void c64Plain(uint8_t code) {
  if (code >= 32 && code <= 126)
    emitChar(code);
  else if (code == 127)
    emitChar('?');
  else if (code == 13)
    emitChar('\n');
  else if (code == 8)
    emitChar('\b');
}

void c64Markup(uint8_t code) {
  if (code >= 32)
    writeMarkupChar(code);
  else if (code == 13)
    fputs("<BR>", out);
  else
    fprintf(out, "<PAPER=%d>", code);
}

// Where each token entry begins, found once per run: one text may
// expand the same token many times, and walking the table from its start
// every time would make the listing quadratic.  The walk reads the same
// bytes in the same order as a fresh walk would, so a table that runs off
// the image fails at the same address.
struct TokenIndex {
  int known = 0;  // entries whose start is in `starts`
  uint16_t walk = 0;
  uint16_t starts[92] = {};
};
TokenIndex tokens;

uint16_t tokenEntry(int k) {
  if (tokens.known == 0) {
    tokens.walk = header.tokenTable;
    tokens.starts[0] = header.tokenTable;
    tokens.known = 1;
  }
  while (tokens.known <= k) {
    uint8_t b = peekByte(tokens.walk);
    ++tokens.walk;
    if (b & 128)
      tokens.starts[tokens.known++] = tokens.walk;
  }
  return tokens.starts[k];
}

}  // namespace

void resetRender() {
  cpcInverse = false;
  tokens = TokenIndex();
}

void expandToken(uint8_t code, uint16_t& cursor) {
  if (dbVersion == 0)
    return;
  // Entry code − 164, not code − 165: entry 0 is never printed.
  uint16_t at = tokenEntry(code - 164);
  for (;;) {
    uint8_t b = peekByte(at);
    ++at;
    renderCode(b & 127, cursor);
    if (b & 128)
      return;
  }
}

void renderCode(uint8_t code, uint16_t& cursor) {
  const bool markup = options.mode == 'Z';
  if (!markup && options.mode != 'T')
    return;
  switch (image.machine) {
    case Machine::Cpc:
      markup ? cpcMarkup(code) : cpcPlain(code);
      return;
    case Machine::C64:
      markup ? c64Markup(normaliseC64(code)) : c64Plain(normaliseC64(code));
      return;
    case Machine::Spectrum:
      markup ? spectrumMarkup(code, cursor) : spectrumPlain(code, cursor);
      return;
  }
}
