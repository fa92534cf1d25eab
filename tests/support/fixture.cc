// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fixture.h"

#include <algorithm>
#include <stdexcept>

#include "quill/header.h"

namespace dorvane::support {

namespace {

using Bytes = std::vector<uint8_t>;

const uint32_t kMemorySize = 0x10000;
const uint16_t kLaterUdg = 0xFF58;  // the Spectrum's own: ends at 0xFFFF
const size_t kUdgSize = 168;
const size_t kEarlyHeaderSize = 20;
const size_t kLaterHeaderSize = 30;  // the tokens begin right behind it
const uint16_t kSignatureDistance = 13;

// How each machine's snapshot file holds its memory.  The window the
// program reads and the end code of a text are the program's own
// (formats/machine.h).
struct SnapshotTraits {
  uint32_t fileStart, fileEnd;  // what the file holds, end exclusive
  Bytes (*fileHeader)();
};

// A Spectrum snapshot holds the machine as if interrupted, its PC on top
// of the stack; emulators and the snapshot tools refuse a stack pointer
// outside RAM.  The fixture's machine waits in an idle loop, JR to itself,
// at the start of the printer buffer, with the stack at the buffer's end:
// both below the memory the program reads (from 0x5C00), so no listing
// sees them, and the buffer's 254 bytes between them hold what the
// interrupt routine pushes.
const uint16_t kIdleLoop = 0x5B00;
const uint16_t kStackPointer = 0x5BFE;
const Bytes kIdleLoopCode = {0x18, 0xFE};  // JR -2

Bytes spectrumRegisters() {
  Bytes registers(27, 0);
  registers[0] = 0x3F;  // I, as the ROM leaves it
  registers[15] = 0x3A;  // IY points at the system variables
  registers[16] = 0x5C;
  registers[19] = 0x04;  // interrupts enabled
  registers[23] = kStackPointer & 0xFF;
  registers[24] = kStackPointer >> 8;
  registers[25] = 1;  // interrupt mode 1
  registers[26] = 7;  // white border
  return registers;
}

Bytes cpcHeader() {
  Bytes header(256, 0);
  const std::string magic = "MV - SNA";
  std::copy(magic.begin(), magic.end(), header.begin());
  header[0x10] = 1;  // snapshot version
  header[0x6B] = 48;  // kilobytes of memory that follow
  return header;
}

Bytes viceHeader() {
  Bytes header(116, 0);
  const std::string magic = "VICE Snapshot File\x1A";
  std::copy(magic.begin(), magic.end(), header.begin());
  header[19] = 1;  // version 1.1
  header[20] = 1;
  const std::string machine = "C64";
  std::copy(machine.begin(), machine.end(), header.begin() + 21);
  return header;
}

const SnapshotTraits& snapshotTraits(Machine machine) {
  static const SnapshotTraits spectrum{0x4000, 0x10000, spectrumRegisters};
  static const SnapshotTraits cpc{0, 0xC000, cpcHeader};
  static const SnapshotTraits c64{0, 0xAD00, viceHeader};
  switch (machine) {
    case Machine::Cpc: return cpc;
    case Machine::C64: return c64;
    default: return spectrum;
  }
}

Bytes littleEndian(uint16_t value) {
  return {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
}

void append(Bytes& to, const Bytes& bytes) {
  to.insert(to.end(), bytes.begin(), bytes.end());
}

uint8_t count(size_t size, const char* what) {
  if (size > 255)
    throw std::invalid_argument(std::string("more than 255 ") + what);
  return static_cast<uint8_t>(size);
}

// The emulated memory with a record of which bytes the database already
// uses, so that tables never overlap and the allocator steps around the
// few things that sit at fixed addresses.
class Space {
 public:
  Space(Bytes& memory, uint32_t start, uint32_t end)
      : memory_(memory), used_(kMemorySize, false), cursor_(start), end_(end) {}

  // Fixed addresses wrap at 64K like the tool's own arithmetic.
  void claim(uint16_t at, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      uint16_t address = static_cast<uint16_t>(at + i);
      if (used_[address])
        throw std::logic_error("fixture tables overlap at " +
                               std::to_string(address));
      used_[address] = true;
    }
  }

  void write(uint16_t at, const Bytes& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i)
      memory_[static_cast<uint16_t>(at + i)] = bytes[i];
  }

