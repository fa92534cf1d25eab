// SPDX-License-Identifier: GPL-3.0-or-later
// Telling a game's layout from its bytes, for the programs that never ask
// for -L: every database the fixture builder makes is found in its own
// layout and only in it, the sample's and the real games' too; what holds
// no database, or a damaged one, cannot be told, and says why.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "formats/formats.h"
#include "formats/input_file.h"
#include "quill/detect.h"
#include "quill/game.h"
#include "support/fixture.h"
#include "support/in_process.h"
#include "support/real_games.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

// Wraps whatever the fixture's memory holds at the time of the call, so a test that pokes damage
// into a built fixture must do so before calling this.
LoadedImage imageOf(Fixture& f) {
  return imageFromMemory(f.machine(), f.memory().data(), "fixture");
}

// `program` picks one program of a file that holds several, as the real-games test does with one
// tape as programs 1 and 2; left out, it is the first.
LoadedImage loaded(const std::string& path, int program = 1) {
  return loadImage(readInputFile(path), LoadChoice{.program = program});
}

// Turns an empty verdict into words, so that a failed detection shows up as a readable mismatch of
// names and an empty optional is never dereferenced.
std::string nameOf(const std::optional<Layout>& layout) {
  return layout ? traitsOf(*layout).name : "cannot tell";
}

// ---- Every kind of database the builder makes

struct Database {
  // Becomes part of the test's name through the generator below, so it must be unique in the table
  // and hold only letters and digits.
  const char* name;
  // Chooses the layout the fixture is built in, and with it the name detection is expected to
  // give.
  bool later;
  // Edits the fixture's fields before it is built. The default does nothing, so an entry without a
  // change tests the fixture as it comes.
  std::function<void(Fixture&)> change = [](Fixture&) {};
};

// GoogleTest finds this by argument-dependent lookup and prints the entry's name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const Database& d, std::ostream* os) { *os << d.name; }

// The number keeps the texts distinct: ("Place", 200) gives "Place 0." to "Place 199.".
std::vector<std::string> numbered(const std::string& what, int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i)
    texts.push_back(what + " " + std::to_string(i) + ".");
  return texts;
}

