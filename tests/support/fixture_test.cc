// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture builder is what every other test trusts to hold a database in
// the right format, so it is checked here against a reading of that format
// of its own.
#include "support/fixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/fixture_kinds.h"

using namespace dorvane::support;

namespace {

using Bytes = std::vector<uint8_t>;

// The bytes are stored low byte first. The cast wraps the second address to 16 bits, so a word at
// 0xFFFF takes its high byte from address 0 instead of reading past the 64K vector.
uint16_t word(const Bytes& memory, uint16_t at) {
  return static_cast<uint16_t>(memory[at] |
                               memory[static_cast<uint16_t>(at + 1)] << 8);
}

// Kept apart from the builder's storedText(), so that a wrong end byte there shows up as a
// mismatch here.
uint8_t endByte(Machine machine) {
  return machine == Machine::Spectrum ? 224 : 255;
}

// Reads the texts stored one after another from `at`, checking that each
// begins where the fixture says.
std::vector<std::string> textsAt(const Bytes& memory, uint16_t at,
                                 const std::vector<uint16_t>& starts,
                                 uint8_t end) {
  std::vector<std::string> texts;
  for (uint16_t start : starts) {
    EXPECT_EQ(at, start) << "text " << texts.size();
    std::string text;
    // Undoing the complement gives back the character code: a stored 190 becomes 65, 'A'.
    for (; memory[at] != end; ++at) {
      text += static_cast<char>(255 - memory[at]);
      // The 16-bit address wraps at the top of memory, so a missing end byte could keep this loop
      // running for good. Giving up after 1001 codes turns that into a failure; a test that wants
      // a longer text has to raise the limit.
      if (text.size() > 1000) {
        ADD_FAILURE() << "no end byte behind text " << texts.size();
        return texts;
      }
    }
    texts.push_back(text);
    // Steps over the end byte, so that the next round can check that the following text starts
    // right there.
    ++at;
  }
  return texts;
}

// Follows a pointer table to its texts, which must lie back to back.
std::vector<std::string> section(const Bytes& memory, uint16_t table,
                                 const std::vector<uint16_t>& starts,
                                 uint8_t end) {
  // Each pointer is compared with the reported start, and textsAt() then compares the same starts
  // with where the texts really lie. With no starts both loops are skipped and the result is
  // empty.
  for (size_t i = 0; i < starts.size(); ++i)
    EXPECT_EQ(word(memory, static_cast<uint16_t>(table + 2 * i)), starts[i]);
  return textsAt(memory, word(memory, table), starts, end);
}

class BuilderEveryKind : public testing::TestWithParam<FixtureKind> {};

// The kind's name becomes the last part of the test name. GoogleTest wants it unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fixture, BuilderEveryKind, testing::ValuesIn(fixtureKinds()),
                         [](const auto& info) { return info.param.name; });

