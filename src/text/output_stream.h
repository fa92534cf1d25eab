// The output stream and the emulated text screen behind it: database text
// goes through emitChar, which counts the screen column, wraps at the
// machine's width and starts each new line with a continuation prefix.
#ifndef DORVANE_TEXT_OUTPUT_STREAM_H_
#define DORVANE_TEXT_OUTPUT_STREAM_H_

#include <cstdint>
#include <cstdio>

/// Standard output, or the -O file.
extern FILE* out;

/// Characters emitChar wrote on the current screen line.  Signed on
/// purpose: a backspace at column 0 takes it to -1.
extern int8_t column;

/// 0 selects the six-space listing prefix; otherwise the annotation prefix
/// of that many spaces and ";".
extern uint8_t indent;

/// Makes `stream` the output.  Its stdio locks are turned off: one thread
/// writes, and a lock per character is pure cost on the listing's hot path.
void setOutputStream(FILE* stream);

/// Writes one database character to `out`, keeping `column`.
void emitChar(uint8_t ch);

/// The last column of the screen: 31 on the Spectrum, 39 elsewhere.
int8_t lastColumn();

#endif  // DORVANE_TEXT_OUTPUT_STREAM_H_
