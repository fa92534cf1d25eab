// SPDX-License-Identifier: GPL-3.0-or-later
// Stored texts: every code complemented (a stored byte b stands for
// 255 - b), ended by the machine's end code.  The parameters of the
// Spectrum's controls lie inside the text, complemented too; only the
// reader of a code knows whether it takes any, so the walk leaves them at
// its cursor.  Later databases also keep a token table, whose bytes are
// not complemented: seven bits of character, bit 7 marking a token's last.
#ifndef DORVANE_QUILL_TEXTS_H_
#define DORVANE_QUILL_TEXTS_H_

#include <cstdint>

#include "quill/game.h"

namespace dorvane::quill {

/// The codes of a text, or of several that lie one after another.
class TextWalk {
 public:
  TextWalk(const Game& game, uint16_t at)
      : game_(game), at_(at), end_(game.machineTraits().textEnd) {}

  /// The next code; false when it is the end code.  Either way the cursor
  /// moves past the byte, so after an end the walk stands on the next text.
  bool next(uint8_t& code) {
    code = static_cast<uint8_t>(255 - game_.peekByte(at_));
    ++at_;
    return code != end_;
  }

  /// The cursor, which the reader of a control moves past its parameters.
  uint16_t& cursor() { return at_; }

 private:
  const Game& game_;
  uint16_t at_;
  uint8_t end_;
};

/// A control's parameter at the cursor, read and stepped over.
inline uint8_t readParameter(const Game& game, uint16_t& cursor) {
  const uint8_t value = static_cast<uint8_t>(255 - game.peekByte(cursor));
  ++cursor;
  return value;
}

/// The parameters that follow a Spectrum code: one for INK, PAPER, FLASH,
/// BRIGHT, INVERSE and OVER (16 to 21), two for TAB (23).
inline int spectrumParameters(uint8_t code) {
  if (code >= 16 && code <= 21)
    return 1;
  return code == 23 ? 2 : 0;
}

/// The address of text n of the pointer table at `table`.
inline uint16_t textAddress(const Game& game, uint16_t table, uint8_t n) {
  return game.peekWord(static_cast<uint16_t>(table + 2 * n));
}

/// Where system message n begins.  An early database has no pointer table:
/// its messages are passed over byte by byte, parameters included, since
/// nothing interprets them on the way.
uint16_t systemMessageAddress(const Game& game, uint8_t n);

/// Codes 165 to 255 of a later Spectrum database: code c prints token
/// entry c - 164, so entry 0 is never printed.
const uint8_t kFirstToken = 165;

/// Where each token entry begins, found as needed: one text may expand the
/// same token many times, and walking the table from its start every time
/// would make a listing quadratic.  The walk reads the same bytes in the
/// same order as a fresh walk would, so a table that runs off the image
/// fails at the same address.
class TokenTable {
 public:
  explicit TokenTable(const Game& game);
  /// The address of the first byte of the token for `code`.
  uint16_t entryFor(uint8_t code);

 private:
  const Game& game_;
  int known_ = 1;  // entries whose start is in starts_
  uint16_t walk_;
  uint16_t starts_[92] = {};
};

/// The letters of one token entry, from its first byte (TokenTable::entryFor).
class TokenWalk {
 public:
  TokenWalk(const Game& game, uint16_t at) : game_(game), at_(at) {}

  /// The next letter, its seven bits; false once the marked last letter has
  /// been read, so an entry's last byte is read exactly once.
  bool next(uint8_t& letter) {
    if (ended_)
      return false;
    const uint8_t b = game_.peekByte(at_);
    ++at_;
    letter = b & 127;
    ended_ = (b & 128) != 0;
    return true;
  }

 private:
  const Game& game_;
  uint16_t at_;
  bool ended_ = false;
};

}  // namespace dorvane::quill

#endif  // DORVANE_QUILL_TEXTS_H_
