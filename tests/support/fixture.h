// SPDX-License-Identifier: GPL-3.0-or-later
// Builds small Quill databases in an emulated 64K memory and writes them as
// Spectrum, CPC or VICE snapshot files, so that a test states only what it
// changes from a tiny default game.
//
// The default game, the same on every machine unless noted:
//   carryLimit 4
//   objects   0 "A brass lamp"   at location 0, word LAMP 22
//             1 "A small key"    carried (254), word KEY 23
//             2 "A wool cloak"   at location 2, word CLOA 24
//   locations 0 "You are in a dark hall."     EAST(3) -> 1
//             1 "You are in a long corridor." WEST(4) -> 0, SOUT(2) -> 2
//             2 "You are in a cold cellar."   NORT(1) -> 1
//   messages  0 "The lamp glows." 1 "Nothing happens." 2 "Welcome!"
//   system messages: 32, among them 1 "You can also see:",
//             2..5 the prompts, 6 not understood, 7 no exit, 8 cannot do,
//             28 ">" (the early prompt); see defaultSystemMessages().
//   vocabulary, in this order: NORT 1, N 1, SOUT 2, EAST 3, WEST 4, GET 20,
//             TAKE 20, DROP 21, LAMP 22, KEY 23, CLOA 24, LOOK 25
//   responses LOOK * : no conditions; DESC
//             GET LAMP : AT 0, PRESENT 0; OK
//   process   * * : EQ 31 0; TURNS
//   tokens    later layouts: "##" (entry 0, never printed), "the ",
//             "you ", "and " (so codes 165, 166, 167)
//   udg       Spectrum: byte i of the 168 holds i + 1
//
// Addresses: the header sits at headerAddress (Spectrum, default 0x6000,
// signature 16,0,17,7,18,0,19,0,20,0,21,0 at H-13), 0x1BD1 (CPC) or 0x0804
// (C64).  Later headers are followed by the tokens at H+30.  Behind that the
// tables follow one after another in this order, each pointer table right
// before its texts: response table and its condition-action lists, process
// table and lists, object texts, location texts, messages, system messages
// (later layouts), connection table and lists, vocabulary, object starts,
// object words (later layouts).  The UDG lie at 0xFF58 for a later Spectrum
// database; an early one gets its UDG, directly followed by its 32 system
// messages, behind the last table.  A table never straddles anything at a
// fixed address (the UDG variable at 23675, pinned UDG): it moves past it.
// An empty text section keeps one pointer word, to where its texts would
// begin.  Every address is in the FixtureLayout that build() returns.
//
// A Spectrum snapshot's registers leave the machine in an idle loop (JR to
// itself) at 0x5B00, with SP 0x5BFE pointing at that address, interrupts on
// in mode 1, as emulators and libspectrum want them; the loop and the
// stack lie below the window, and a test may poke over them.  A state
// block, when given, lies at the machine's state address (0x5B00 on the
// Spectrum, where the loop moves behind it); elsewhere none is written.
//
// In the header, the word of a table lies at pointerBase + 4 (responses),
// + 6 (process), + 8 (objects), + 10 (locations), + 12 (messages), then
// early: + 14 connections, + 16 vocabulary, + 18 object starts;
// later: + 14 system messages, + 16 connections, + 18 vocabulary,
// + 20 object starts, + 22 object words.
#ifndef DORVANE_TESTS_SUPPORT_FIXTURE_H_
#define DORVANE_TESTS_SUPPORT_FIXTURE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/machine.h"
#include "support/temp_files.h"