  void put(uint16_t at, const Bytes& bytes) {
    claim(at, bytes.size());
    write(at, bytes);
  }

  // The next free run of `size` bytes inside the window.
  uint16_t take(size_t size) {
    uint32_t at = cursor_;
    for (;;) {
      if (at + size > end_)
        throw std::length_error("fixture does not fit in the window");
      auto first = used_.begin() + at;
      auto clash = std::find(first, first + static_cast<long>(size), true);
      if (clash == first + static_cast<long>(size))
        break;
      at = static_cast<uint32_t>(clash - used_.begin()) + 1;
    }
    claim(static_cast<uint16_t>(at), size);
    cursor_ = at + static_cast<uint32_t>(size);
    return static_cast<uint16_t>(at);
  }

  uint16_t place(const Bytes& bytes) {
    uint16_t at = take(bytes.size());
    write(at, bytes);
    return at;
  }

  void setCursor(uint32_t at) { cursor_ = at; }

 private:
  Bytes& memory_;
  std::vector<bool> used_;
  uint32_t cursor_, end_;
};

// Texts one after another, each with its end byte; the start of each text
// is appended to `starts`, counted from `base`.
Bytes textRun(Machine machine, const std::vector<std::string>& texts,
              uint16_t base, std::vector<uint16_t>& starts) {
  Bytes run;
  for (const std::string& text : texts) {
    starts.push_back(static_cast<uint16_t>(base + run.size()));
    append(run, storedText(machine, text));
  }
  return run;
}

Bytes tokenRun(const std::vector<std::string>& tokens) {
  Bytes run;
  for (const std::string& token : tokens) {
    if (token.empty())
      throw std::invalid_argument("a token needs at least one letter");
    for (unsigned char letter : token) {
      if (letter > 127)
        throw std::invalid_argument("token letters lie below 128");
      run.push_back(letter);
    }
    run.back() |= 0x80;
  }
  return run;
}

Bytes vocabularyRun(const std::vector<Fixture::Word>& words) {
  Bytes run;
  for (const Fixture::Word& word : words) {
    std::string letters = (word.text + "    ").substr(0, 4);
    for (unsigned char letter : letters)
      run.push_back(static_cast<uint8_t>(255 - letter));
    run.push_back(word.number);
  }
  run.push_back(0);
  return run;
}

Bytes condActList(const CondActEntryDef& entry) {
  Bytes list = entry.conditions;
  list.push_back(255);
  append(list, entry.actions);
  list.push_back(255);
  return list;
}

Bytes signatureBytes() {
  // INK 0, PAPER 7, FLASH 0, BRIGHT 0, INVERSE 0, OVER 0, one more byte.
  return {16, 0, 17, 7, 18, 0, 19, 0, 20, 0, 21, 0, 0};
}

// Lays one fixture out; a Builder lives for one build().
class Builder {
 public:
  Builder(const Fixture& fixture, Bytes& memory)
      : f_(fixture),
        traits_(traitsOf(fixture.machine())),
        space_(memory, traits_.windowBase,
               uint32_t{traits_.windowBase} + traits_.windowLength) {}

  FixtureLayout run() {
    placeStateBlock();
    if (spectrum())
      placeIdleLoop();
    placeHeader();
    if (spectrum())
      space_.claim(kUdgVariable, 2);
    placeFixedUdg();
    l_.responseTable = condActTable(f_.responses, l_.responseLists);
    l_.processTable = condActTable(f_.processes, l_.processLists);
    l_.objectTextTable = textSection(f_.objects, l_.objectTexts);
    l_.locationTextTable = textSection(f_.locations, l_.locationTexts);
    l_.messageTextTable = textSection(f_.messages, l_.messageTexts);
    if (f_.later())
      l_.systemMessageTable = textSection(f_.systemMessages,
                                          l_.systemMessageTexts);
    l_.connectionTable = connectionTable();
    l_.vocabulary = space_.place(vocabularyRun(f_.vocabulary));
    l_.objectStartTable = space_.place(f_.objectStarts);
    if (f_.later())
      l_.objectWordTable = space_.place(f_.objectWords);
    if (spectrum() && !f_.later() && !f_.udgAddress)
      writeEarlyUdg(space_.take(earlyUdgSize()));
    l_.end = static_cast<uint16_t>(space_.take(0));
    writeHeader();
    if (spectrum())
      space_.write(kUdgVariable, littleEndian(l_.udg));
    return l_;
  }

