// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/listing.h"

namespace dorvane::listing {

namespace {

// Straight to the stream: no renderer, no column.
void printLetters(Listing& l, const quill::VocabularyWalk& entry) {
  for (int i = 0; i < 4; ++i)
    l.stream().put(static_cast<char>(quill::listedLetter(l.game, entry.storedLetter(i))));
}

}  // namespace

// The index yields an entry's address; the walk built on it is never advanced and serves only to
// read that entry's letters.
void printWordOf(Listing& l, uint8_t number) {
  if (std::optional<uint16_t> at = l.words.entryOf(number))
    printLetters(l, quill::VocabularyWalk(l.game, *at));
}

// Lists every entry up to the end mark, so words sharing a number all appear, whereas printWordOf
// shows just the first.
void listVocabulary(Listing& l, uint16_t at) {
  text::OutputStream& s = l.stream();
  for (quill::VocabularyWalk entry(l.game, at); !entry.atEnd(); entry.next()) {
    s.printf("\n%4x: Word %3d: ", entry.address(), entry.number());
    printLetters(l, entry);
  }
  s.put('\n');
}

}  // namespace dorvane::listing
