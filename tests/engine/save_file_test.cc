// SPDX-License-Identifier: GPL-3.0-or-later
// Saved games as bytes: what a save holds, and every way a file can fail
// to be a save of this game.
#include "engine/save_file.h"

#include <gtest/gtest.h>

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
  ASSERT_EQ(bytes.size(), 62u + 3u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "DORVSAVE");
  EXPECT_EQ(bytes[8], 1);
  EXPECT_EQ(bytes[17], 3);

  State restored = newGameState(game);
  EXPECT_EQ(decodeSave(game, bytes, restored), SaveProblem::None);
  EXPECT_TRUE(restored == saved);
}

struct DamageCase {
  const char* name;
  void (*damage)(Bytes&);
  SaveProblem problem;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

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
    case SaveProblem::None: break;
  }
  return "";
}

TEST_P(SaveDamage, IsRefusedAndTheStateLeftAlone) {
  Fixture f(Machine::Spectrum, true);
  const Game game = loadFixture(f);
  Bytes bytes = encodeSave(game, playedState(game));
  GetParam().damage(bytes);
  State state = newGameState(game);
  const State before = state;
  EXPECT_EQ(decodeSave(game, bytes, state), GetParam().problem);
  EXPECT_TRUE(state == before);

  const std::string path = writeFile("damaged.sav", bytes);
  EXPECT_EQ(readSaveFile(path, game, state, "dorvane-play"),
            "Cannot restore " + path + ": " + reasonFor(GetParam().problem));
  EXPECT_TRUE(state == before);
}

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
  EXPECT_EQ(writeSaveFile(path, game, playedState(game)), "");
  State state = newGameState(game);
  EXPECT_EQ(readSaveFile(path, game, state, "dorvane-play"), "");
  EXPECT_TRUE(state == playedState(game));
  const std::string nowhere = tempPath("dir") + "/game.sav";
  EXPECT_EQ(writeSaveFile(nowhere, game, state),
            "Cannot save to " + nowhere + ": No such file or directory");
  EXPECT_EQ(readSaveFile(nowhere, game, state, "dorvane-play"),
            "Cannot restore " + nowhere + ": No such file or directory");
}

}  // namespace