// The header, read by its documented offsets, must name the tables that
// build() reports, and those tables must hold the default database.
TEST_P(BuilderEveryKind, HeaderAndTablesHoldTheDatabase) {
  Fixture f(GetParam().machine, GetParam().later);
  FixtureLayout l = f.build();
  const Bytes& m = f.memory();
  const bool later = f.later();
  const uint16_t h = l.header;

  // A later header has a fifth count byte, which moves the pointers up by one. With the header at
  // 0x6000, the response table's word is at 0x6004 in an early database and at 0x6005 in a later
  // one.
  EXPECT_EQ(l.pointerBase, later ? h + 1 : h);
  EXPECT_EQ(m[h], 4);
  EXPECT_EQ(m[h + 1], 3);
  EXPECT_EQ(m[h + 2], 3);
  EXPECT_EQ(m[h + 3], 3);
  if (later) {
    EXPECT_EQ(m[h + 4], 32);
  }
  const uint16_t p = l.pointerBase;
  EXPECT_EQ(word(m, p + 4), l.responseTable);
  EXPECT_EQ(word(m, p + 6), l.processTable);
  EXPECT_EQ(word(m, p + 8), l.objectTextTable);
  EXPECT_EQ(word(m, p + 10), l.locationTextTable);
  EXPECT_EQ(word(m, p + 12), l.messageTextTable);
  // In later layouts the system message pointer takes the slot at +14, so the connection,
  // vocabulary and object start words each lie two bytes further on.
  const uint16_t rest = later ? p + 16 : p + 14;
  if (later) {
    EXPECT_EQ(word(m, p + 14), l.systemMessageTable);
  }
  EXPECT_EQ(word(m, rest), l.connectionTable);
  EXPECT_EQ(word(m, rest + 2), l.vocabulary);
  EXPECT_EQ(word(m, rest + 4), l.objectStartTable);
  if (later) {
    EXPECT_EQ(word(m, rest + 6), l.objectWordTable);
  }

  const uint8_t end = endByte(f.machine());
  EXPECT_EQ(section(m, l.objectTextTable, l.objectTexts, end), f.objects);
  EXPECT_EQ(section(m, l.locationTextTable, l.locationTexts, end),
            f.locations);
  EXPECT_EQ(section(m, l.messageTextTable, l.messageTexts, end), f.messages);
  // An early database has no pointer table for these, and the reported address is that of message
  // 0 itself, so the texts are read from there directly.
  std::vector<std::string> system =
      later ? section(m, l.systemMessageTable, l.systemMessageTexts, end)
            : textsAt(m, l.systemMessageTable, l.systemMessageTexts, end);
  EXPECT_EQ(system, f.systemMessages);

  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(m[l.objectStartTable + i], f.objectStarts[i]);
  if (later) {
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(m[l.objectWordTable + i], f.objectWords[i]);
  }

  // Every table lies inside the window the tool reads.
  const uint32_t windowEnd = f.machine() == Machine::Spectrum ? 0x10000
                             : f.machine() == Machine::Cpc    ? 0xC000
                                                              : 0xAD00;
  EXPECT_LE(l.end, windowEnd);
  // An end left at 0 would pass the upper bound alone, hence the lower one.
  EXPECT_GT(l.end, l.objectStartTable);
}

TEST_P(BuilderEveryKind, ConditionActionTablesEndEachListWith255) {
  Fixture f(GetParam().machine, GetParam().later);
  // The first entry's conditions contain a 255 of their own, which must be stored as data and not
  // be taken for the end of the list. The second entry has neither conditions nor actions.
  f.responses = {{20, 22, {4, 255}, {5}}, {25, 255, {}, {}}};
  f.processes = {};
  FixtureLayout l = f.build();
  const Bytes& m = f.memory();

  const uint16_t r = l.responseTable;
  // An entry takes four bytes: verb, noun and the address of its list. Two entries therefore put
  // the table's closing 0 at r + 8.
  EXPECT_EQ((Bytes{m[r], m[r + 1]}), (Bytes{20, 22}));
  EXPECT_EQ(word(m, r + 2), l.responseLists[0]);
  EXPECT_EQ((Bytes{m[r + 4], m[r + 5]}), (Bytes{25, 255}));
  EXPECT_EQ(word(m, r + 6), l.responseLists[1]);
  EXPECT_EQ(m[r + 8], 0);
  const uint16_t first = l.responseLists[0];
  EXPECT_EQ(Bytes(m.begin() + first, m.begin() + first + 5),
            (Bytes{4, 255, 255, 5, 255}));
  const uint16_t second = l.responseLists[1];
  // An entry with nothing to test or do still gets both end bytes, one for its conditions and one
  // for its actions.
  EXPECT_EQ((Bytes{m[second], m[second + 1]}), (Bytes{255, 255}));
  // Without entries the table shrinks to its closing 0.
  EXPECT_EQ(m[l.processTable], 0);
  EXPECT_TRUE(l.processLists.empty());
}

