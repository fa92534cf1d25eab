// Turning a typed command line into vocabulary word numbers.
#ifndef DORVANE_GAME_PARSER_H_
#define DORVANE_GAME_PARSER_H_

#include <cstdint>

/// The word number of the next word at `cursor` that the vocabulary holds,
/// or 255 when the line (ended by NUL, LF or CR) ends first.  Leaves the
/// cursor on the character that ended the last word examined.
uint8_t nextWord(const char*& cursor);

/// True when the four letters of the vocabulary entry at `entry` equal
/// `key`.
bool matchWord(uint16_t entry, const char key[4]);

#endif  // DORVANE_GAME_PARSER_H_
