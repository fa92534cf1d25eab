// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "base/hash.h"
#include "quill/game_hash.h"
#include "quill/objects.h"
#include "text/output_file.h"

namespace dorvane::engine {

namespace {

// Eight characters without a terminating zero, so it is handled by sizeof and memcmp, not as a C
// string.
const char kMagic[8] = {'D', 'O', 'R', 'V', 'S', 'A', 'V', 'E'};
// decodeSave reports a higher number as a newer format and any other mismatch, such as 0, as
// damage.
const uint8_t kVersion = 1;
// Everything but the objects.
const size_t kFixedSize = 8 + 1 + 8 + 1 + quill::kFlagCount + 8;

// Lowest byte first whatever the machine's own byte order: 0x0102 is stored as 02 01 and six
// zeros.
void putWord64(std::vector<uint8_t>& out, uint64_t value) {
  for (int i = 0; i < 8; ++i)
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Undoes putWord64 by starting at the highest byte, at + 7, and shifting down to the lowest. The
// caller must have made sure that eight bytes follow `at`.
uint64_t word64At(const std::vector<uint8_t>& bytes, size_t at) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i)
    value = value << 8 | bytes[at + static_cast<size_t>(i)];
  return value;
}

// The state that checked bytes of a save of `game` hold.
State stateIn(const quill::Game& game, const std::vector<uint8_t>& bytes) {
  // Starting from a new game supplies the object count and marks the entries beyond it as not
  // created, neither of which comes from the file's object bytes. The flags and the counted
  // objects are then overwritten.
  State state = newGameState(game);
  // Magic 8, version 1, hash 8 and object count 1 put the flags at byte 18; with 36 flags the
  // objects begin at byte 54.
  const auto flags = bytes.begin() + 18;
  std::copy(flags, flags + quill::kFlagCount, state.flags.begin());
  std::copy(flags + quill::kFlagCount, flags + quill::kFlagCount + bytes[17],
            state.objects.begin());
  return state;
}

bool isPlace(const quill::Game& game, uint8_t at) {
  return at < game.header.locationCount || at == quill::kNotCreated ||
         at == quill::kWorn || at == quill::kCarried;
}

// The file the save replaces: a symbolic link's target, so that the link
// stays; the path itself when it names none.
std::string replacedFile(const std::string& path) {
  struct stat status;
  // lstat looks at the link itself, where stat would follow it and S_ISLNK could not hold. If
  // realpath fails, the given path is used.
  if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
    return path;
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

// Writes `bytes` into a new file beside `target` and renames it over
// `target` once whole; the error, or 0.  The new file takes the mode of
// the one it replaces, else the one a file created now would have.
int replaceWhole(const std::string& target, const std::vector<uint8_t>& bytes) {
  // find_last_of gives npos without a slash, and adding 1 wraps it to 0. For "saves/a.sav" it is 6
  // and the template becomes "saves/.a.sav.XXXXXX": the same folder, because rename cannot cross
  // file systems.
  const size_t name = target.find_last_of('/') + 1;  // 0 when there is no folder
  std::string temporary = target.substr(0, name) + "." + target.substr(name) + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0)
    return errno;
  struct stat old;
  mode_t mode;
  if (stat(target.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives 0666
    // & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  // mkostemp creates the file readable and writable by its owner alone, so the mode has to be set
  // explicitly.
  int err = fchmod(fd, mode) == 0 ? 0 : errno;
  // write may take fewer bytes than asked, so the loop goes on from `done`. A signal before any
  // byte was written just repeats the call, and a result of 0, which sets no errno, is reported as
  // EIO.
  for (size_t done = 0; err == 0 && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      err = n < 0 ? errno : EIO;
    else
      done += static_cast<size_t>(n);
  }
  // Some file systems report a failed write only at close, so this is checked before the rename.
  // An earlier error is kept, as it is the cause.
  if (close(fd) != 0 && err == 0)
    err = errno;
  if (err == 0 && rename(temporary.c_str(), target.c_str()) != 0)
    err = errno;
  // `err` already holds the reason, so whatever unlink does to errno is harmless.
  if (err != 0)
    unlink(temporary.c_str());
  return err;
}

// Up to `limit` bytes of a regular file, opened so that no FIFO or device
// can make the open or the read wait; the error, or 0.
int readSmallRegularFile(const std::string& path, size_t limit,
                         std::vector<uint8_t>& bytes) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0)
    return errno;
  // EINVAL stands for "not a regular file" here; readSaveFile turns it into those words.
  if (!S_ISREG(status.st_mode))
    return EINVAL;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return errno;
  // It may have been replaced since the stat.
  int err = fstat(fd, &status) != 0 ? errno : S_ISREG(status.st_mode) ? 0 : EINVAL;
  uint8_t buffer[512];
  // Bytes are added a buffer at a time, up to 512, and the limit is tested between reads. A file
  // cut off there is left for decodeSave to refuse by its length.
  while (err == 0 && bytes.size() < limit) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      err = errno;
    if (n <= 0)
      break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  close(fd);
  return err;
}

}  // namespace