TEST_P(BuilderEveryKind, ConnectionListsLieBackToBackInLocationOrder) {
  Fixture f(GetParam().machine, GetParam().later);
  f.connections = {{{3, 1}}, {}};  // location 2 gets an empty list too
  FixtureLayout l = f.build();
  const Bytes& m = f.memory();

  // Stops the test here if the missing third list was not added, as the lines below index all
  // three.
  ASSERT_EQ(l.connectionLists.size(), 3u);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(word(m, static_cast<uint16_t>(l.connectionTable + 2 * i)),
              l.connectionLists[i]);
  const uint16_t a = l.connectionLists[0];
  EXPECT_EQ(Bytes(m.begin() + a, m.begin() + a + 5),
            (Bytes{3, 1, 255, 255, 255}));
  // The first list holds one exit of two bytes and its end byte, so the next starts 3 further on.
  // That one is empty, a lone 255, so the last follows after 1.
  EXPECT_EQ(l.connectionLists[1], a + 3);
  EXPECT_EQ(l.connectionLists[2], a + 4);
}

TEST_P(BuilderEveryKind, VocabularyLettersAreComplementedAndPadded) {
  Fixture f(GetParam().machine, GetParam().later);
  // One word is too long and is cut to NORT, the other is too short and is filled up with spaces.
  f.vocabulary = {{"NORTH", 1}, {"I", 30}};
  FixtureLayout l = f.build();
  const Bytes& m = f.memory();
  const uint16_t v = l.vocabulary;
  const uint8_t space = 255 - ' ';
  // Four complemented letters and a plain number make five bytes per word, so the 0 that ends the
  // vocabulary is the eleventh byte.
  EXPECT_EQ(Bytes(m.begin() + v, m.begin() + v + 11),
            (Bytes{255 - 'N', 255 - 'O', 255 - 'R', 255 - 'T', 1,  //
                   255 - 'I', space, space, space, 30, 0}));
}

TEST_P(BuilderEveryKind, BuildIsDeterministicAndDropsPokes) {
  Fixture f(GetParam().machine, GetParam().later);
  Fixture g(GetParam().machine, GetParam().later);
  const Bytes original = f.snapshot();
  EXPECT_EQ(g.snapshot(), original);

  // Changes the carry limit from 4 to 99. The snapshot() after it must use the memory as it
  // stands: if it built again, the poke would be lost and the files would be equal.
  f.poke(f.layout().header, 99);
  EXPECT_NE(f.snapshot(), original);
  f.build();
  EXPECT_EQ(f.snapshot(), original);
}

TEST_P(BuilderEveryKind, EmptySectionKeepsOnePointerToWhereItsTextsWouldBe) {
  Fixture f(GetParam().machine, GetParam().later);
  f.messages = {};
  FixtureLayout l = f.build();
  EXPECT_EQ(f.memory()[l.header + 3], 0);
  // The single pointer word holds the address right behind itself.
  EXPECT_EQ(word(f.memory(), l.messageTextTable), l.messageTextTable + 2);
}

TEST_P(BuilderEveryKind, CountOverridesOnlyTheHeaderByte) {
  Fixture f(GetParam().machine, GetParam().later);
  f.objectCount = 200;
  FixtureLayout l = f.build();
  // The header claims 200 objects while only three texts are laid out, which lets a test build a
  // database whose count disagrees with its tables.
  EXPECT_EQ(f.memory()[l.header + 1], 200);
  EXPECT_EQ(l.objectTexts.size(), 3u);
}

// The file layout of each snapshot kind: size, signature, and where each
// emulated address lies in the file.
struct FileCase {
  const char* name;
  Machine machine;
  size_t size;
  std::string magic;  // what the file begins with
  long offset;        // file offset of address A is A + offset
  // 32 bits wide, because the Spectrum's exclusive end, 0x10000, does not fit in 16.
  uint32_t first, end;  // the addresses the file holds, end exclusive
};

void PrintTo(const FileCase& c, std::ostream* os) {
  *os << c.name;
}

class SnapshotFile : public testing::TestWithParam<FileCase> {};

