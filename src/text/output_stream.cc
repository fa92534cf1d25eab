#include "text/output_stream.h"

#include <stdio_ext.h>

#include "driver/options.h"
#include "image/memory_image.h"

FILE* out = stdout;
int8_t column = 0;
uint8_t indent = 0;

void setOutputStream(FILE* stream) {
  __fsetlocking(stream, FSETLOCKING_BYCALLER);
  out = stream;
}

int8_t lastColumn() {
  return image.machine == Machine::Spectrum ? 31 : 39;
}

// The prefix is not counted: each continuation line holds a full screen
// width of text after it.
static void startLine() {
  column = 0;
  if (indent != 0) {
    for (int i = 0; i < indent; ++i)
      putc(' ', out);
    putc(';', out);
  } else if (!options.running) {
    fputs("      ", out);
  }
}

void emitChar(uint8_t ch) {
  putc(ch, out);
  if (ch == '\n') {
    startLine();
  } else if (ch == '\b') {
    column = static_cast<int8_t>(column - 1);
  } else if (column == lastColumn()) {
    // The break comes right after the last column, before the next
    // character is even known.
    putc('\n', out);
    startLine();
  } else {
    column = static_cast<int8_t>(column + 1);
  }
}