 private:
  bool spectrum() const { return f_.machine() == Machine::Spectrum; }

  uint16_t headerAddress() const {
    switch (f_.machine()) {
      case Machine::Cpc: return 0x1BD1;
      case Machine::C64: return 0x0804;
      default: return f_.headerAddress;
    }
  }

  // What the snapshot's registers point at: the loop and its address on
  // the stack.  A state block takes the loop's place, and the loop moves
  // behind it.
  void placeIdleLoop() {
    const uint16_t loop = f_.stateBlock.empty()
                              ? kIdleLoop
                              : static_cast<uint16_t>(kIdleLoop + f_.stateBlock.size());
    space_.put(loop, kIdleLoopCode);
    space_.put(kStackPointer, littleEndian(loop));
  }

  // Claimed before the tables, which step around it where it lies in the
  // window.
  void placeStateBlock() {
    if (!f_.stateBlock.empty())
      space_.put(traits_.stateAddress, f_.stateBlock);
  }

  // The header's bytes are filled last, once every table has its address.
  void placeHeader() {
    l_.header = headerAddress();
    l_.pointerBase = static_cast<uint16_t>(l_.header + (f_.later() ? 1 : 0));
    if (spectrum()) {
      l_.signature = static_cast<uint16_t>(l_.header - kSignatureDistance);
      space_.put(l_.signature, signatureBytes());
    }
    size_t size = f_.later() ? kLaterHeaderSize : kEarlyHeaderSize;
    space_.claim(l_.header, size);
    uint32_t end = l_.header + static_cast<uint32_t>(size);
    if (f_.later()) {
      l_.tokenTable = static_cast<uint16_t>(end);
      Bytes tokens = tokenRun(f_.tokens);
      space_.put(l_.tokenTable, tokens);
      end += static_cast<uint32_t>(tokens.size());
    }
    space_.setCursor(std::max<uint32_t>(end, traits_.windowBase));
  }

  // UDG that a test or the later layout pins down; claimed before the
  // tables so that the allocator steps around them.
  void placeFixedUdg() {
    if (!spectrum())
      return;
    if (f_.later()) {
      uint16_t at = f_.udgAddress.value_or(kLaterUdg);
      space_.claim(at, kUdgSize);
      writeUdg(at);
    } else if (f_.udgAddress) {
      space_.claim(*f_.udgAddress, earlyUdgSize());
      writeEarlyUdg(*f_.udgAddress);
    }
  }

  void writeUdg(uint16_t at) {
    l_.udg = at;
    space_.write(at, f_.udg);
  }

  // Early databases keep their system messages right behind the UDG,
  // with no pointer table.
  size_t earlyUdgSize() const {
    size_t size = kUdgSize;
    for (const std::string& text : f_.systemMessages)
      size += text.size() + 1;
    return size;
  }

  void writeEarlyUdg(uint16_t at) {
    writeUdg(at);
    l_.systemMessageTable = static_cast<uint16_t>(at + kUdgSize);
    space_.write(l_.systemMessageTable,
                 textRun(f_.machine(), f_.systemMessages,
                         l_.systemMessageTable, l_.systemMessageTexts));
  }

  // A pointer table followed by its texts.  An empty section keeps one
  // word, to where its texts would begin, since the listing reads word 0
  // whatever the count says.
  uint16_t textSection(const std::vector<std::string>& texts,
                       std::vector<uint16_t>& starts) {
    size_t words = std::max<size_t>(texts.size(), 1);
    uint16_t table = space_.take(2 * words);
    Bytes run = textRun(f_.machine(), texts, 0, starts);
    uint16_t at = space_.place(run);
    for (uint16_t& start : starts)
      start = static_cast<uint16_t>(start + at);
    Bytes pointers;
    for (uint16_t start : starts)
      append(pointers, littleEndian(start));
    if (texts.empty())
      pointers = littleEndian(at);
    space_.write(table, pointers);
    return table;
  }