// Most kinds come as an early and a later entry, so that neither reading is favoured. The address
// changes put the header high and low in memory.
const Database kDatabases[] = {
    {.name = "EarlyDefault", .later = false},
    {.name = "LaterDefault", .later = true},
    {.name = "EarlyHigh", .later = false, .change = [](Fixture& f) { f.headerAddress = 0xBF80; }},
    {.name = "LaterHigh", .later = true, .change = [](Fixture& f) { f.headerAddress = 0xBF80; }},
    {.name = "EarlyLow", .later = false, .change = [](Fixture& f) { f.headerAddress = 0x5C40; }},
    {.name = "LaterLow", .later = true, .change = [](Fixture& f) { f.headerAddress = 0x5C40; }},
    {.name = "EarlyManyPlaces",
     .later = false,
     .change =
         [](Fixture& f) {
           f.locations = numbered("Place", 200);
           // Kept at one connection list for each location; the places added get default ones.
           f.connections.resize(200);
           f.messages = numbered("Message", 120);
         }},
    {.name = "LaterManyPlaces",
     .later = true,
     .change =
         [](Fixture& f) {
           f.locations = numbered("Place", 200);
           f.connections.resize(200);
           f.messages = numbered("Message", 120);
         }},
    {.name = "EarlyWithoutObjectsOrMessages",
     .later = false,
     .change =
         [](Fixture& f) {
           f.objects.clear();
           f.objectStarts.clear();
           f.messages.clear();
           // The single response left has no conditions and one action byte without an argument,
           // so nothing in it can refer to an object or message that is gone.
           f.responses = {{25, 255, {}, {1}}};
         }},
    {.name = "LaterWithoutObjectsOrMessages",
     .later = true,
     .change =
         [](Fixture& f) {
           f.objects.clear();
           f.objectStarts.clear();
           f.objectWords.clear();
           f.messages.clear();
           f.responses = {{25, 255, {}, {1}}};
         }},
    {.name = "EarlyColouredTexts",
     .later = false,
     .change =
         [](Fixture& f) {
           // On the Spectrum 0x10 sets the ink and 0x11 the paper, each taking the next byte as
           // its value, so a sound text can hold bytes below the printable range.
           f.locations[0] = "\x10\x02Red\x10\x07 and \x11\x01paper\x11\x07.";
           f.messages[0] = "\x12\x01" "Flash\x12\x00 \x16\x05\x0A" "at.";
         }},
    {.name = "LaterTokens",
     .later = true,
     .change =
         [](Fixture& f) {
           // The code bytes stand in literals of their own because a hex escape takes in every hex
           // digit after it: the c of "corridor" would join \xA5. The std::string in front makes
           // each + join text.
           f.locations[1] = std::string("\xA5") + "corridor runs " + "\xA7" + "on.";
           f.tokens.push_back("over ");
         }},
    {.name = "EarlyEveryCondition",
     .later = false,
     .change =
         [](Fixture& f) {
           std::vector<uint8_t> conditions;
           // Each condition gets the argument 1, and those from 13 on a second argument, 2: 12
           // gives the bytes 12 1, while 13 gives 13 1 2. With all sixteen in one list, a reading
           // that takes the wrong number of arguments for one falls out of step on those after it.
           for (uint8_t op = 0; op < 16; ++op) {
             conditions.push_back(op);
             conditions.push_back(1);
             if (op >= 13)
               conditions.push_back(2);
           }
           f.processes.push_back({255, 255, conditions, {9}});
         }},
    {.name = "LaterSystemMessagesCounted",
     .later = true,
     .change = [](Fixture& f) { f.systemMessageCount = 20; }},
    {.name = "EarlyUdgElsewhere", .later = false, .change = [](Fixture& f) { f.udgAddress = 0xF000; }},
};

class EveryDatabase : public testing::TestWithParam<Database> {};

INSTANTIATE_TEST_SUITE_P(Detect, EveryDatabase, testing::ValuesIn(kDatabases),
                         [](const auto& info) { return info.param.name; });

TEST_P(EveryDatabase, IsFoundInItsOwnLayoutAndOnlyInIt) {
  Fixture f(Machine::Spectrum, GetParam().later);
  // Must come before build(), which lays the fields out in memory.
  GetParam().change(f);
  f.build();
  const LayoutVerdict verdict = detectLayout(imageOf(f));
  EXPECT_EQ(nameOf(verdict.layout), GetParam().later ? "later" : "early") << verdict.reason;
  EXPECT_EQ(verdict.reason, "");
}

// ---- Files as users keep them

