// SPDX-License-Identifier: GPL-3.0-or-later
// Saved games as bytes: what a save holds, and every way a file can fail
// to be a save of this game.
#include "engine/save_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "quill/objects.h"
#include "support/fixture.h"
#include "support/in_process.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

using Bytes = std::vector<uint8_t>;

// A state that differs from a new game in flags and objects alike, so a restore that skipped
// either part would show. Location 2 is the last one the fixture has, and the objects use special
// places, not only numbered ones. It is built the same way on each call, so tests call it again
// for the expected value.
State playedState(const Game& game) {
  State state = newGameState(game);
  state.flags[kLocation] = 2;
  state.flags[30] = 55;
  state.flags[31] = 200;
  state.objects[0] = kCarried;
  state.objects[2] = kWorn;
  return state;
}

TEST(SaveFile, HoldsTheStateAndNamesTheGame) {
  Fixture f(Machine::Spectrum, true);
  const Game game = loadFixture(f);
  const State saved = playedState(game);
  const Bytes bytes = encodeSave(game, saved);
  // One byte for each of the three objects on top of 62 that do not depend on their number. It is
  // an ASSERT because the lines below index into the bytes.
  ASSERT_EQ(bytes.size(), 62u + 3u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "DORVSAVE");
  EXPECT_EQ(bytes[8], 1);
  // The number of objects. The flags follow from byte 18, and the objects after them from byte 54,
  // which the damage cases below rely on.
  EXPECT_EQ(bytes[17], 3);

  // Starts from a new game and not from a copy of `saved`, so equality can only come from what the
  // bytes held.
  State restored = newGameState(game);
  EXPECT_EQ(decodeSave(game, bytes, restored), SaveProblem::None);
  EXPECT_TRUE(restored == saved);
}

struct DamageCase {
  const char* name;
  // Changes a good save in place. A plain function pointer is enough because the lambdas in the
  // table capture nothing.
  void (*damage)(Bytes&);
  SaveProblem problem;
};

// Shows the case's name in failures; the struct holds little else that could be printed usefully.
void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

// The expected problems also fix the order of the checks. Twelve bytes still hold the magic, so
// that save is Damaged and not NotASave; a version of 2 is reported as newer although the rest of
// the bytes were not made to match it. 18 + 30 is flag 30, where 55 ^ 4 gives 51, a legal value
// that only the checksum can catch; 54 is the first object.
const DamageCase kDamage[] = {
    {.name = "Empty", .damage = [](Bytes& b) { b.clear(); }, .problem = SaveProblem::NotASave},
    {.name = "AnotherMagic", .damage = [](Bytes& b) { b[0] = 'X'; }, .problem = SaveProblem::NotASave},
    {.name = "CutInTheHeader", .damage = [](Bytes& b) { b.resize(12); }, .problem = SaveProblem::Damaged},
    {.name = "CutAtTheEnd", .damage = [](Bytes& b) { b.pop_back(); }, .problem = SaveProblem::Damaged},
    {.name = "OneByteTooMany", .damage = [](Bytes& b) { b.push_back(0); }, .problem = SaveProblem::Damaged},
    {.name = "AFlagChanged", .damage = [](Bytes& b) { b[18 + 30] ^= 4; }, .problem = SaveProblem::Damaged},
    {.name = "AnObjectChanged", .damage = [](Bytes& b) { b[54] ^= 1; }, .problem = SaveProblem::Damaged},
    {.name = "ANewerVersion", .damage = [](Bytes& b) { b[8] = 2; }, .problem = SaveProblem::NewerVersion},
    {.name = "AnOlderVersion", .damage = [](Bytes& b) { b[8] = 0; }, .problem = SaveProblem::Damaged},
};

class SaveDamage : public testing::TestWithParam<DamageCase> {};

