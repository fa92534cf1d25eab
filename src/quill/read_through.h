// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a whole database as its listing reads it, printing nothing: so
// that a program can tell before it writes a line whether the listing of
// a layout would run outside memory part-way.
#ifndef DORVANE_QUILL_READ_THROUGH_H_
#define DORVANE_QUILL_READ_THROUGH_H_

#include <cstdint>
#include <optional>

#include "quill/game.h"

namespace dorvane::quill {

/// What reading a database through found.
struct Reading {
  // False when the reading was given up: a listing that reads more than
  // 64 bytes for each byte of memory is no game's, only a hostile image's
  // that makes every text expand long tokens again and again.
  bool finished = true;
  std::optional<uint16_t> outside{};  // the first read outside memory
};

/// Reads every byte the plain listing of `game` reads, in its order and
/// with no section skipped: the tables and their lists, every text with
/// its controls' parameters and its tokens, the connections, the
/// vocabulary, the object tables, the system messages and the Spectrum's
/// graphics.  The texts that -V adds are not read.
Reading readThrough(const Game& game);

}  // namespace dorvane::quill

#endif  // DORVANE_QUILL_READ_THROUGH_H_
