// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/words.h"

#include "text/charset.h"

namespace dorvane::exports {

std::string entryLetters(const quill::Game& game, const quill::VocabularyWalk& entry) {
  std::string word;
  size_t used = 0;  // bytes up to the last letter that is not a blank
  for (int i = 0; i < 4; ++i) {
    const uint8_t letter = quill::listedLetter(game, entry.storedLetter(i));
    // The Commodore 64's words are plain seven-bit letters, not stored
    // text: its listed letter is the character itself.
    const char* glyph = game.machine == formats::Machine::C64
                            ? text::asciiGlyph(letter)
                            : text::glyphOf(game.machine, letter);
    word += glyph ? glyph : text::kNoGlyph;
    if (letter != ' ')
      used = word.size();
  }
  word.resize(used);
  return word;
}

std::optional<std::string> wordOf(const quill::Game& game, quill::WordIndex& words, uint8_t number) {
  if (std::optional<uint16_t> at = words.entryOf(number))
    return entryLetters(game, quill::VocabularyWalk(game, *at));
  return std::nullopt;
}

}  // namespace dorvane::exports
