// SPDX-License-Identifier: GPL-3.0-or-later
// The road from a loaded image to a game: each way of choosing the layout
// on each machine, and each verdict that keeps a game from opening, with
// the words that describe it.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "formats/formats.h"
#include "quill/detect.h"
#include "quill/open_game.h"
#include "support/fixture.h"

using namespace dorvane::support;

namespace {

// A 64K memory with nothing but a Spectrum signature whose header starts
// at `header`.
std::vector<uint8_t> signatureOnly(uint16_t header) {
  std::vector<uint8_t> memory(0x10000, 0);
  const uint8_t signature[] = {16, 0, 17, 7, 18, 0, 19, 0, 20, 0, 21, 0};
  std::copy(std::begin(signature), std::end(signature), memory.begin() + header - 13);
  return memory;
}

struct RoadCase {
  const char* name;
  Machine machine;
  bool later;  // the fixture's Spectrum layout
  LayoutChoice choice;
  Check check = Check::None;
  std::function<std::vector<uint8_t>(Fixture&)> memory = [](Fixture& f) {
    return f.memory();
  };
  GameFault fault = GameFault::None;
  std::optional<Layout> layout{};  // the verdict's
  std::string description{};       // describe(verdict) when there is no game
  bool earlyLeftMemory = false;
};

void PrintTo(const RoadCase& c, std::ostream* os) {
  *os << c.name;
}

const LayoutChoice kDetect = LayoutChoice::detect();

const RoadCase kRoads[] = {
    // Told from the bytes: on the Spectrum by reading both layouts, off it
    // by the machine.
    {.name = "DetectsEarly",
     .machine = Machine::Spectrum,
     .later = false,
     .choice = kDetect,
     .layout = Layout::Early},
    {.name = "DetectsLater",
     .machine = Machine::Spectrum,
     .later = true,
     .choice = kDetect,
     .layout = Layout::Later},
    {.name = "DetectsTheCpcs",
     .machine = Machine::Cpc,
     .later = true,
     .choice = kDetect,
     .layout = Layout::Later},
    {.name = "DetectsTheC64s",
     .machine = Machine::C64,
     .later = true,
     .choice = kDetect,
     .layout = Layout::C64},
    // The listing's rule: the machine's own, -L choosing on the Spectrum only.
    {.name = "ByMachineEarly",
     .machine = Machine::Spectrum,
     .later = false,
     .choice = LayoutChoice::byMachine(false),
     .layout = Layout::Early},
    {.name = "ByMachineLater",
     .machine = Machine::Spectrum,
     .later = true,
     .choice = LayoutChoice::byMachine(true),
     .layout = Layout::Later},
    // Without -L, a Spectrum game whose early reading leaves memory while
    // the later one does not is read in the later layout; when neither
    // reads it through, it stays early, as does one the early reads.
    {.name = "ByMachineTakesTheLaterWhereTheEarlyLeavesMemory",
     .machine = Machine::Spectrum,
     .later = true,
     .choice = LayoutChoice::byMachine(false),
     .layout = Layout::Later,
     .earlyLeftMemory = true},
    {.name = "ByMachineStaysEarlyWhereTheLaterLeavesMemoryToo",
     .machine = Machine::Spectrum,
     .later = true,
     .choice = LayoutChoice::byMachine(false),
     .memory =
         [](Fixture& f) {
           f.pokeWord(f.layout().connectionTable, 0x0000);
           return f.memory();
         },
     .layout = Layout::Early},
    {.name = "ByMachineCpcIgnoresLater",
     .machine = Machine::Cpc,
     .later = true,
     .choice = LayoutChoice::byMachine(false),
     .layout = Layout::Later},
    {.name = "ByMachineC64IgnoresLater",
     .machine = Machine::C64,
     .later = true,
     .choice = LayoutChoice::byMachine(true),
     .layout = Layout::C64},
    // Forced, unchecked: taken as it is, even the wrong one of the two.
    {.name = "ForcedTheOtherSpectrumLayout",
     .machine = Machine::Spectrum,
     .later = false,
     .choice = LayoutChoice::force(Layout::Later),
     .layout = Layout::Later},
    {.name = "ForcedLaterOnTheCpc",
     .machine = Machine::Cpc,
     .later = true,
     .choice = LayoutChoice::force(Layout::Later),
     .layout = Layout::Later},
    // What keeps a game from opening.
    {.name = "ForcedALayoutTheSpectrumLacks",
     .machine = Machine::Spectrum,
     .later = false,
     .choice = LayoutChoice::force(Layout::C64),
     .fault = GameFault::ForeignLayout,
     .layout = Layout::C64,
     .description =
         "the c64 layout does not fit a game of the ZX Spectrum (its layout is "
         "early)"},
    {.name = "ForcedALayoutTheCpcLacks",
     .machine = Machine::Cpc,
     .later = true,
     .choice = LayoutChoice::force(Layout::Early),
     .fault = GameFault::ForeignLayout,
     .layout = Layout::Early,
     .description = "the early layout does not fit a game of the Amstrad CPC (its layout "
                    "is later)"},
    {.name = "ForcedALayoutTheC64Lacks",
     .machine = Machine::C64,
     .later = true,
     .choice = LayoutChoice::force(Layout::Later),
     .fault = GameFault::ForeignLayout,
     .layout = Layout::Later,
     .description =
         "the later layout does not fit a game of the Commodore 64 (its layout "
         "is c64)"},
    {.name = "NoSignatureDetected",
     .machine = Machine::Spectrum,
     .later = false,
     .choice = kDetect,
     .memory = [](Fixture&) { return std::vector<uint8_t>(0x10000, 0); },
     .fault = GameFault::NoDatabase,
     .description = "the image holds no Quill database (no signature)"},
    {.name = "NoSignatureForced",
     .machine = Machine::Spectrum,
     .later = false,
     .choice = LayoutChoice::force(Layout::C64),
     .memory = [](Fixture&) { return std::vector<uint8_t>(0x10000, 0); },
     .fault = GameFault::NoDatabase,
     .description = "the image holds no Quill database (no signature)"},
    {.name = "NeitherLayoutFits",
     .machine = Machine::Spectrum,
     .later = false,
     .choice = kDetect,
     .memory = [](Fixture&) { return signatureOnly(0x8000); },
     .fault = GameFault::Undetected},
    // The header's last word wraps to address 0, below the window.
    {.name = "HeaderOutsideMemory",
     .machine = Machine::Spectrum,
     .later = false,
     .choice = LayoutChoice::byMachine(false),
     .memory = [](Fixture&) { return signatureOnly(0xFFED); },
     .fault = GameFault::OutsideMemory,
     .layout = Layout::Early,
     .description = "address 0x0000 outside memory while reading the database header in "
                    "the early layout"},
    // Checked, a database must hold together in the layout chosen.
    {.name = "CheckedTheWrongSpectrumLayout",
     .machine = Machine::Spectrum,
     .later = false,
     .choice = LayoutChoice::force(Layout::Later),
     .check = Check::HoldsTogether,
     .fault = GameFault::Inconsistent,
     .layout = Layout::Later},
    {.name = "CheckedAnEmptyVocabulary",
     .machine = Machine::Cpc,
     .later = true,
     .choice = kDetect,
     .check = Check::HoldsTogether,
     .memory =
         [](Fixture& f) {
           f.vocabulary = {};
           return f.memory();
         },
     .fault = GameFault::Inconsistent,
     .layout = Layout::Later,
     .description =
         "the database does not fit the later layout: the vocabulary is empty"},
    {.name = "CheckedASoundDatabase",
     .machine = Machine::C64,
     .later = true,
     .choice = LayoutChoice::byMachine(false),
     .check = Check::HoldsTogether,
     .layout = Layout::C64},
};

class Road : public testing::TestWithParam<RoadCase> {};

INSTANTIATE_TEST_SUITE_P(OpenGame, Road, testing::ValuesIn(kRoads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Road, GivesTheGameOrWhyNot) {
  const RoadCase& c = GetParam();
  Fixture f(c.machine, c.later);
  const std::vector<uint8_t> memory = c.memory(f);
  const GameVerdict verdict =
      openGame(imageFromMemory(c.machine, memory.data(), "fixture"), c.choice, c.check);
  EXPECT_EQ(verdict.fault, c.fault) << describe(verdict);
  EXPECT_EQ(verdict.machine, c.machine);
  EXPECT_EQ(verdict.layout, c.layout);
  EXPECT_EQ(verdict.game.has_value(), c.fault == GameFault::None);
  EXPECT_EQ(verdict.earlyLeftMemory, c.earlyLeftMemory);
  if (verdict.game) {
    EXPECT_EQ(verdict.game->layout, *c.layout);
    EXPECT_EQ(verdict.game->header.headerAddress, f.layout().header);
    EXPECT_EQ(verdict.game->header.locationCount, f.locations.size());
  } else if (!c.description.empty()) {
    EXPECT_EQ(describe(verdict), c.description);
  }
}

// Detection's and the check's findings are the verdict's reason, as they
// say them (detect.h), and its description.
TEST(OpenGame, TheReasonIsWhatDetectionOrTheCheckFound) {
  const std::vector<uint8_t> neither = signatureOnly(0x8000);
  const LoadedImage image = imageFromMemory(Machine::Spectrum, neither.data(), "");
  const GameVerdict undetected = openGame(image, LayoutChoice::detect());
  EXPECT_EQ(undetected.reason, detectLayout(image).reason);
  EXPECT_FALSE(undetected.bothFit);
  EXPECT_EQ(describe(undetected), undetected.reason);

  Fixture early(Machine::Spectrum);
  const LoadedImage wrong = imageFromMemory(Machine::Spectrum, early.memory().data(), "");
  const GameVerdict inconsistent =
      openGame(wrong, LayoutChoice::force(Layout::Later), Check::HoldsTogether);
  const Game game = readGame(wrong, Layout::Later, early.layout().header);
  EXPECT_EQ(inconsistent.reason, *inconsistency(game));
  EXPECT_EQ(describe(inconsistent),
            "the database does not fit the later layout: " + inconsistent.reason);
}

// A read outside memory reads the same from wherever it comes.
TEST(OutsideRead, DescribesWhereWhatAndTheLayoutWhenGiven) {
  EXPECT_EQ(describe(OutsideRead{.address = 0xc000}),
            "address 0xc000 outside memory while reading the database");
  EXPECT_EQ(describe(OutsideRead{.address = 0x4000, .what = "message", .number = 3}),
            "address 0x4000 outside memory while reading message 3");
  EXPECT_EQ(describe(OutsideRead{.address = 0x0001,
                                 .layout = Layout::C64,
                                 .what = "system message",
                                 .number = 0}),
            "address 0x0001 outside memory while reading system message 0 in the c64 "
            "layout");
}

TEST(LayoutNamed, TheTraitsNamesAndNothingElse) {
  EXPECT_EQ(layoutNamed("early"), Layout::Early);
  EXPECT_EQ(layoutNamed("later"), Layout::Later);
  EXPECT_EQ(layoutNamed("c64"), Layout::C64);
  for (const char* word : {"", "auto", "Early", "later ", "c6"})
    EXPECT_EQ(layoutNamed(word), std::nullopt) << word;
}

}  // namespace
