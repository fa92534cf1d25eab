// SPDX-License-Identifier: GPL-3.0-or-later
// The vocabulary: 5-byte entries of four stored letters (complemented) and
// a word number, ended by an entry whose first byte is 0.  Several entries
// may carry one number; the first in table order names it.
#ifndef DORVANE_QUILL_VOCABULARY_H_
#define DORVANE_QUILL_VOCABULARY_H_

#include <cstdint>
#include <optional>

#include "quill/game.h"

namespace dorvane::quill {

class VocabularyWalk {
 public:
  VocabularyWalk(const Game& game, uint16_t at) : game_(game), entry_(at) {}
  explicit VocabularyWalk(const Game& game)
      : VocabularyWalk(game, game.header.vocabulary) {}

  bool atEnd() const { return game_.peekByte(entry_) == 0; }
  void next() { entry_ = static_cast<uint16_t>(entry_ + 5); }

  uint16_t address() const { return entry_; }
  uint8_t number() const { return game_.peekByte(static_cast<uint16_t>(entry_ + 4)); }
  /// Stored letter i (0 to 3), as it lies in memory.
  uint8_t storedLetter(int i) const {
    return game_.peekByte(static_cast<uint16_t>(entry_ + i));
  }

 private:
  const Game& game_;
  uint16_t entry_;
};

/// A letter as the listing shows it: all eight bits of the complement on
/// the Spectrum and the CPC, the low seven on the Commodore 64.
inline uint8_t listedLetter(const Game& game, uint8_t stored) {
  return static_cast<uint8_t>((255 - stored) & game.machineTraits().vocabularyMask);
}

/// A letter as the parser compares it: the low seven bits, on every machine.
inline uint8_t parsedLetter(uint8_t stored) {
  return static_cast<uint8_t>((255 - stored) & 127);
}

/// The first entry of each word number, found by one walk of the
/// vocabulary that goes only as far as a lookup needs.  Every entry and
/// connection of a listing names a word, so a fresh walk per word would
/// make it quadratic; resuming the walk reads the same bytes in the same
/// order, so a vocabulary without its end fails at the same address.
class WordIndex {
 public:
  explicit WordIndex(const Game& game) : walk_(game) {}
  /// The address of the first entry numbered `number`, if any.
  std::optional<uint16_t> entryOf(uint8_t number);

 private:
  VocabularyWalk walk_;
  bool ended_ = false;
  bool found_[256] = {};
  uint16_t entry_[256] = {};
};

/// The number of the first entry whose four letters, as the parser reads
/// them, equal `key`; the letters of each entry are compared in order up
/// to the first difference.
std::optional<uint8_t> findWord(const Game& game, const char key[4]);

}  // namespace dorvane::quill

#endif  // DORVANE_QUILL_VOCABULARY_H_
