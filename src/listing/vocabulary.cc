#include <cstdio>

#include "image/database_header.h"
#include "image/memory_image.h"
#include "listing/listing.h"
#include "text/output_stream.h"

void printVocabChar(uint8_t stored) {
  uint8_t ch = static_cast<uint8_t>(255 - stored);
  if (image.machine == Machine::C64)
    ch &= 127;
  putc(ch, out);
}

namespace {

// The first entry of each word number, found by one walk of the
// vocabulary that goes only as far as a lookup needs.  Every entry and
// connection prints a word, so a fresh walk per word would make the
// listing quadratic; resuming the walk reads the same bytes in the same
// order, so a vocabulary without its end fails at the same address.
struct WordIndex {
  bool started = false;
  bool ended = false;
  uint16_t walk = 0;
  bool found[256] = {};
  uint16_t entry[256] = {};
};
WordIndex words;

// Finds the first entry numbered `number`; false when the vocabulary has none.
bool findWord(uint8_t number, uint16_t* at) {
  if (!words.started) {
    words.walk = header.vocabulary;
    words.started = true;
  }
  while (!words.found[number] && !words.ended) {
    if (peekByte(words.walk) == 0) {
      words.ended = true;
      break;
    }
    uint8_t n = peekByte(static_cast<uint16_t>(words.walk + 4));
    if (!words.found[n]) {
      words.found[n] = true;
      words.entry[n] = words.walk;
    }
    words.walk = static_cast<uint16_t>(words.walk + 5);
  }
  *at = words.entry[number];
  return words.found[number];
}

}  // namespace

void resetWordIndex() {
  words = WordIndex();
}

void printWordOf(uint8_t number) {
  uint16_t at;
  if (!findWord(number, &at))
    return;
  for (int i = 0; i < 4; ++i)
    printVocabChar(peekByte(static_cast<uint16_t>(at + i)));
}

void listVocabulary(uint16_t at) {
  while (peekByte(at) != 0) {
    fprintf(out, "\n%4x: Word %3d: ", at, peekByte(static_cast<uint16_t>(at + 4)));
    for (int i = 0; i < 4; ++i)
      printVocabChar(peekByte(static_cast<uint16_t>(at + i)));
    at = static_cast<uint16_t>(at + 5);
  }
  putc('\n', out);
}