// Returns the first misfit found, the player's location before the objects. The player must be at
// a real location, while objects may also be worn, carried or not created. The text has no full
// stop, because readSaveFile adds its own prefix and ending.
std::string impossibleState(const quill::Game& game, const State& state) {
  const int locations = game.header.locationCount;
  const auto missing = [](uint8_t at) {
    return " at location " + std::to_string(at) + ", which the game does not have";
  };
  const uint8_t here = state.flags[quill::kLocation];
  if (here >= locations)
    return "it puts the player" + missing(here);
  for (int i = 0; i < state.objectCount; ++i)
    if (!isPlace(game, state.objects[static_cast<size_t>(i)]))
      return "it puts object " + std::to_string(i) +
             missing(state.objects[static_cast<size_t>(i)]);
  return {};
}

std::vector<uint8_t> encodeSave(const quill::Game& game, const State& state) {
  std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
  out.push_back(kVersion);
  putWord64(out, quill::gameHash(game));
  out.push_back(state.objectCount);
  out.insert(out.end(), state.flags.begin(), state.flags.end());
  out.insert(out.end(), state.objects.begin(),
             state.objects.begin() + state.objectCount);
  // The checksum is computed before putWord64 appends anything, so it covers all the bytes so far
  // and not itself.
  putWord64(out, base::fnv1a64(out.data(), out.size()));
  return out;
}

SaveProblem decodeSave(const quill::Game& game, const std::vector<uint8_t>& bytes,
                       State& state) {
  // The order of the checks matters: each makes the next one's reads valid, and the length test
  // below keeps bytes[8] and bytes[17] in range.
  if (bytes.size() < sizeof kMagic || memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return SaveProblem::NotASave;
  if (bytes.size() < kFixedSize)
    return SaveProblem::Damaged;
  // Comes before the length and checksum tests, since a newer format may be laid out differently
  // and would otherwise be called damaged.
  if (bytes[8] > kVersion)
    return SaveProblem::NewerVersion;
  const size_t objects = bytes[17];
  // The length must match exactly: with 20 objects it is 62 + 20 = 82 bytes. Objects are counted
  // by the file's own byte here and compared with the game's below.
  if (bytes[8] != kVersion || bytes.size() != kFixedSize + objects ||
      word64At(bytes, bytes.size() - 8) != base::fnv1a64(bytes.data(), bytes.size() - 8))
    return SaveProblem::Damaged;
  if (word64At(bytes, 9) != quill::gameHash(game) || objects != game.header.objectCount)
    return SaveProblem::OtherGame;
  const State loaded = stateIn(game, bytes);
  if (!impossibleState(game, loaded).empty())
    return SaveProblem::Impossible;
  state = loaded;
  return SaveProblem::None;
}

std::string writeSaveFile(const std::string& path, const quill::Game& game,
                          const State& state, const std::string& gamePath) {
  if (text::sameFile(gamePath, path))
    return text::inputFileRefusal(path);
  struct stat status;
  // stat follows links, so a link to a device is refused too. A missing file passes, as it is
  // about to be created.
  if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    return "Cannot save to " + path + ": not a regular file";
  if (const int err = replaceWhole(replacedFile(path), encodeSave(game, state)))
    return "Cannot save to " + path + ": " + strerror(err);
  return {};
}

std::string readSaveFile(const std::string& path, const quill::Game& game, State& state,
                         const std::string& programName) {
  // A save is small; anything much longer is no save at all.
  std::vector<uint8_t> bytes;
  if (const int err = readSmallRegularFile(path, 4096, bytes))
    return "Cannot restore " + path + ": " +
           (err == EINVAL ? "not a regular file" : strerror(err));
  State loaded = state;
  switch (decodeSave(game, bytes, loaded)) {
    case SaveProblem::None: state = loaded; return {};
    case SaveProblem::NotASave: return "Cannot restore " + path + ": not a saved game.";
    case SaveProblem::NewerVersion:
      return "Cannot restore " + path + ": saved by a newer " + programName + ".";
    case SaveProblem::Damaged: return "Cannot restore " + path + ": the file is damaged.";
    case SaveProblem::OtherGame:
      return "Cannot restore " + path + ": it is a saved position of another game.";
    case SaveProblem::Impossible: break;
  }
  // Reached for Impossible alone, when the bytes have passed the length and count checks that
  // stateIn relies on. The state is decoded again to name the misfit.
  return "Cannot restore " + path + ": " + impossibleState(game, stateIn(game, bytes)) +
         ".";
}

}  // namespace dorvane::engine
