#include "text/text_tables.h"

#include <cstdio>

#include "image/database_header.h"
#include "image/memory_image.h"
#include "text/output_stream.h"
#include "text/render.h"

uint8_t endCode() {
  return image.machine == Machine::Spectrum ? 31 : 0;
}

static uint8_t readCode(uint16_t& at) {
  uint8_t code = static_cast<uint8_t>(255 - peekByte(at));
  ++at;
  return code;
}

// Renders codes from `at` up to the end code; renderCode consumes the
// parameters, so they are never mistaken for the end.
static void printText(uint16_t at) {
  const uint8_t end = endCode();
  for (uint8_t code = readCode(at); code != end; code = readCode(at))
    renderCode(code, at);
}

void printIndexedText(uint16_t table, uint8_t n) {
  uint16_t at = peekWord(static_cast<uint16_t>(table + 2 * n));
  column = 0;
  printText(at);
}

void listTextSection(const char* name, uint16_t first, uint8_t count) {
  indent = 0;
  fprintf(out, "\nThere are %d %ss.\n", count, name);
  fprintf(out, "\n%4x: %s 0:\n      ", first, name);
  column = 0;
  const uint8_t end = endCode();
  uint16_t at = first;
  int k = 0;
  while (k < count) {
    uint8_t code = readCode(at);
    if (code != end) {
      renderCode(code, at);
      continue;
    }
    ++k;
    if (k == count)
      putc('\n', out);
    else
      fprintf(out, "\n%4x: %s %d:\n      ", at, name, k);
    column = 0;
  }
}

void printSystemMessage(uint8_t n) {
  if (dbVersion != 0) {
    printIndexedText(header.systemMessageTable, n);
    return;
  }
  // An early database has no pointer table: pass over n texts byte by
  // byte, parameters included, and leave the column alone.
  uint16_t at = header.systemMessageTable;
  for (int passed = 0; passed < n;)
    if (readCode(at) == 31)
      ++passed;
  printText(at);
}
