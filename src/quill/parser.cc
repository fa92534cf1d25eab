// SPDX-License-Identifier: GPL-3.0-or-later
#include "quill/parser.h"

#include "quill/vocabulary.h"

namespace dorvane::quill {

namespace {

bool endsLine(char c) {
  return c == '\0' || c == '\n' || c == '\r';
}

bool endsWord(char c) {
  return endsLine(c) || c == ' ';
}

// A shorter word is padded with the spaces that the cursor then rests on.
void buildKey(const char*& cursor, char key[4]) {
  for (int i = 0; i < 4; ++i) {
    char c = *cursor;
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (endsLine(c))
      c = ' ';
    key[i] = c;
    // "GO" before a space gives G, O and two blanks, because the cursor stays on that space. At
    // the end of the line it stays on the terminator in the same way and is not moved past a NUL.
    if (c != ' ')
      ++cursor;
  }
  while (!endsWord(*cursor))
    ++cursor;
}

}  // namespace

uint8_t nextWord(const Game& game, const char*& cursor) {
  // A found word leaves the cursor on the space behind it, so the next call first looks up four
  // blanks. If the vocabulary has no such entry, the spaces are skipped and the real word is
  // tried.
  for (;;) {
    char key[4];
    buildKey(cursor, key);
    if (std::optional<uint8_t> number = findWord(game, key))
      return *number;
    if (endsLine(*cursor))
      return kAnyWord;
    while (*cursor == ' ')
      ++cursor;
  }
}

Command parseCommand(const Game& game, const char* line) {
  Command command;
  command.verb = nextWord(game, line);
  if (command.verb != kAnyWord)
    command.noun = nextWord(game, line);
  return command;
}

}  // namespace dorvane::quill
