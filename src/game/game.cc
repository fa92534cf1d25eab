#include "game/game.h"

#include <cerrno>
#include <cstring>

#include "game/parser.h"
#include "image/database_header.h"
#include "image/memory_image.h"
#include "image/stop.h"
#include "text/output_stream.h"
#include "text/text_tables.h"

GameState game;
FILE* gameInput = stdin;

static uint32_t randomState = 1;

void seedRandom(uint32_t seed) {
  randomState = seed;
}

int nextRandom() {
  randomState = randomState * 214013u + 2531011u;
  return static_cast<int>((randomState >> 16) & 32767);
}

void resetGameModule() {
  game = GameState();
  gameInput = stdin;
  randomState = 1;
}

void resetGame() {
  memset(game.flags, 0, sizeof game.flags);
  for (int i = 0; i < 255; ++i)
    game.objectLocation[i] = peekByte(static_cast<uint16_t>(header.objectStartTable + i));
}

bool wordMatches(uint8_t word, uint8_t entryWord) {
  return word == 255 || entryWord == 255 || word == entryWord;
}

void clearScreen() {
  for (int i = 0; i < 24; ++i)
    emitChar('\n');
}

void listObjectsHere(uint8_t location) {
  bool first = true;
  for (int i = 0; i < header.objectCount; ++i) {
    if (game.objectLocation[i] != location)
      continue;
    if (first && location < 253) {
      printSystemMessage(1);
      emitChar('\n');
    }
    first = false;
    printIndexedText(header.objectTextTable, static_cast<uint8_t>(i));
    emitChar('\n');
  }
}

bool scanCondActTable(uint16_t table, uint8_t verb, uint8_t noun) {
  bool matched = false;
  for (uint16_t e = table; peekByte(e) != 0; e = static_cast<uint16_t>(e + 4)) {
    uint8_t entryVerb = peekByte(e);
    uint8_t entryNoun = peekByte(static_cast<uint16_t>(e + 1));
    uint16_t list = peekWord(static_cast<uint16_t>(e + 2));
    if (wordMatches(verb, entryVerb) && wordMatches(noun, entryNoun)) {
      // Stepped over, never carried out: only the first 255 is sought.
      while (peekByte(list) != 255)
        ++list;
      matched = true;
    }
  }
  return matched;
}

namespace {

// 253 characters, the end of line included; the buffer adds the NUL.
const int kLineLimit = 253;

struct LineReader {
  char line[256] = {};
  bool cutShort = false;  // the last read stopped before the end of its line
};

// The end of input ends the game normally; a read error is a failure.
[[noreturn]] void inputEnded(int err) {
  if (ferror(gameInput)) {
    reportSystemError("stdin", err);
    stopRun(1);
  }
  stopRun(0);
}

// Counted here rather than by fgets, so that a NUL typed into a long line
// cannot hide that the read stopped at the limit.
void readLine(LineReader& reader, bool dropRest) {
  if (dropRest && reader.cutShort) {
    int c;
    while ((c = getc(gameInput)) != EOF && c != '\n') {
    }
    if (c == EOF)
      inputEnded(errno);
  }
  fflush(out);
  int n = 0;
  int c = 0;
  while (n < kLineLimit && c != '\n') {
    c = getc(gameInput);
    if (c == EOF)
      break;
    reader.line[n++] = static_cast<char>(c);
  }
  // A last line without a newline is still played.
  if (c == EOF && (n == 0 || ferror(gameInput)))
    inputEnded(errno);
  reader.line[n] = '\0';
  reader.cutShort = n == kLineLimit && c != '\n';
}

// Written straight to the output: not counted, never wrapped.
void showFlags() {
  for (int i = 0; i < 36; ++i)
    fprintf(out, " F%3.3d:%3.3d ", i, game.flags[i]);
}

void showObjects() {
  for (int i = 0; i < 255; ++i)
    fprintf(out, " O%3.3d:%3.3d ", i, game.objectLocation[i]);
}

void countTurn() {
  if (++game.flags[31] == 0)
    ++game.flags[32];
}

// Returns true when the player moved.
bool move(uint8_t verb) {
  uint16_t p = peekWord(static_cast<uint16_t>(header.connectionTable + 2 * game.flags[35]));
  for (;; p = static_cast<uint16_t>(p + 2)) {
    uint8_t word = peekByte(p);
    if (word == 255) {
      printSystemMessage(7);
      emitChar('\n');
      return false;
    }
    if (word == verb) {
      game.flags[35] = peekByte(static_cast<uint16_t>(p + 1));
      emitChar('\n');
      return true;
    }
  }
}

}  // namespace

void runGame(uint16_t pointerBase) {
  const uint16_t responseTable = peekWord(static_cast<uint16_t>(pointerBase + 4));
  const uint16_t processTable = peekWord(static_cast<uint16_t>(pointerBase + 6));
  LineReader reader;
  bool describePending = true;
  for (;;) {
    if (describePending) {
      clearScreen();
      printIndexedText(header.locationTextTable, game.flags[35]);
      emitChar('\n');
      listObjectsHere(game.flags[35]);
      describePending = false;
    }
    scanCondActTable(processTable, 255, 255);

    printSystemMessage(static_cast<uint8_t>((nextRandom() & 3) + 2));
    emitChar('\n');
    if (dbVersion == 0)
      printSystemMessage(28);

    readLine(reader, true);
    while (reader.line[0] == '*') {
      if (reader.line[1] == 'F')
        showFlags();
      else if (reader.line[1] == 'O')
        showObjects();
      readLine(reader, false);
    }
    countTurn();

    const char* cursor = reader.line;
    uint8_t verb = nextWord(cursor);
    if (verb == 255) {
      printSystemMessage(6);
      continue;
    }
    game.flags[33] = verb;
    uint8_t noun = nextWord(cursor);
    game.flags[34] = noun;
    // A missing noun matches only entries for any noun (255) or for none
    // (254).
    if (scanCondActTable(responseTable, verb, noun == 255 ? 254 : noun))
      continue;
    if (verb >= 20) {
      printSystemMessage(8);
      emitChar('\n');
      continue;
    }
    describePending = move(verb);
  }
}
