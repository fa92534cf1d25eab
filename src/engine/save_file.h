// SPDX-License-Identifier: GPL-3.0-or-later
// Saved games: the whole state in a small versioned binary file that names
// its game by a hash of the database's memory, so that a save is never
// restored into another game.
//
// The file, integers little-endian:
//   8 bytes  "DORVSAVE"
//   1 byte   the format's version, 1
//   8 bytes  the game: its hash (quill/game_hash.h)
//   1 byte   the number of objects, N
//   36 bytes the flags
//   N bytes  each object's location
//   8 bytes  FNV-1a 64 of every byte before it, so that damage shows
#ifndef DORVANE_ENGINE_SAVE_FILE_H_
#define DORVANE_ENGINE_SAVE_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/state.h"
#include "quill/game.h"

namespace dorvane::engine {

std::vector<uint8_t> encodeSave(const quill::Game& game, const State& state);

enum class SaveProblem : uint8_t { None, NotASave, NewerVersion, Damaged, OtherGame };

/// Reads `bytes` into `state`, which is left alone unless they hold a
/// save of `game`.
SaveProblem decodeSave(const quill::Game& game, const std::vector<uint8_t>& bytes,
                       State& state);

/// Writes a save to `path`; the reason in one line when that fails, else
/// an empty string.
std::string writeSaveFile(const std::string& path, const quill::Game& game,
                          const State& state);

/// Reads a save from `path` into `state`; the reason in one line when that
/// fails, else an empty string.  A save of a newer format is said to be
/// one of a newer `programName`.
std::string readSaveFile(const std::string& path, const quill::Game& game, State& state,
                         const std::string& programName);

}  // namespace dorvane::engine

#endif  // DORVANE_ENGINE_SAVE_FILE_H_
