// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/save_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/hash.h"
#include "quill/game_hash.h"

namespace dorvane::engine {

namespace {

const char kMagic[8] = {'D', 'O', 'R', 'V', 'S', 'A', 'V', 'E'};
const uint8_t kVersion = 1;
// Everything but the objects.
const size_t kFixedSize = 8 + 1 + 8 + 1 + quill::kFlagCount + 8;

void putWord64(std::vector<uint8_t>& out, uint64_t value) {
  for (int i = 0; i < 8; ++i)
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint64_t word64At(const std::vector<uint8_t>& bytes, size_t at) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i)
    value = value << 8 | bytes[at + static_cast<size_t>(i)];
  return value;
}

}  // namespace

std::vector<uint8_t> encodeSave(const quill::Game& game, const State& state) {
  std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
  out.push_back(kVersion);
  putWord64(out, quill::gameHash(game));
  out.push_back(state.objectCount);
  out.insert(out.end(), state.flags.begin(), state.flags.end());
  out.insert(out.end(), state.objects.begin(),
             state.objects.begin() + state.objectCount);
  putWord64(out, base::fnv1a64(out.data(), out.size()));
  return out;
}

SaveProblem decodeSave(const quill::Game& game, const std::vector<uint8_t>& bytes,
                       State& state) {
  if (bytes.size() < sizeof kMagic || memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return SaveProblem::NotASave;
  if (bytes.size() < kFixedSize)
    return SaveProblem::Damaged;
  if (bytes[8] > kVersion)
    return SaveProblem::NewerVersion;
  const size_t objects = bytes[17];
  if (bytes[8] != kVersion || bytes.size() != kFixedSize + objects ||
      word64At(bytes, bytes.size() - 8) != base::fnv1a64(bytes.data(), bytes.size() - 8))
    return SaveProblem::Damaged;
  if (word64At(bytes, 9) != quill::gameHash(game) || objects != game.header.objectCount)
    return SaveProblem::OtherGame;
  State loaded = newGameState(game);
  std::copy(bytes.begin() + 18, bytes.begin() + 18 + quill::kFlagCount,
            loaded.flags.begin());
  std::copy(bytes.begin() + 18 + quill::kFlagCount,
            bytes.begin() + 18 + quill::kFlagCount + static_cast<long>(objects),
            loaded.objects.begin());
  state = loaded;
  return SaveProblem::None;
}

std::string writeSaveFile(const std::string& path, const quill::Game& game,
                          const State& state) {
  const std::vector<uint8_t> bytes = encodeSave(game, state);
  FILE* file = fopen(path.c_str(), "wb");
  if (file == nullptr)
    return "Cannot save to " + path + ": " + strerror(errno);
  const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int err = errno;
  if (fclose(file) != 0 || !written)
    return "Cannot save to " + path + ": " + strerror(written ? errno : err);
  return {};
}

std::string readSaveFile(const std::string& path, const quill::Game& game, State& state,
                         const std::string& programName) {
  FILE* file = fopen(path.c_str(), "rb");
  if (file == nullptr)
    return "Cannot restore " + path + ": " + strerror(errno);
  std::vector<uint8_t> bytes;
  uint8_t buffer[512];
  size_t n;
  // A save is small; anything much longer is no save at all.
  while ((n = fread(buffer, 1, sizeof buffer, file)) > 0 && bytes.size() < 4096)
    bytes.insert(bytes.end(), buffer, buffer + n);
  const bool failed = ferror(file) != 0;
  const int err = errno;
  fclose(file);
  if (failed)
    return "Cannot restore " + path + ": " + strerror(err);
  switch (decodeSave(game, bytes, state)) {
    case SaveProblem::None: return {};
    case SaveProblem::NotASave: return "Cannot restore " + path + ": not a saved game.";
    case SaveProblem::NewerVersion:
      return "Cannot restore " + path + ": saved by a newer " + programName + ".";
    case SaveProblem::Damaged: return "Cannot restore " + path + ": the file is damaged.";
    case SaveProblem::OtherGame:
      return "Cannot restore " + path + ": it is a saved position of another game.";
  }
  return {};
}

}  // namespace dorvane::engine