  uint16_t condActTable(const std::vector<CondActEntryDef>& entries,
                        std::vector<uint16_t>& lists) {
    uint16_t table = space_.take(4 * entries.size() + 1);
    Bytes bytes;
    for (const CondActEntryDef& entry : entries) {
      lists.push_back(space_.place(condActList(entry)));
      bytes.push_back(entry.verb);
      bytes.push_back(entry.noun);
      append(bytes, littleEndian(lists.back()));
    }
    bytes.push_back(0);
    space_.write(table, bytes);
    return table;
  }

  // The listing walks the lists as one run, so they lie in location order
  // with no gap.
  uint16_t connectionTable() {
    size_t count = std::max(f_.locations.size(), f_.connections.size());
    uint16_t table = space_.take(2 * count);
    Bytes run;
    std::vector<size_t> offsets;
    for (size_t location = 0; location < count; ++location) {
      offsets.push_back(run.size());
      if (location < f_.connections.size())
        for (const Fixture::Exit& exit : f_.connections[location]) {
          run.push_back(exit.word);
          run.push_back(exit.destination);
        }
      run.push_back(255);
    }
    uint16_t at = space_.place(run);
    Bytes pointers;
    for (size_t offset : offsets) {
      l_.connectionLists.push_back(static_cast<uint16_t>(at + offset));
      append(pointers, littleEndian(l_.connectionLists.back()));
    }
    space_.write(table, pointers);
    return table;
  }

  void writeHeader() {
    Bytes bytes = {f_.carryLimit,
                   f_.objectCount.value_or(count(f_.objects.size(), "objects")),
                   f_.locationCount.value_or(
                       count(f_.locations.size(), "locations")),
                   f_.messageCount.value_or(
                       count(f_.messages.size(), "messages"))};
    if (f_.later())
      bytes.push_back(f_.systemMessageCount.value_or(
          count(f_.systemMessages.size(), "system messages")));
    // From here on both layouts are the same words, the later one having
    // two more.
    std::vector<uint16_t> words = {l_.responseTable, l_.processTable,
                                   l_.objectTextTable, l_.locationTextTable,
                                   l_.messageTextTable};
    if (f_.later())
      words.push_back(l_.systemMessageTable);
    words.insert(words.end(),
                 {l_.connectionTable, l_.vocabulary, l_.objectStartTable});
    if (f_.later())
      words.push_back(l_.objectWordTable);
    for (uint16_t word : words)
      append(bytes, littleEndian(word));
    space_.write(l_.header, bytes);
  }

  const Fixture& f_;
  const MachineTraits& traits_;
  Space space_;
  FixtureLayout l_;
};

}  // namespace

std::vector<std::string> defaultSystemMessages() {
  return {
      "It is too dark to see.",       // 0
      "You can also see:",            // 1
      "What now?",                    // 2, 3, 4, 5: the prompts
      "What next?",
      "Your orders?",
      "Tell me what to do.",
      "I don't understand that.",     // 6
      "You can't go that way.",       // 7
      "You can't do that.",           // 8
      "You are carrying:",            // 9
      " (worn)",                      // 10
      "Nothing at all.",              // 11
      "Do you want to quit?",         // 12
      "The end. Play again?",         // 13
      "Goodbye.",                     // 14
      "OK.",                          // 15
      "Press any key.",               // 16
      "You have taken ",              // 17
      " turn",                        // 18
      "s",                            // 19
      ".",                            // 20
      "You have scored ",             // 21
      "%",                            // 22
      "You are not wearing it.",      // 23
      "Your hands are full.",         // 24
      "You already have it.",         // 25
      "It is not here.",              // 26
      "You can't carry more.",        // 27
      ">",                            // 28: the early prompt
      "You are wearing it.",          // 29
      "Y",                            // 30
      "N",                            // 31
  };
}

std::vector<uint8_t> stateBlockOf(const std::vector<std::pair<int, uint8_t>>& flags,
                                  const std::vector<uint8_t>& objects) {
  Bytes block(37, 0);
  for (const auto& [flag, value] : flags)
    block.at(static_cast<size_t>(flag)) = value;
  append(block, objects);
  return block;
}