// Each size is the file offset of the first address plus the bytes held, for example 27 + 49152 =
// 49179 for the Spectrum and 116 + 44288 = 44404 for the C64. The CPC magic is given with its
// length because it ends in a zero byte, which a plain literal would drop. The Spectrum file has
// no magic, so its check compares empty strings.
INSTANTIATE_TEST_SUITE_P(
    Fixture, SnapshotFile,
    testing::Values(FileCase{.name = "Spectrum",
                             .machine = Machine::Spectrum,
                             .size = 49179,
                             .magic = "",
                             .offset = 27 - 0x4000,
                             .first = 0x4000,
                             .end = 0x10000},
                    FileCase{.name = "Cpc",
                             .machine = Machine::Cpc,
                             .size = 49408,
                             .magic = std::string("MV - SNA\0", 9),
                             .offset = 256,
                             .first = 0,
                             .end = 0xC000},
                    FileCase{.name = "C64",
                             .machine = Machine::C64,
                             .size = 44404,
                             .magic = "VICE Snapshot File\x1A",
                             .offset = 116,
                             .first = 0,
                             .end = 0xAD00}),
    [](const auto& info) { return info.param.name; });

TEST_P(SnapshotFile, HoldsTheMemoryAtTheMachinesOffsets) {
  const FileCase& c = GetParam();
  Fixture f(c.machine);
  f.poke(static_cast<uint16_t>(c.end - 1), 0xA5);  // the file's last byte
  const Bytes file = f.snapshot();
  ASSERT_EQ(file.size(), c.size);
  EXPECT_EQ(std::string(file.begin(), file.begin() + c.magic.size()),
            c.magic);
  const Bytes& m = f.memory();
  // ASSERT stops at the first wrong address; a shifted file would otherwise report thousands of
  // them.
  for (uint32_t a = c.first; a < c.end; ++a)
    ASSERT_EQ(file[a + c.offset], m[a]) << "address " << std::hex << a;
  EXPECT_EQ(file.back(), 0xA5);
}

TEST(FixtureSpectrum, SignatureLiesThirteenBytesBeforeTheHeader) {
  Fixture f(Machine::Spectrum);
  f.headerAddress = 0x7123;
  FixtureLayout l = f.build();
  EXPECT_EQ(l.header, 0x7123);
  EXPECT_EQ(l.signature, 0x7123 - 13);
  const Bytes file = f.snapshot();
  // The colour and attribute codes 16 to 21 stand at every second byte, each followed by its
  // parameter, which is not checked here.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(file[l.signature - 0x4000 + 27 + 2 * i], 16 + i);
  EXPECT_EQ(file[0x7123 - 0x4000 + 27], f.carryLimit);
}

// A signature at the start of the window puts the header under the UDG
// system variable; the tables must step around it.
TEST(FixtureSpectrum, TablesStepAroundTheUdgVariable) {
  for (bool later : {false, true}) {
    Fixture f(Machine::Spectrum, later);
    f.headerAddress = 0x5C0D;
    // From the header to the variable at 0x5C7B there are only 110 bytes, so a text of 120 codes
    // cannot fit in front of it. Unless the builder moves past the variable, its two bytes would
    // land inside a table.
    f.locations = {std::string(120, 'x'), "B", "C"};
    FixtureLayout l = f.build();
    const Bytes& m = f.memory();
    EXPECT_EQ(l.signature, 0x5C00);
    EXPECT_EQ(word(m, 0x5C7B), l.udg) << later;
    EXPECT_EQ(section(m, l.locationTextTable, l.locationTexts, 224),
              f.locations);
  }
}

TEST(FixtureSpectrum, EarlySystemMessagesFollowTheUdg) {
  // Runs once with the address left to the builder and once pinned. In the first case only the
  // agreement between variable, layout and memory is checked, not a particular address.
  for (std::optional<uint16_t> pinned :
       {std::optional<uint16_t>(), std::optional<uint16_t>(0xF000)}) {
    Fixture f(Machine::Spectrum);
    f.udgAddress = pinned;
    FixtureLayout l = f.build();
    const Bytes& m = f.memory();
    if (pinned) {
      EXPECT_EQ(l.udg, *pinned);
    }
    EXPECT_EQ(word(m, 23675), l.udg);
    EXPECT_EQ(Bytes(m.begin() + l.udg, m.begin() + l.udg + 168), f.udg);
    // The 168 UDG bytes come first, so with the UDG pinned at 0xF000 message 0 starts at 0xF0A8.
    EXPECT_EQ(l.systemMessageTable, l.udg + 168);
    EXPECT_EQ(f.systemMessages.size(), 32u);
    EXPECT_EQ(textsAt(m, l.systemMessageTable, l.systemMessageTexts, 224),
              f.systemMessages);
  }
}

