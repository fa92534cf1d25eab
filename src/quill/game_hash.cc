// SPDX-License-Identifier: GPL-3.0-or-later
#include "quill/game_hash.h"

#include "base/hash.h"

namespace dorvane::quill {

// The layout and header take no part, so one window hashes alike in either reading.
uint64_t gameHash(const Game& game) {
  return base::fnv1a64(game.memory.bytes.data(), game.memory.length);
}

}  // namespace dorvane::quill
