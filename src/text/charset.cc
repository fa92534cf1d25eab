// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/charset.h"

#include "text/decoder.h"

namespace dorvane::text {

const char kNoGlyph[] = "\xEF\xBF\xBD";

namespace {

// Each table holds the characters of the codes from its first one on, in
// order; "" marks a code without a counterpart.

// The Spectrum's 2x2 block graphics, 128 to 143: bit 0 is the top right
// quarter, bit 1 the top left, bit 2 the bottom right, bit 3 the bottom
// left.
const char* const kSpectrumBlocks[16] = {
    " ", "▝", "▘", "▀", "▗", "▐", "▚", "▜",
    "▖", "▞", "▌", "▛", "▄", "▟", "▙", "█",
};

// The CPC's block graphics, 128 to 143, count their quarters the other way
// round: bit 0 top left, bit 1 top right, bit 2 bottom left, bit 3 bottom
// right.
const char* const kCpcBlocks[16] = {
    " ", "▘", "▝", "▀", "▖", "▌", "▞", "▛",
    "▗", "▚", "▐", "▜", "▄", "▙", "▟", "█",
};

// 144 to 159: pieces of lines from the centre of the cell, bit 0 up,
// bit 1 right, bit 2 down, bit 3 left; 144 alone is a dot.
const char* const kCpcLines[16] = {
    "·", "╵", "╶", "└", "╷", "│", "┌", "├",
    "╴", "┘", "─", "┴", "┐", "┤", "┬", "┼",
};

// 160 to 191: accents, signs, fractions and Greek letters.  Games use
// 164 for the copyright sign and 167 as an opening quote.
const char* const kCpcSigns[32] = {
    "^", "´", "¨", "£", "©", "¶", "§", "‘",
    "¼", "½", "¾", "±", "÷", "¬", "¿", "¡",
    "α", "β", "γ", "δ", "ε", "θ", "λ", "μ",
    "π", "σ", "φ", "ψ", "χ", "ω", "Σ", "Ω",
};

// 240 to 247: arrows and pointers.  The rest from 192 on are pictures
// (shapes, figures, a bomb) that Unicode lacks or only resembles.
const char* const kCpcArrows[8] = {"↑", "↓", "←", "→", "▲", "▼", "▶", "◀"};

// One character per code for 32 to 126.
struct AsciiTable {
  char chars[128][2];
};

constexpr AsciiTable makeAsciiTable() {
  AsciiTable table{};
  for (int c = 0; c < 128; ++c)
    table.chars[c][0] = static_cast<char>(c);
  return table;
}

constexpr AsciiTable kAscii = makeAsciiTable();

const char* ascii(uint8_t code) {
  return kAscii.chars[code & 127];
}

const char* orNull(const char* glyph) {
  return *glyph == '\0' ? nullptr : glyph;
}

const char* spectrumGlyph(uint8_t code) {
  // The Spectrum departs from ASCII in three places.
  switch (code) {
    case 94: return "↑";
    case 96: return "£";
    case 127: return "©";
  }
  if (code >= 32 && code < 127)
    return ascii(code);
  if (code >= 128 && code < 144)
    return kSpectrumBlocks[code - 128];
  return nullptr;  // 144 to 164 are the user-defined graphics
}

const char* cpcGlyph(uint8_t code) {
  if (code >= 32 && code < 127)
    return ascii(code);
  if (code >= 128 && code < 144)
    return kCpcBlocks[code - 128];
  if (code >= 144 && code < 160)
    return kCpcLines[code - 144];
  if (code >= 160 && code < 192)
    return orNull(kCpcSigns[code - 160]);
  if (code >= 240 && code < 248)
    return kCpcArrows[code - 240];
  return nullptr;
}

const char* c64Glyph(uint8_t code) {
  const uint8_t c = normaliseC64(code);
  return c >= 32 && c < 127 ? ascii(c) : nullptr;
}

}  // namespace

const char* asciiGlyph(uint8_t code) {
  return code >= 32 && code < 127 ? ascii(code) : nullptr;
}

std::string inUnicode(formats::Machine machine, std::string_view shown) {
  std::string out;
  out.reserve(shown.size());
  for (char c : shown) {
    const uint8_t code = static_cast<uint8_t>(c);
    if (c == '\n' || (code < 127 && machine == formats::Machine::C64)) {
      out += c;
      continue;
    }
    const char* glyph =
        machine == formats::Machine::C64 ? nullptr : glyphOf(machine, code);
    out += glyph != nullptr ? glyph : kNoGlyph;
  }
  return out;
}

void inAscii(std::string& shown) {
  for (char& c : shown)
    if (static_cast<uint8_t>(c) >= 127)
      c = '?';
}

const char* glyphOf(formats::Machine machine, uint8_t code) {
  switch (machine) {
    case formats::Machine::Spectrum: return spectrumGlyph(code);
    case formats::Machine::Cpc: return cpcGlyph(code);
    case formats::Machine::C64: return c64Glyph(code);
  }
  return nullptr;
}

}  // namespace dorvane::text