TEST(Detect, TheSampleIsFoundInBothItsLayouts) {
  const std::string dir = DORVANE_SAMPLE_DIR;
  const struct {
    const char* file;
    const char* layout;
  } cases[] = {
      {"sample.sna", "early"},
      {"sample-later.sna", "later"},
      {"sample-cpc.sna", "later"},
      {"sample-c64.vsf", "c64"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const LayoutVerdict verdict = detectLayout(loaded(dir + "/" + c.file));
    EXPECT_EQ(nameOf(verdict.layout), c.layout) << verdict.reason;
  }
}

TEST(DetectReal, TheRealGamesAreAllInTheLaterLayout) {
  const struct {
    const char* file;
    int program;
  } cases[] = {
      {"tizpan.z80", 1}, {"prison-blues.z80", 1}, {"gerbil-riot.tzx", 1},
      {"gerbil-riot.tzx", 2}, {"cpc-jason.sna", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " program " + std::to_string(c.program));
    const std::string path = realGame(c.file);
    // The first game that is absent skips the rest of the test, so the games listed after it are
    // not tried either.
    if (path.empty())
      GTEST_SKIP() << missingRealGame(c.file);
    const LayoutVerdict verdict = detectLayout(loaded(path, c.program));
    EXPECT_EQ(nameOf(verdict.layout), "later") << verdict.reason;
  }
}

// ---- What cannot be told

TEST(Detect, ASnapshotWithoutADatabaseCannotBeTold) {
  const std::vector<uint8_t> memory(0x10000, 0);
  const LayoutVerdict verdict =
      detectLayout(imageFromMemory(Machine::Spectrum, memory.data(), "zeros"));
  EXPECT_FALSE(verdict.layout);
  EXPECT_EQ(verdict.reason, "the image holds no Quill database (no signature)");
}

// Off the Spectrum the machine decides, whatever the memory holds.
TEST(Detect, TheMachineDecidesOffTheSpectrum) {
  // The same empty memory that is refused on the Spectrum above, so a layout found here can only
  // come from the machine.
  const std::vector<uint8_t> memory(0x10000, 0);
  EXPECT_EQ(detectLayout(imageFromMemory(Machine::Cpc, memory.data(), "")).layout,
            Layout::Later);
  EXPECT_EQ(detectLayout(imageFromMemory(Machine::C64, memory.data(), "")).layout,
            Layout::C64);
}

// A signature with nothing sound behind it fits neither layout, and the
// reason names what each reading found.
TEST(Detect, ASignatureWithoutADatabaseFitsNeitherLayout) {
  std::vector<uint8_t> memory(0x10000, 0);
  // Six pairs of a Spectrum colour control and its value, from ink 0 and paper 7 to over 0. All
  // else stays zero, so the search succeeds but the header behind the signature is blank.
  const uint8_t signature[] = {16, 0, 17, 7, 18, 0, 19, 0, 20, 0, 21, 0};
  std::copy(std::begin(signature), std::end(signature), memory.begin() + 0x8000);
  const LayoutVerdict verdict =
      detectLayout(imageFromMemory(Machine::Spectrum, memory.data(), ""));
  EXPECT_FALSE(verdict.layout);
  // rfind from position 0 tests for a prefix; what each reading found is left open, and only its
  // place in the sentence is checked.
  EXPECT_EQ(verdict.reason.rfind("the database fits neither layout (early: ", 0), 0u)
      << verdict.reason;
  EXPECT_NE(verdict.reason.find("; later: "), std::string::npos) << verdict.reason;
}

// ---- What a damaged database shows

struct Damage {
  const char* name;
  bool later;
  // Runs on a fixture already built, unlike a Database's change: it needs the addresses in
  // layout() and pokes the finished memory.
  std::function<void(Fixture&)> damage;
  // Only the beginning of the message, so an entry can stop before an address that depends on
  // where the builder put things.
  std::string problem;  // what inconsistency() says
  // A doubt, not a fault: the layout is still found, as the other reading
  // does not hold together at all.
  bool stillFound = false;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

const Damage kDamages[] = {
    {.name = "NoLocations",
     .later = false,
     .damage = [](Fixture& f) { f.poke(f.layout().header + 2, 0); },
     .problem = "it has no locations"},
    {.name = "ObjectStartsBeyondTheLocations",
     .later = true,
     .damage = [](Fixture& f) { f.poke(f.layout().objectStartTable + 1, 7); },
     .problem = "object 1 starts at location 7 of 3",
     .stillFound = true},
    {.name = "ExitBeyondTheLocations",
     .later = false,
     .damage = [](Fixture& f) { f.poke(f.layout().connectionLists[0] + 1, 9); },
     .problem = "location 0 leads to location 9 of 3",
     .stillFound = true},
    {.name = "ConditionOfNoKind",
     .later = true,
     .damage = [](Fixture& f) { f.poke(f.layout().responseLists[1], 40); },
     .problem = "the response table has condition 40 at 0x"},
    {.name = "TablePointingOutOfMemory",
     .later = false,
     .damage =
         [](Fixture& f) {
           // Overwrites the third word from pointerBase. 0x1000 lies in the Spectrum's ROM, below
           // the memory a game can occupy, so following the pointer fails as a read and not as an
           // odd value.
           f.pokeWord(static_cast<uint16_t>(f.layout().pointerBase + 4), 0x1000);
         },
     .problem = "address 0x1000 outside memory while reading the database"},
};

class DamagedDatabase : public testing::TestWithParam<Damage> {};

INSTANTIATE_TEST_SUITE_P(Detect, DamagedDatabase, testing::ValuesIn(kDamages),
                         [](const auto& info) { return info.param.name; });

TEST_P(DamagedDatabase, IsInconsistentAndSaysWhere) {
  Fixture f(Machine::Spectrum, GetParam().later);
  f.build();
  GetParam().damage(f);
  // Read in the layout the fixture was built in, so the problem reported is the damage itself and
  // not a wrong choice of layout.
  const std::optional<std::string> problem = inconsistency(loadFixture(f));
  // Stops the test here when no problem is found, as the next line dereferences it.
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->substr(0, GetParam().problem.size()), GetParam().problem);
  const LayoutVerdict verdict = detectLayout(imageOf(f));
  if (GetParam().stillFound) {
    EXPECT_EQ(nameOf(verdict.layout), GetParam().later ? "later" : "early")
        << verdict.reason;
  } else {
    EXPECT_FALSE(verdict.layout);
    EXPECT_NE(verdict.reason, "");
  }
}

// Honest sections never share their texts or lists.  A hostile one that
// points every entry into one long run would cost entries times its length
// to walk; it is refused once a section has walked more than memory holds.
TEST(Detect, EntriesSharingOneLongRunAreRefused) {
  Fixture texts(Machine::Spectrum, true);
  for (int i = 0; i < 252; ++i)
    texts.locations.push_back("x");
  // The fixture's own three locations and the 252 added make 255, each with its connection list.
  texts.connections.resize(255);
  const FixtureLayout l = texts.build();
  // Fills everything from 0xA000 up, so the tables must lie below that address. The counter is
  // wider than 16 bits and stops short of the last byte, which is kept for the end mark.
  for (uint32_t at = 0xA000; at < 0xFFFF; ++at)
    texts.poke(static_cast<uint16_t>(at), 0x41);
  texts.poke(0xFFFF, 0xE0);  // the one end, of a text of 24K
  // Each two-byte entry now leads to the same 24576 bytes. Three such texts already come to 73728,
  // more than a 64K address space, so the walk can be refused long before the 255th.
  for (int i = 0; i < 255; ++i)
    texts.pokeWord(static_cast<uint16_t>(l.locationTextTable + 2 * i), 0xA000);
  EXPECT_EQ(inconsistency(loadFixture(texts)),
            "the location texts run over more bytes than memory holds");

  Fixture lists(Machine::Spectrum, true);
  for (int i = 0; i < 250; ++i)
    lists.responses.push_back({25, 255, {}, {1}});
  const FixtureLayout m = lists.build();
  // Two bytes a step, a condition and its argument, so the run stays aligned up to the end marks
  // at 0xFFF0.
  for (uint32_t at = 0xB000; at < 0xFFF0; at += 2) {
    lists.poke(static_cast<uint16_t>(at), 0);  // AT 0, and again
    lists.poke(static_cast<uint16_t>(at + 1), 0);
  }
  // The first 255 ends the conditions and the second the actions. The run is then 20466 bytes
  // long, and four entries walking it pass 64K.
  lists.poke(0xFFF0, 255);
  lists.poke(0xFFF1, 255);
  // An entry is four bytes, the two words and then the list's address, hence the + 2. The loop
  // covers the fixture's own responses as well as the 250 added.
  for (size_t i = 0; i < m.responseLists.size(); ++i)
    lists.pokeWord(static_cast<uint16_t>(m.responseTable + 4 * i + 2), 0xB000);
  EXPECT_EQ(inconsistency(loadFixture(lists)),
            "the response table's lists run over more bytes than memory holds");
}

}  // namespace
