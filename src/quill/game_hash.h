// SPDX-License-Identifier: GPL-3.0-or-later
// What names a game: a hash of the bytes of its memory window, which holds
// the whole database.  Saves carry it so that they are never restored into
// another game; an Inform story's serial number is made from it.
#ifndef DORVANE_QUILL_GAME_HASH_H_
#define DORVANE_QUILL_GAME_HASH_H_

#include <cstdint>

#include "quill/game.h"

namespace dorvane::quill {

/// FNV-1a 64 of the window's bytes.
uint64_t gameHash(const Game& game);

}  // namespace dorvane::quill

#endif  // DORVANE_QUILL_GAME_HASH_H_