std::vector<uint8_t> defaultGameInPlay() {
  return stateBlockOf(
      {{1, 1}, {2, 5}, {12, 40}, {30, 12}, {31, 57}, {33, 1}, {34, 255}, {35, 2}},
      {254, 253, 2});
}

std::vector<uint8_t> storedText(Machine machine, const std::string& codes) {
  Bytes stored;
  for (unsigned char code : codes)
    stored.push_back(static_cast<uint8_t>(255 - code));
  stored.push_back(static_cast<uint8_t>(255 - traitsOf(machine).textEnd));
  return stored;
}

Fixture::Fixture(Machine machine, bool later)
    : machine_(machine),
      later_(later || machine != Machine::Spectrum) {
  objects = {"A brass lamp", "A small key", "A wool cloak"};
  locations = {"You are in a dark hall.", "You are in a long corridor.",
               "You are in a cold cellar."};
  messages = {"The lamp glows.", "Nothing happens.", "Welcome!"};
  systemMessages = defaultSystemMessages();
  vocabulary = {{"NORT", 1}, {"N", 1},     {"SOUT", 2},  {"EAST", 3},
                {"WEST", 4}, {"GET", 20},  {"TAKE", 20}, {"DROP", 21},
                {"LAMP", 22}, {"KEY", 23}, {"CLOA", 24}, {"LOOK", 25}};
  connections = {{{3, 1}}, {{4, 0}, {2, 2}}, {{1, 1}}};
  objectStarts = {0, 254, 2};
  // Only opcodes that mean the same in every layout: conditions, and the
  // actions below CLS.
  responses = {{25, 255, {}, {1}},           // LOOK: DESC
               {20, 22, {0, 0, 4, 0}, {5}}};  // GET LAMP: AT 0 PRESENT 0; OK
  processes = {{255, 255, {13, 31, 0}, {9}}};  // EQ 31 0; TURNS
  if (later_) {
    tokens = {"##", "the ", "you ", "and "};
    objectWords = {22, 23, 24};
  }
  if (machine == Machine::Spectrum)
    for (size_t i = 0; i < kUdgSize; ++i)
      udg.push_back(static_cast<uint8_t>(i + 1));
}

FixtureLayout Fixture::build() {
  if (!later_ && !tokens.empty())
    throw std::logic_error("an early database has no token table");
  if (!later_ && !objectWords.empty())
    throw std::logic_error("an early database has no object words");
  if (machine_ != Machine::Spectrum && (!udg.empty() || udgAddress))
    throw std::logic_error("only a Spectrum has user-defined graphics");
  if (udg.size() > kUdgSize)
    throw std::invalid_argument("the UDG are 168 bytes");
  memory_.assign(kMemorySize, 0);
  layout_ = Builder(*this, memory_).run();
  built_ = true;
  return layout_;
}

void Fixture::ensureBuilt() {
  if (!built_)
    build();
}

const FixtureLayout& Fixture::layout() {
  ensureBuilt();
  return layout_;
}

std::vector<uint8_t>& Fixture::memory() {
  ensureBuilt();
  return memory_;
}

void Fixture::poke(uint16_t address, uint8_t value) {
  memory()[address] = value;
}

void Fixture::pokeWord(uint16_t address, uint16_t value) {
  poke(address, static_cast<uint8_t>(value & 0xFF));
  poke(static_cast<uint16_t>(address + 1), static_cast<uint8_t>(value >> 8));
}

std::vector<uint8_t> Fixture::snapshot() {
  ensureBuilt();
  const SnapshotTraits& machine = snapshotTraits(machine_);
  Bytes file = machine.fileHeader();
  file.insert(file.end(), memory_.begin() + machine.fileStart,
              memory_.begin() + machine.fileEnd);
  return file;
}

std::string Fixture::write(const std::string& name) {
  static const char* const kDefaultNames[] = {"game.sna", "game.cpc.sna",
                                              "game.vsf"};
  return writeFile(
      name.empty() ? kDefaultNames[static_cast<int>(machine_)] : name,
      snapshot());
}

}  // namespace dorvane::support
