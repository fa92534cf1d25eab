// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a database through, printing nothing: it must leave memory
// exactly where the plain listing does, at the same address, and nowhere
// else, in every section and on every machine; and it gives up on an image
// whose listing would read without end.
#include "quill/read_through.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/fixture_kinds.h"
#include "support/in_process.h"

using namespace dorvane::support;

namespace {

// The last address of the machine's window: a text put there runs off it.
uint16_t topOf(Machine machine) {
  const MachineTraits& m = traitsOf(machine);
  return static_cast<uint16_t>(m.windowBase + m.windowLength - 1);
}

// The header word that holds a table's address, in the fixture's layout.
uint16_t headerWord(Fixture& f, int HeaderOffsets::*field) {
  return static_cast<uint16_t>(f.layout().header + traitsOf(layoutOf(f)).header.*field);
}

// A text of `codes` at the window's top, named by the first word of the
// pointer table at `table`.
void textAtTheTop(Fixture& f, uint16_t table, const std::vector<uint8_t>& codes) {
  const uint16_t at = static_cast<uint16_t>(topOf(f.machine()) + 1 - codes.size());
  f.pokeWord(table, at);
  for (size_t i = 0; i < codes.size(); ++i)
    f.poke(static_cast<uint16_t>(at + i), static_cast<uint8_t>(255 - codes[i]));
}

bool everyKind(const FixtureKind&) {
  return true;
}
bool spectrum(const FixtureKind& kind) {
  return kind.machine == Machine::Spectrum;
}

struct Corruption {
  const char* name;
  std::function<void(Fixture&)> apply;
  bool (*applies)(const FixtureKind&) = everyKind;
  bool leaves = true;  // whether the plain listing then leaves memory
};

void PrintTo(const Corruption& c, std::ostream* os) {
  *os << c.name;
}

const Corruption kCorruptions[] = {
    {.name = "None", .apply = [](Fixture&) {}, .leaves = false},
    {.name = "ResponseListOutside",
     .apply = [](Fixture& f) { f.pokeWord(f.layout().responseTable + 2, 0x0001); }},
    {.name = "ProcessTableOutside",
     .apply =
         [](Fixture& f) {
           f.pokeWord(headerWord(f, &HeaderOffsets::processTable), 0x0000);
         }},
    {.name = "ObjectTextsOutside",
     .apply = [](Fixture& f) { f.pokeWord(f.layout().objectTextTable, 0x0000); }},
    {.name = "LocationTextRunsOffTheTop",
     .apply =
         [](Fixture& f) {
           textAtTheTop(f, f.layout().locationTextTable, {'A', 'B'});
         }},
    {.name = "MessageTextRunsOffTheTop",
     .apply = [](Fixture& f) { textAtTheTop(f, f.layout().messageTextTable, {'C'}); }},
    // Plain text steps over a colour's parameter, and reads TAB's first.
    {.name = "InkAtTheTop",
     .apply =
         [](Fixture& f) {
           textAtTheTop(f, f.layout().messageTextTable, {'A', 16});
         },
     .applies = spectrum},
    {.name = "TabAtTheTop",
     .apply = [](Fixture& f) { textAtTheTop(f, f.layout().messageTextTable, {23}); },
     .applies = spectrum},
    // A token's TAB takes its parameters from the text that holds it.
    {.name = "TokenTabAtTheTop",
     .apply =
         [](Fixture& f) {
           f.tokens = {"##", "\x17"};
           textAtTheTop(f, f.layout().messageTextTable, {'A', 165});
         },
     .applies = [](const FixtureKind& kind) { return kind.kind == Kind::Later; }},
    {.name = "ConnectionsOutside",
     .apply = [](Fixture& f) { f.pokeWord(f.layout().connectionTable, 0x0000); }},
    // The tables' words are looked up first, so the listing leaves memory
    // in the response table already.
    {.name = "VocabularyOutside",
     .apply =
         [](Fixture& f) {
           f.pokeWord(headerWord(f, &HeaderOffsets::vocabulary), 0x0000);
         }},
    {.name = "ObjectStartsPastTheTop",
     .apply =
         [](Fixture& f) {
           f.pokeWord(headerWord(f, &HeaderOffsets::objectStartTable),
                      static_cast<uint16_t>(topOf(f.machine()) - 1));
         }},
    {.name = "GraphicsPastTheTop",
     .apply = [](Fixture& f) { f.pokeWord(23675, 0xFFF0); },
     .applies = spectrum},
    // An early database's lie behind the graphics, with no pointer table.
    {.name = "SystemMessagesOutside",
     .apply = [](Fixture& f) { f.pokeWord(f.layout().systemMessageTable, 0x0000); },
     .applies = [](const FixtureKind& kind) { return kind.kind != Kind::Early; }},
};

class ReadThrough : public testing::TestWithParam<Corruption> {};

INSTANTIATE_TEST_SUITE_P(ReadThrough, ReadThrough, testing::ValuesIn(kCorruptions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ReadThrough, LeavesMemoryWhereThePlainListingDoes) {
  const Corruption& c = GetParam();
  for (const FixtureKind& kind : fixtureKinds()) {
    if (!c.applies(kind))
      continue;
    SCOPED_TRACE(kind.name);
    Fixture f(kind.machine, kind.later);
    f.build();
    c.apply(f);
    const LoadedImage image = imageFromMemory(kind.machine, f.memory().data(), "fixture");
    const std::optional<uint16_t> listed =
        invalidAddressOf([&] { listingOf(image, layoutOf(f)); });
    const Reading reading = readThrough(loadFixture(f));
    EXPECT_TRUE(reading.finished);
    EXPECT_EQ(reading.outside, listed);
    EXPECT_EQ(reading.outside.has_value(), c.leaves);
  }
}

// -V reads the texts its parameters name, which the plain listing never
// does: a message number beyond the messages reads past their pointer
// table, and that is not the reading's to judge.
TEST(ReadThroughLimits, TheVerboseAnnotationsAreNotRead) {
  Fixture f(Machine::Spectrum);
  f.responses = {{25,
                  255,
                  {},
                  {static_cast<uint8_t>(opcodeOf(Layout::Early, Action::Message)), 200}}};
  f.build();
  f.pokeWord(static_cast<uint16_t>(f.layout().messageTextTable + 2 * 200), 0x0000);
  const LoadedImage image =
      imageFromMemory(Machine::Spectrum, f.memory().data(), "fixture");
  EXPECT_EQ(invalidAddressOf([&] { listingOf(image, Layout::Early); }), std::nullopt);
  ASSERT_TRUE(invalidAddressOf([&] { listingOf(image, Layout::Early, true); }));
  EXPECT_EQ(readThrough(loadFixture(f)).outside, std::nullopt);
}

// One text of 2000 codes, each the token of 2000 letters: four million
// steps, far more than 64 for each byte of memory.  Given up, it says
// nothing of where the reading would end.
TEST(ReadThroughLimits, GivesUpOnAReadingWithoutEnd) {
  Fixture f(Machine::Spectrum, true);
  f.tokens = {"##", std::string(2000, 'a')};
  f.messages = {std::string(2000, static_cast<char>(165))};
  const Reading reading = readThrough(loadFixture(f));
  EXPECT_FALSE(reading.finished);
  EXPECT_EQ(reading.outside, std::nullopt);
  // A tenth of that is read through.
  f.messages = {std::string(200, static_cast<char>(165))};
  f.build();
  EXPECT_TRUE(readThrough(loadFixture(f)).finished);
}

}  // namespace
