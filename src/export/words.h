// SPDX-License-Identifier: GPL-3.0-or-later
// Vocabulary words as the exports show them.
#ifndef DORVANE_EXPORT_WORDS_H_
#define DORVANE_EXPORT_WORDS_H_

#include <cstdint>
#include <optional>
#include <string>

#include "quill/game.h"
#include "quill/vocabulary.h"

namespace dorvane::exports {

/// An entry's four letters as the listing shows them, in Unicode, without
/// the blanks that pad a short word.
std::string entryLetters(const quill::Game& game, const quill::VocabularyWalk& entry);

/// The word that names `number` (its first entry), or nothing when no
/// entry carries it.
std::optional<std::string> wordOf(const quill::Game& game, quill::WordIndex& words, uint8_t number);

}  // namespace dorvane::exports

#endif  // DORVANE_EXPORT_WORDS_H_
