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
//
// A save whose checksum holds may still be forged: its state is checked
// against the game (the player's location, each object's place) before it
// is restored.  Saves are regular files only: a FIFO or a device is
// refused before it can block, and a save is written beside the file it
// replaces and renamed over it once whole, so that a failure keeps the
// save before it.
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

enum class SaveProblem : uint8_t {
  None,
  NotASave,
  NewerVersion,
  Damaged,
  OtherGame,
  Impossible,  // a place the game does not have
};

/// Why `state` cannot be one of `game`'s ("it puts the player at location
/// 200, which the game does not have"); empty when it can.
std::string impossibleState(const quill::Game& game, const State& state);

/// Reads `bytes` into `state`, which is left alone unless they hold a
/// save of `game` in a state the game can be in.
SaveProblem decodeSave(const quill::Game& game, const std::vector<uint8_t>& bytes,
                       State& state);

/// Writes a save to `path`, never onto `gamePath`, the game's own file;
/// the reason in one line when that fails, else an empty string.
std::string writeSaveFile(const std::string& path, const quill::Game& game,
                          const State& state, const std::string& gamePath);

/// Reads a save from `path` into `state`; the reason in one line when that
/// fails, else an empty string.  A save of a newer format is said to be
/// one of a newer `programName`.
std::string readSaveFile(const std::string& path, const quill::Game& game, State& state,
                         const std::string& programName);

}  // namespace dorvane::engine

#endif  // DORVANE_ENGINE_SAVE_FILE_H_
