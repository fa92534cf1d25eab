// SPDX-License-Identifier: GPL-3.0-or-later
#include "quill/vocabulary.h"

namespace dorvane::quill {

std::optional<uint16_t> WordIndex::entryOf(uint8_t number) {
  while (!found_[number] && !ended_) {
    if (walk_.atEnd()) {
      ended_ = true;
      break;
    }
    const uint8_t n = walk_.number();
    // A later entry with the same number is a synonym and must not replace the first.
    if (!found_[n]) {
      found_[n] = true;
      entry_[n] = walk_.address();
    }
    // The walk moves on before the loop asks again, so the next lookup resumes behind the last
    // entry recorded, and ended_ keeps it from going past the end.
    walk_.next();
  }
  if (!found_[number])
    return std::nullopt;
  return entry_[number];
}

std::optional<uint8_t> findWord(const Game& game, const char key[4]) {
  for (VocabularyWalk entry(game); !entry.atEnd(); entry.next()) {
    int i = 0;
    while (i < 4 && static_cast<uint8_t>(key[i]) == parsedLetter(entry.storedLetter(i)))
      ++i;
    if (i == 4)
      return entry.number();
  }
  return std::nullopt;
}

}  // namespace dorvane::quill