namespace dorvane::support {

/// One response or process entry; the builder adds both 255 end bytes.
struct CondActEntryDef {
  uint8_t verb;
  uint8_t noun;
  std::vector<uint8_t> conditions;
  std::vector<uint8_t> actions;
};

/// Where build() put everything.  Fields a layout lacks are 0.
struct FixtureLayout {
  uint16_t signature = 0;  // Spectrum: the INK code of the signature
  uint16_t header = 0;
  uint16_t pointerBase = 0;
  uint16_t responseTable = 0, processTable = 0;
  uint16_t objectTextTable = 0, locationTextTable = 0, messageTextTable = 0;
  // Later layouts: the pointer table.  Early: system message 0 itself.
  uint16_t systemMessageTable = 0;
  uint16_t connectionTable = 0, vocabulary = 0;
  uint16_t objectStartTable = 0, objectWordTable = 0;
  uint16_t tokenTable = 0, udg = 0;
  // The first byte of each text, condition-action list and connection list.
  std::vector<uint16_t> objectTexts, locationTexts, messageTexts,
      systemMessageTexts;
  std::vector<uint16_t> responseLists, processLists;
  std::vector<uint16_t> connectionLists;
  uint16_t end = 0;  // the first address behind everything allocated
};

class Fixture {
 public:
  struct Word {
    std::string text;  // up to four letters, padded with spaces
    uint8_t number;
  };
  struct Exit {
    uint8_t word;
    uint8_t destination;
  };

  /// `later` selects the later Spectrum layout; CPC and C64 always use it.
  explicit Fixture(Machine machine, bool later = false);

  Machine machine() const { return machine_; }
  bool later() const { return later_; }

  uint8_t carryLimit = 4;
  // Texts as character codes, not complemented; controls and their
  // parameters embedded as bytes, e.g. INK 6 is "\x10\x06".
  std::vector<std::string> objects, locations, messages, systemMessages;
  // Later layouts only: token letters below 128; tokens[0] is entry 0.
  std::vector<std::string> tokens;
  std::vector<Word> vocabulary;
  std::vector<std::vector<Exit>> connections;  // per location
  std::vector<uint8_t> objectStarts;
  std::vector<uint8_t> objectWords;  // later layouts only
  std::vector<CondActEntryDef> responses, processes;
  std::vector<uint8_t> udg;  // Spectrum only; at most 168 bytes
  // The running game's state as a snapshot keeps it: 37 flags, then a byte
  // for each object (quill/running_state.h).  Empty: none.
  std::vector<uint8_t> stateBlock;

  uint16_t headerAddress = 0x6000;  // Spectrum only; the others are fixed
  // Header count bytes; by default the sizes of the vectors above.
  std::optional<uint8_t> objectCount, locationCount, messageCount,
      systemMessageCount;
  // Spectrum: the value of the UDG system variable.  Unset, a later
  // database uses 0xFF58 and an early one the space behind its tables.
  std::optional<uint16_t> udgAddress;

  /// Lays everything out afresh (dropping earlier pokes) and returns where.
  /// Throws when the database does not fit or asks for what the layout
  /// lacks (tokens or object words in an early database, UDG off Spectrum).
  FixtureLayout build();
  /// The layout of the last build, building first if needed.
  const FixtureLayout& layout();

  /// The 64K emulated memory, building first if needed.
  std::vector<uint8_t>& memory();
  void poke(uint16_t address, uint8_t value);
  void pokeWord(uint16_t address, uint16_t value);  // little-endian

  /// The snapshot file's bytes, building first if needed.
  std::vector<uint8_t> snapshot();
  /// Writes snapshot() to a new temporary file and returns its path.
  std::string write(const std::string& name = "");

 private:
  void ensureBuilt();

  Machine machine_;
  bool later_;
  bool built_ = false;
  std::vector<uint8_t> memory_;
  FixtureLayout layout_;
};

/// The 32 default system messages.
std::vector<std::string> defaultSystemMessages();

/// A state block: 37 flags, 0 but those given as {flag, value}, then a
/// byte for each object.
std::vector<uint8_t> stateBlockOf(const std::vector<std::pair<int, uint8_t>>& flags,
                                  const std::vector<uint8_t>& objects);

/// The default game caught in play: in the cold cellar (2) after 57
/// commands, the last NORT (33: 1, 34: 255), score 12, flag 2 at 5 and
/// flag 12 at 40; the lamp carried (flag 1: 1), the key worn, the cloak
/// where it starts.
std::vector<uint8_t> defaultGameInPlay();

/// The stored form of a text: every code complemented, then the end byte
/// of `machine` (224 on the Spectrum, 255 elsewhere).
std::vector<uint8_t> storedText(Machine machine, const std::string& codes);

}  // namespace dorvane::support

#endif  // DORVANE_TESTS_SUPPORT_FIXTURE_H_
