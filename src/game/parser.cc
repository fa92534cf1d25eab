#include "game/parser.h"

#include "image/database_header.h"
#include "image/memory_image.h"

namespace {

bool endsLine(char c) {
  return c == '\0' || c == '\n' || c == '\r';
}

bool endsWord(char c) {
  return endsLine(c) || c == ' ';
}

// Only four characters count; a shorter word is padded with the spaces
// that the cursor then rests on.
void buildKey(const char*& cursor, char key[4]) {
  for (int i = 0; i < 4; ++i) {
    char c = *cursor;
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (endsLine(c))
      c = ' ';
    key[i] = c;
    if (c != ' ')
      ++cursor;
  }
  while (!endsWord(*cursor))
    ++cursor;
}

}  // namespace

bool matchWord(uint16_t entry, const char key[4]) {
  // The parser keeps only the low seven bits of a letter, on every machine.
  for (int i = 0; i < 4; ++i) {
    uint8_t letter = (255 - peekByte(static_cast<uint16_t>(entry + i))) & 127;
    if (static_cast<uint8_t>(key[i]) != letter)
      return false;
  }
  return true;
}

uint8_t nextWord(const char*& cursor) {
  for (;;) {
    char key[4];
    buildKey(cursor, key);
    for (uint16_t entry = header.vocabulary; peekByte(entry) != 0;
         entry = static_cast<uint16_t>(entry + 5))
      if (matchWord(entry, key))
        return peekByte(static_cast<uint16_t>(entry + 4));
    if (endsLine(*cursor))
      return 255;
    while (*cursor == ' ')
      ++cursor;
  }
}
