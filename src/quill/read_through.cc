// SPDX-License-Identifier: GPL-3.0-or-later
#include "quill/read_through.h"

#include "base/memory.h"
#include "quill/condact.h"
#include "quill/connections.h"
#include "quill/objects.h"
#include "quill/texts.h"
#include "quill/vocabulary.h"

namespace dorvane::quill {

namespace {

// Each read in the order the plain listing makes it, so that the first to
// leave memory is the listing's own.
struct Reader {
  explicit Reader(const Game& game)
      : game(game), tokens(game), words(game), left(64 * size_t{game.memory.length}) {}
  const Game& game;
  // One of each for the whole listing, as its printer and word index grow.
  TokenTable tokens;
  WordIndex words;
  size_t left;  // steps before the reading is given up

  struct GivenUp {};
  // One step of a walk: a code, a letter, an entry, a pair.
  void step() {
    if (left == 0)
      throw GivenUp{};
    --left;
  }
};

// A word as the listing names it: its first entry, found by the index,
// and that entry's letters.
void readWord(Reader& r, uint8_t number) {
  if (std::optional<uint16_t> at = r.words.entryOf(number)) {
    const VocabularyWalk entry(r.game, *at);
    for (int i = 0; i < 4; ++i)
      entry.storedLetter(i);
  }
}

// A Spectrum control's parameters as plain text takes them: a colour's is
// stepped over unread, TAB's column is read and its second stepped over.
void readParameters(const Game& game, uint8_t code, uint16_t& cursor) {
  if (code == 23) {
    readParameter(game, cursor);
    ++cursor;
  } else if (code >= 16 && code <= 21) {
    ++cursor;
  }
}

// A token's letters are rendered as codes, so a letter that is a control
// takes its parameters from the text that holds the token.
void readToken(Reader& r, uint8_t code, uint16_t& cursor) {
  TokenWalk letters(r.game, r.tokens.entryFor(code));
  uint8_t letter;
  while (letters.next(letter)) {
    r.step();
    readParameters(r.game, letter, cursor);
  }
}

// Texts stored one after another from `at`; only the Spectrum's carry
// parameters and tokens.
void readTexts(Reader& r, uint16_t at, int count) {
  const bool spectrum = r.game.machine == formats::Machine::Spectrum;
  const bool tokens = r.game.layoutTraits().tokens;
  TextWalk walk(r.game, at);
  for (int n = 0; n < count; ++n) {
    uint8_t code;
    while (walk.next(code)) {
      r.step();
      if (!spectrum)
        continue;
      if (code < kFirstToken)
        readParameters(r.game, code, walk.cursor());
      else if (tokens)
        readToken(r, code, walk.cursor());
    }
  }
}

// A text section: its first text's address from the pointer table, then
// the texts in a row.
void readTextSection(Reader& r, uint16_t table, int count) {
  readTexts(r, r.game.peekWord(table), count);
}

void readCondActTable(Reader& r, uint16_t table) {
  for (EntryWalk entry(r.game, table); !entry.atEnd(); entry.next()) {
    r.step();
    readWord(r, entry.verb());
    readWord(r, entry.noun());
    StepWalk steps(r.game, entry.list());
    Step step;
    while (steps.nextCondition(step)) {
      r.step();
      for (int i = 0; i < step.params; ++i)
        steps.parameter();
    }
    while (steps.nextAction(step)) {
      r.step();
      for (int i = 0; i < step.params; ++i)
        steps.parameter();
    }
  }
}

// The lists lie in a row from location 0's; the walk ends at the last
// location's end byte.
void readConnections(Reader& r) {
  const int count = r.game.header.locationCount;
  const uint16_t first = r.game.peekWord(r.game.header.connectionTable);
  if (count == 0)
    return;
  int location = 0;
  for (ConnectionWalk walk(r.game, first);;) {
    r.step();
    if (walk.atEnd()) {
      if (++location == count)
        return;
      walk.nextList();
    } else {
      readWord(r, walk.word());
      walk.destination();
      walk.next();
    }
  }
}

void readVocabulary(Reader& r) {
  for (VocabularyWalk entry(r.game); !entry.atEnd(); entry.next()) {
    r.step();
    entry.number();
    for (int i = 0; i < 4; ++i)
      entry.storedLetter(i);
  }
}

// The 21 characters row by row, as the bitmap lists them.
void readGraphics(const Game& game) {
  const uint16_t base = game.peekWord(kUdgVariable);
  for (int row = 0; row < 8; ++row)
    for (int k = 0; k < 21; ++k)
      game.peekByte(static_cast<uint16_t>(base + 8 * k + row));
}

void readAll(Reader& r) {
  const Game& game = r.game;
  const DatabaseHeader& h = game.header;
  readCondActTable(r, h.responseTable);
  readCondActTable(r, h.processTable);
  readTextSection(r, h.objectTextTable, h.objectCount);
  readTextSection(r, h.locationTextTable, h.locationCount);
  readTextSection(r, h.messageTextTable, h.messageCount);
  readConnections(r);
  readVocabulary(r);
  for (int i = 0; i < h.objectCount; ++i)
    objectStart(game, i);
  if (game.layoutTraits().listsObjectWords)
    for (int i = 0; i < h.objectCount; ++i)
      readWord(r, objectWord(game, i));
  if (game.layoutTraits().indexedSystemMessages)
    readTextSection(r, h.systemMessageTable, h.systemMessageCount);
  else
    readTexts(r, h.systemMessageTable, kEarlySystemMessages);
  if (game.machine == formats::Machine::Spectrum)
    readGraphics(game);
}

}  // namespace

Reading readThrough(const Game& game) {
  Reader reader(game);
  try {
    readAll(reader);
  } catch (const base::InvalidAddress& fault) {
    return {.outside = fault.address};
  } catch (const Reader::GivenUp&) {
    return {.finished = false};
  }
  return {};
}

}  // namespace dorvane::quill
