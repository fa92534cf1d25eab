// SPDX-License-Identifier: GPL-3.0-or-later
#include "walkthrough/walkthrough.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "base/stop.h"
#include "quill/condact.h"
#include "quill/connections.h"
#include "quill/flags.h"
#include "quill/objects.h"
#include "quill/parser.h"
#include "quill/texts.h"

namespace dorvane::walkthrough {

void resetGame(WalkThrough& w) {
  memset(w.state.flags, 0, sizeof w.state.flags);
  for (int i = 0; i < 255; ++i)
    w.state.objectLocation[i] = quill::objectStart(w.printer.game, i);
}

namespace {

void printText(WalkThrough& w, uint16_t table, uint8_t n) {
  w.sink.setColumn(0);
  text::printIndexedText(w.printer, table, n);
}

}  // namespace

void printSystemMessage(WalkThrough& w, uint8_t n) {
  const quill::Game& game = w.printer.game;
  if (game.layoutTraits().indexedSystemMessages) {
    printText(w, game.header.systemMessageTable, n);
    return;
  }
  text::printStoredText(w.printer, quill::systemMessageAddress(game, n));
}

namespace {

// The walk-through's screen is cleared by scrolling it away.
void scrollScreenAway(text::StreamSink& sink) {
  for (int i = 0; i < 24; ++i)
    sink.put('\n');
}

void listObjectsHere(WalkThrough& w, uint8_t location) {
  text::Printer& p = w.printer;
  bool first = true;
  for (int i = 0; i < p.game.header.objectCount; ++i) {
    if (w.state.objectLocation[i] != location)
      continue;
    if (first && location < quill::kWorn) {
      printSystemMessage(w, 1);
      w.sink.put('\n');
    }
    first = false;
    printText(w, p.game.header.objectTextTable, static_cast<uint8_t>(i));
    w.sink.put('\n');
  }
}

bool scanCondActTable(WalkThrough& w, uint16_t table, uint8_t verb, uint8_t noun) {
  const quill::Game& game = w.printer.game;
  bool matched = false;
  for (quill::EntryWalk entry(game, table); !entry.atEnd(); entry.next()) {
    const uint8_t entryVerb = entry.verb();
    const uint8_t entryNoun = entry.noun();
    uint16_t list = entry.list();
    if (quill::wordMatches(verb, entryVerb) && quill::wordMatches(noun, entryNoun)) {
      // Stepped over, never carried out: only the first 255 is sought.
      while (game.peekByte(list) != quill::kEndOfList)
        ++list;
      matched = true;
    }
  }
  return matched;
}

// 253 characters, the end of line included; the buffer adds the NUL.
const int kLineLimit = 253;

struct LineReader {
  char line[256] = {};
  bool cutShort = false;  // the last read stopped before the end of its line
};

// The end of input ends the game normally; a read error is a failure.
struct InputEnded {};

[[noreturn]] void inputEnded(FILE* input, int err) {
  if (ferror(input))
    base::stopRun(1, base::systemErrorReport("stdin", err));
  throw InputEnded{};
}

// Counted here rather than by fgets, so that a NUL typed into a long line
// cannot hide that the read stopped at the limit.
void readLine(WalkThrough& w, LineReader& reader, bool dropRest) {
  FILE* input = w.input;
  if (dropRest && reader.cutShort) {
    int c;
    while ((c = getc(input)) != EOF && c != '\n') {
    }
    if (c == EOF)
      inputEnded(input, errno);
  }
  w.sink.stream().flush();
  int n = 0;
  int c = 0;
  while (n < kLineLimit && c != '\n') {
    c = getc(input);
    if (c == EOF)
      break;
    reader.line[n++] = static_cast<char>(c);
  }
  // A last line without a newline is still played.
  if (c == EOF && (n == 0 || ferror(input)))
    inputEnded(input, errno);
  reader.line[n] = '\0';
  reader.cutShort = n == kLineLimit && c != '\n';
}

// Written straight to the output: not counted, never wrapped.
void writeFlagFields(WalkThrough& w) {
  for (int i = 0; i < quill::kFlagCount; ++i)
    w.sink.stream().printf(" F%3.3d:%3.3d ", i, w.state.flags[i]);
}

void writeObjectFields(WalkThrough& w) {
  for (int i = 0; i < 255; ++i)
    w.sink.stream().printf(" O%3.3d:%3.3d ", i, w.state.objectLocation[i]);
}

// Returns true when the player moved.
bool followExit(WalkThrough& w, uint8_t verb) {
  text::Printer& p = w.printer;
  uint8_t& here = w.state.flags[quill::kLocation];
  const std::optional<uint8_t> destination = quill::exitFor(p.game, here, verb);
  if (!destination) {
    printSystemMessage(w, 7);
    w.sink.put('\n');
    return false;
  }
  here = *destination;
  w.sink.put('\n');
  return true;
}

void playTurns(WalkThrough& w) {
  text::Printer& p = w.printer;
  const quill::Game& game = p.game;
  uint8_t* flags = w.state.flags;
  // Read through the pointer base, as the tables were when the game began.
  const uint16_t responseTable =
      game.peekWord(static_cast<uint16_t>(game.header.pointerBase + 4));
  const uint16_t processTable =
      game.peekWord(static_cast<uint16_t>(game.header.pointerBase + 6));
  LineReader reader;
  bool describePending = true;
  for (;;) {
    if (describePending) {
      scrollScreenAway(w.sink);
      printText(w, game.header.locationTextTable, flags[quill::kLocation]);
      w.sink.put('\n');
      listObjectsHere(w, flags[quill::kLocation]);
      describePending = false;
    }
    scanCondActTable(w, processTable, quill::kAnyWord, quill::kAnyWord);

    printSystemMessage(w, static_cast<uint8_t>((w.random.next() & 3) + 2));
    w.sink.put('\n');
    if (game.layout == quill::Layout::Early)
      printSystemMessage(w, 28);

    readLine(w, reader, true);
    while (reader.line[0] == '*') {
      if (reader.line[1] == 'F')
        writeFlagFields(w);
      else if (reader.line[1] == 'O')
        writeObjectFields(w);
      readLine(w, reader, false);
    }
    quill::countTurn(w.state.flags);

    const quill::Command command = quill::parseCommand(game, reader.line);
    if (command.verb == quill::kAnyWord) {
      printSystemMessage(w, 6);
      continue;
    }
    flags[quill::kVerb] = command.verb;
    flags[quill::kNoun] = command.noun;
    if (scanCondActTable(w, responseTable, command.verb,
                         quill::responseNoun(command.noun)))
      continue;
    if (!quill::isDirection(command.verb)) {
      printSystemMessage(w, 8);
      w.sink.put('\n');
      continue;
    }
    describePending = followExit(w, command.verb);
  }
}

}  // namespace

void runGame(WalkThrough& w) {
  try {
    playTurns(w);
  } catch (const InputEnded&) {
  }
}

}  // namespace dorvane::walkthrough
