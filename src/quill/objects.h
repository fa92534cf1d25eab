// SPDX-License-Identifier: GPL-3.0-or-later
// The object start table (where each object is when a game begins) and,
// in the later layouts, the object word table: one byte per object.
#ifndef DORVANE_QUILL_OBJECTS_H_
#define DORVANE_QUILL_OBJECTS_H_

#include <cstdint>

#include "quill/game.h"

namespace dorvane::quill {

/// The location codes above the locations.
const uint8_t kNotCreated = 252;
const uint8_t kWorn = 253;
const uint8_t kCarried = 254;
const uint8_t kInvalidLocation = 255;

/// Object words from 200 on are those of clothes: AUTOW and AUTOR wear
/// and remove no other.
const uint8_t kFirstWearableWord = 200;

/// The start location of object i; any i from 0 to 255, as the table is
/// read beyond the object count by the -TR game.
inline uint8_t objectStart(const Game& game, int i) {
  return game.peekByte(static_cast<uint16_t>(game.header.objectStartTable + i));
}

/// The word number of object i.
inline uint8_t objectWord(const Game& game, int i) {
  return game.peekByte(static_cast<uint16_t>(game.header.objectWordTable + i));
}

}  // namespace dorvane::quill

#endif  // DORVANE_QUILL_OBJECTS_H_