TEST(FixtureSpectrum, LaterUdgSitAtTheTopOfMemory) {
  Fixture f(Machine::Spectrum, true);
  FixtureLayout l = f.build();
  EXPECT_EQ(l.udg, 0xFF58);
  EXPECT_EQ(word(f.memory(), 23675), 0xFF58);
  // 0xFF58 + 168 is 0x10000, so the last UDG byte fills the last byte of memory.
  EXPECT_EQ(f.memory()[0xFFFF], f.udg[167]);
}

TEST(FixtureSpectrum, ControlParametersAreComplementedLikeCodes) {
  // The literal is split because a hex escape takes in every hex digit that follows, and "\x06A"
  // would be read as one character. The codes 16, 6 and 65 become 239, 249 and 190.
  EXPECT_EQ(storedText(Machine::Spectrum, "\x10\x06" "A"),
            (Bytes{239, 249, 190, 224}));
  EXPECT_EQ(storedText(Machine::Cpc, "A"), (Bytes{190, 255}));
}

// Tokens are not complemented; bit 7 marks the last letter of each.
TEST(FixtureTokens, LieBehindTheHeaderWithBit7OnEachLastLetter) {
  for (Machine machine : {Machine::Spectrum, Machine::Cpc, Machine::C64}) {
    Fixture f(machine, true);
    // Covers tokens of one letter, where the first letter is also the last and carries the mark,
    // and one ending in a space, which is marked like a letter.
    f.tokens = {"#", "the ", "a"};
    FixtureLayout l = f.build();
    EXPECT_EQ(l.tokenTable, l.header + 30);
    const uint16_t t = l.tokenTable;
    EXPECT_EQ(Bytes(f.memory().begin() + t, f.memory().begin() + t + 6),
              (Bytes{'#' | 0x80, 't', 'h', 'e', ' ' | 0x80, 'a' | 0x80}));
  }
}

TEST(FixtureHeader, FixedAddressesOffTheSpectrum) {
  EXPECT_EQ(Fixture(Machine::Cpc).build().header, 0x1BD1);
  EXPECT_EQ(Fixture(Machine::C64).build().header, 0x0804);
  EXPECT_EQ(Fixture(Machine::C64).build().signature, 0);
  // The flag was not passed, yet a CPC fixture reports the later layout.
  EXPECT_TRUE(Fixture(Machine::Cpc).later());
}

TEST(FixtureErrors, RefusesWhatTheLayoutCannotHold) {
  Fixture early(Machine::Spectrum);
  early.tokens = {"x"};
  EXPECT_THROW(early.build(), std::logic_error);

  Fixture cpc(Machine::Cpc);
  cpc.udg = {1};
  EXPECT_THROW(cpc.build(), std::logic_error);

  Fixture big(Machine::C64);
  // Each text takes 251 bytes with its end byte, 50200 in all, while the window ends at 44288.
  // Running out of room is a length_error, a subclass of the logic_error expected for the other
  // requests.
  big.messages.assign(200, std::string(250, 'x'));  // 50K > the window
  EXPECT_THROW(big.build(), std::length_error);

  Fixture clash(Machine::Spectrum);
  // The variable would lie 11 bytes into the header, among its pointers. Tables can move past it,
  // but the header has to stay at the address asked for.
  clash.headerAddress = 0x5C70;  // the header would cover the UDG variable
  EXPECT_THROW(clash.build(), std::logic_error);
}

TEST(FixtureFiles, WriteGivesFreshPathsHoldingTheSnapshot) {
  Fixture f(Machine::Cpc);
  const std::string a = f.write();
  const std::string b = f.write("other.sna");
  EXPECT_NE(a, b);
  const Bytes snapshot = f.snapshot();
  // Comparing whole strings also catches a file that is cut short or has bytes added, including
  // zero bytes within it.
  EXPECT_EQ(readFile(a), std::string(snapshot.begin(), snapshot.end()));
  EXPECT_EQ(readFile(writeFile("short", {1, 2, 3})), "\x01\x02\x03");
}

}  // namespace