INSTANTIATE_TEST_SUITE_P(SaveFile, SaveDamage, testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

// What the player is told of each problem, after "Cannot restore PATH: ".
std::string reasonFor(SaveProblem problem) {
  switch (problem) {
    case SaveProblem::NotASave: return "not a saved game.";
    case SaveProblem::NewerVersion: return "saved by a newer dorvane-play.";
    case SaveProblem::Damaged: return "the file is damaged.";
    case SaveProblem::OtherGame: return "it is a saved position of another game.";
    // These two leave the switch without a text. The reason for Impossible names the place at
    // fault, so it is no fixed sentence and is checked in AForgedStateIsRefused. With no default
    // label, compilers can warn when a new problem is added and not handled.
    case SaveProblem::Impossible:
    case SaveProblem::None: break;
  }
  return "";
}

// Each damage is tried twice, on the bytes in memory and through a file, so the classification and
// the player's message are checked together. The state must survive both: a decoder that filled it
// in while still checking would fail here.
TEST_P(SaveDamage, IsRefusedAndTheStateLeftAlone) {
  Fixture f(Machine::Spectrum, true);
  const Game game = loadFixture(f);
  Bytes bytes = encodeSave(game, playedState(game));
  GetParam().damage(bytes);
  // A new game's state, unlike the played one in the save, so even a partly applied restore would
  // be noticed.
  State state = newGameState(game);
  const State before = state;
  EXPECT_EQ(decodeSave(game, bytes, state), GetParam().problem);
  EXPECT_TRUE(state == before);

  const std::string path = writeFile("damaged.sav", bytes);
  EXPECT_EQ(readSaveFile(path, game, state, "dorvane-play"),
            "Cannot restore " + path + ": " + reasonFor(GetParam().problem));
  EXPECT_TRUE(state == before);
}

// The save is whole and its own game would accept it; only the game it names differs. This keeps
// OtherGame apart from Damaged.
TEST(SaveFile, ASaveOfAnotherGameIsRefused) {
  Fixture f(Machine::Spectrum, true);
  Fixture other(Machine::Cpc);
  const Game game = loadFixture(f);
  const Game theirs = loadFixture(other);
  State state = newGameState(game);
  EXPECT_EQ(decodeSave(game, encodeSave(theirs, newGameState(theirs)), state),
            SaveProblem::OtherGame);
}

TEST(SaveFile, WrittenAndReadBackAsAFile) {
  Fixture f(Machine::Spectrum, true);
  const Game game = loadFixture(f);
  const std::string path = tempPath("game.sav");
  EXPECT_EQ(writeSaveFile(path, game, playedState(game), ""), "");
  State state = newGameState(game);
  EXPECT_EQ(readSaveFile(path, game, state, "dorvane-play"), "");
  EXPECT_TRUE(state == playedState(game));
  // The folder is never created, as tempPath only gives a name, so both directions fail on the
  // missing parent and pass on the system's own reason.
  const std::string nowhere = tempPath("dir") + "/game.sav";
  EXPECT_EQ(writeSaveFile(nowhere, game, state, ""),
            "Cannot save to " + nowhere + ": No such file or directory");
  EXPECT_EQ(readSaveFile(nowhere, game, state, "dorvane-play"),
            "Cannot restore " + nowhere + ": No such file or directory");
}

// A save whose checksum holds but whose state the game cannot be in is
// refused with its reason, the running state unchanged.
TEST(SaveFile, AForgedStateIsRefused) {
  Fixture f(Machine::Spectrum, true);
  const Game game = loadFixture(f);
  const int locations = game.header.locationCount;
  const struct {
    const char* name;
    void (*forge)(State&);
    std::string reason;
  } cases[] = {
      {"player nowhere", [](State& s) { s.flags[kLocation] = 200; },
       "it puts the player at location 200, which the game does not have."},
      {"player one past the last", [](State& s) { s.flags[kLocation] = 3; },
       "it puts the player at location 3, which the game does not have."},
      {"object nowhere", [](State& s) { s.objects[1] = 77; },
       "it puts object 1 at location 77, which the game does not have."},
      {"object at 255", [](State& s) { s.objects[2] = 255; },
       "it puts object 2 at location 255, which the game does not have."},
  };
  // The reasons below are written for three locations, numbered 0 to 2, which makes 3 the first
  // one past the end. If the fixture grew, this would stop the test before the cases misled
  // anyone.
  ASSERT_EQ(locations, 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    State forged = playedState(game);
    // The state is changed before it is encoded, so the checksum is made over the forged values
    // and holds. Only the check of the places themselves can refuse it.
    c.forge(forged);
    State state = newGameState(game);
    const State before = state;
    EXPECT_EQ(decodeSave(game, encodeSave(game, forged), state), SaveProblem::Impossible);
    EXPECT_TRUE(state == before);
    const std::string path = writeFile("forged.sav", encodeSave(game, forged));
    EXPECT_EQ(readSaveFile(path, game, state, "dorvane-play"),
              "Cannot restore " + path + ": " + c.reason);
    EXPECT_TRUE(state == before);
  }
  // Every place a game can give is accepted: the special ones too.
  State legal = playedState(game);
  legal.flags[kLocation] = 2;
  // Together with the lamp carried and the cloak worn from playedState, this covers the special
  // places, which are no location of the game and must still be let through.
  legal.objects[1] = kNotCreated;
  State state = newGameState(game);
  EXPECT_EQ(decodeSave(game, encodeSave(game, legal), state), SaveProblem::None);
}

// Saves are regular files: anything else is refused, both ways, before it
// can block (a FIFO with nobody at the other end would wait for ever).
TEST(SaveFile, OnlyARegularFileIsASave) {
  Fixture f(Machine::Spectrum, true);
  const Game game = loadFixture(f);
  const std::string fifo = tempPath("save.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = tempPath("folder");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  for (const std::string& path : {fifo, folder, std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    State state = playedState(game);
    // The write comes first: opening a FIFO for writing would wait for a reader, so a missing
    // check would hang the test here and not just fail it.
    EXPECT_EQ(writeSaveFile(path, game, state, ""),
              "Cannot save to " + path + ": not a regular file");
    EXPECT_EQ(readSaveFile(path, game, state, "dorvane-play"),
              "Cannot restore " + path + ": not a regular file");
    EXPECT_TRUE(state == playedState(game));
  }
  struct stat status;
  // The FIFO must still be one: a save that is put in place by renaming could have replaced it
  // without ever opening it.
  ASSERT_EQ(lstat(fifo.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// The game's own file, by any path, is never written.
TEST(SaveFile, NeverOntoTheGame) {
  Fixture f(Machine::Spectrum, true);
  const Game game = loadFixture(f);
  const std::string gamePath = writeFile("game.sna", f.memory());
  const std::string original = readFile(gamePath);
  const std::string soft = tempPath("soft.sna"), hard = tempPath("hard.sna");
  ASSERT_EQ(symlink(gamePath.c_str(), soft.c_str()), 0);
  // A hard link has a path of its own and no target to resolve, so comparing path names, even
  // resolved ones, would not recognise it as the game's file.
  ASSERT_EQ(link(gamePath.c_str(), hard.c_str()), 0);
  for (const std::string& path : {gamePath, soft, hard}) {
    EXPECT_EQ(writeSaveFile(path, game, playedState(game), gamePath),
              path + " is the input file; it is left as it is");
    EXPECT_EQ(readFile(gamePath), original);
  }
}

// A save replaces an older one only once it is whole: a write that fails
// (here the file size limit) leaves the older save as it was.  A save
// through a symbolic link replaces the link's target and keeps the link,
// and the file keeps its mode.
TEST(SaveFile, ReplacesAnOlderSaveOnlyWhenWhole) {
  Fixture f(Machine::Spectrum, true);
  const Game game = loadFixture(f);
  const std::string path = tempPath("old.sav");
  ASSERT_EQ(writeSaveFile(path, game, newGameState(game), ""), "");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  const std::string older = readFile(path);

  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Less than the 65 bytes of a save, so the write fails part of the way through. Only the soft
  // limit is lowered, which lets the process raise it again afterwards.
  small.rlim_cur = 40;
  // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that can be
  // reported.
  const sighandler_t before = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string problem = writeSaveFile(path, game, playedState(game), "");
  // Restored before anything is checked, because the limit holds for the whole process and could
  // also cut off a test report written to a file.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, before);
  EXPECT_EQ(problem, "Cannot save to " + path + ": File too large");
  EXPECT_EQ(readFile(path), older);

  const std::string link = tempPath("link.sav");
  ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
  EXPECT_EQ(writeSaveFile(link, game, playedState(game), ""), "");
  struct stat status;
  // lstat looks at the link itself, where stat would follow it and report the regular file behind
  // it.
  ASSERT_EQ(lstat(link.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  State state = newGameState(game);
  EXPECT_EQ(readSaveFile(path, game, state, "dorvane-play"), "");
  EXPECT_TRUE(state == playedState(game));
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  // 0640 was set by hand above, so finding it after the replacement shows that the mode was
  // carried over to the new contents.
  EXPECT_EQ(status.st_mode & 0777, 0640u);

  // Nothing is left beside it.
  const std::string folder = path.substr(0, path.rfind('/'));
  // Runs after both the failed and the successful write, so a temporary file left by either one
  // would be found.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".old.sav"))
        << entry.path();
}

}  // namespace
