// SPDX-License-Identifier: GPL-3.0-or-later
#include "story/inform_source.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>

#include "quill/game_hash.h"
#include "quill/layout.h"
#include "quill/texts.h"
#include "text/game_words.h"
#include "text/shown_text.h"

namespace dorvane::story {

namespace {

// The attribute stands on a separate declaration because GCC does not take it after the declarator
// of a definition. It has the compiler check the arguments from the third on against the format.
void appendf(std::string& out, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

void appendf(std::string& out, const char* format, ...) {
  // One call adds at most 255 characters, since vsnprintf cuts off what does not fit. Text of
  // unbounded length, such as the rows of memory, is appended to the string directly.
  char text[256];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  out += text;
}

// Yes-or-no values come through here too and are written as 1 or 0.
void constant(std::string& out, const char* name, long value) {
  appendf(out, "Constant %s = %ld;\n", name, value);
}

// Inform 6 marks hexadecimal with a dollar sign, so 0x5C00 is written as $5C00 and 1 as $0001.
void address(std::string& out, const char* name, uint16_t value) {
  appendf(out, "Constant %s = $%04X;\n", name, value);
}

const char* machineConstant(formats::Machine machine) {
  switch (machine) {
    case formats::Machine::Spectrum: return "MACHINE_SPECTRUM";
    case formats::Machine::Cpc: return "MACHINE_CPC";
    case formats::Machine::C64: return "MACHINE_C64";
  }
  // Reached only by a value outside the enumeration. With no default case, a compiler can warn
  // when a new machine is left out of the switch.
  return "";
}

// What the engine lays out once per game and the story needs as it
// stands: a system message shown as one line, or the address outside
// memory at which laying it out stops.
struct Rendered {
  // Filled only when the whole message is asked for; it stays empty when laying it out fails.
  std::string text;
  // Filled only when the first letter alone is asked for; 0 also stands for a message that could
  // not be read.
  char letter = 0;
  std::optional<uint16_t> fault;
};

// Finding the message and laying it out both read the game's memory, so both lie inside the try. A
// message that leads outside is recorded instead of ending the export, and the story gets the
// address as a constant.
Rendered renderSystemMessage(const quill::Game& game, uint8_t n, bool letterOnly) {
  Rendered r;
  try {
    const uint16_t at = quill::systemMessageAddress(game, n);
    if (letterOnly)
      r.letter = text::shownInitial(game, at);
    else
      r.text = text::shownText(game, at);
  } catch (const base::InvalidAddress& fault) {
    r.fault = fault.address;
  }
  return r;
}

// The flag is needed beside the address because $0000 is written when there is no fault, and could
// be a fault's address as well.
void faultConstants(std::string& out, const char* prefix, const Rendered& r) {
  appendf(out, "Constant %s_FAULT = %d;\n", prefix, r.fault ? 1 : 0);
  appendf(out, "Constant %s_FAULT_AT = $%04X;\n", prefix, r.fault ? *r.fault : 0);
}

void heading(std::string& out, const quill::Game& game, const InformOptions& o) {
  // The compiler reads its switches from the first lines: plain
  // `inform6 game.inf` makes a version 5 story.
  out += "!% -v5\n";
  out +=
      "! ----------------------------------------------------------------------------\n";
  // The name goes through informCommentText because a line break in it would end the comment and
  // leave the rest to be compiled as code.
  appendf(out, "! %s\n", informCommentText(o.sourceName).c_str());
  appendf(out, "! A Quill game of the %s (%s layout) as an Inform 6 program,\n",
          game.machineTraits().name, game.layoutTraits().name);
  out += "! written by " + o.writtenBy + ".  It plays the game as\n";
  out += "!     " + o.playCommand + "\n";
  out +=
      "! plays it.  Compile it with inform6 (Debian: inform6-compiler) and play\n"
      "! the .z5 in any Z-machine interpreter.\n";
  out +=
      "! "
      "----------------------------------------------------------------------------\n\n";
  // Inform 6 wants a serial of six digits, so the one below is the hash's remainder by 1000000,
  // padded with zeros: 1234567 gives 234567 and 42 gives 000042.
  out += "Release 1;\n";
  // The serial names the game, so that an interpreter refuses the saves of
  // another game's story.
  appendf(out, "Serial \"%06u\";\n\n",
          static_cast<unsigned>(quill::gameHash(game) % 1000000));
}

void machineSection(std::string& out, const quill::Game& game) {
  const formats::MachineTraits& m = game.machineTraits();
  appendf(out, "! The machine: the %s (formats/machine.h).\n", m.name);
  // The numbers are taken from the enumeration itself, so the story's constants follow it if its
  // order changes; machineConstant must use the same three names.
  constant(out, "MACHINE_SPECTRUM", static_cast<long>(formats::Machine::Spectrum));
  constant(out, "MACHINE_CPC", static_cast<long>(formats::Machine::Cpc));
  constant(out, "MACHINE_C64", static_cast<long>(formats::Machine::C64));
  appendf(out, "Constant MACHINE = %s;\n", machineConstant(game.machine));
  address(out, "WINDOW_BASE", game.memory.baseAddress);
  address(out, "WINDOW_LENGTH", game.memory.length);
  constant(out, "TEXT_END", m.textEnd);
  constant(out, "SCREEN_WIDTH", m.screenWidth);
  constant(out, "TEXT_ROWS", m.textRows);
  constant(out, "KEY_ROW", m.keyRow);
  constant(out, "CLEARS_FOR_DESCRIPTION", m.clearsForDescription);
  constant(out, "LINE_LENGTH", m.lineLength);
  constant(out, "SHOWS_EMPTY_LINE", m.showsEmptyLine);
  out += "\n";
}

void layoutSection(std::string& out, const quill::Game& game) {
  const quill::LayoutTraits& l = game.layoutTraits();
  const quill::DatabaseHeader& h = game.header;
  appendf(out, "! The %s layout (quill/layout.h) and the header at $%04X.\n", l.name,
          h.headerAddress);
  constant(out, "INDEXED_SYSTEM_MESSAGES", l.indexedSystemMessages);
  constant(out, "TOKENS", l.tokens);
  constant(out, "CARRY_LIMIT", h.carryLimit);
  constant(out, "OBJECT_COUNT", h.objectCount);
  address(out, "RESPONSE_TABLE", h.responseTable);
  address(out, "PROCESS_TABLE", h.processTable);
  address(out, "OBJECT_TEXTS", h.objectTextTable);
  address(out, "LOCATION_TEXTS", h.locationTextTable);
  address(out, "MESSAGE_TEXTS", h.messageTextTable);
  if (!l.indexedSystemMessages)
    out += "! System message 0 itself: the early layout keeps no pointer table.\n";
  // This address has two meanings, which INDEXED_SYSTEM_MESSAGES tells apart: a table of pointers,
  // or the first byte of the messages themselves.
  address(out, "SYSTEM_MESSAGES", h.systemMessageTable);
  address(out, "CONNECTIONS", h.connectionTable);
  address(out, "VOCABULARY", h.vocabulary);
  address(out, "OBJECT_STARTS", h.objectStartTable);
  address(out, "OBJECT_WORDS", h.objectWordTable);
  address(out, "TOKEN_TABLE", h.tokenTable);
  out += "\n";
}

void optionsSection(std::string& out, const quill::Game& game, const InformOptions& o) {
  out += "! The options of the export.\n";
  // A Z-machine word has 16 bits, so the seed goes over in two halves: 0x12345678 becomes $1234
  // and $5678.
  address(out, "SEED_HIGH", static_cast<uint16_t>(o.seed >> 16));
  address(out, "SEED_LOW", static_cast<uint16_t>(o.seed & 0xFFFF));
  constant(out, "SCRIPTED", o.scripted);
  out += "\n";

  // Laid out once here as the engine lays them out, as the database never
  // changes.
  const Rendered quit = renderSystemMessage(game, 30, true);
  const Rendered end = renderSystemMessage(game, 31, true);
  out +=
      "! The first letters of system messages 30 and 31 as shown, which a reply\n"
      "! to QUIT and END begins with to mean yes (0: none).  A message that\n"
      "! runs outside memory stops the game where it is first needed.\n";
  constant(out, "QUIT_LETTER", quit.letter);
  faultConstants(out, "QUIT", quit);
  constant(out, "END_LETTER", end.letter);
  faultConstants(out, "END", end);

  // Only the length of this note is written. If it cannot be laid out, the length is 0 and the
  // fault constants tell that from a note that is really empty.
  const Rendered worn = renderSystemMessage(game, 10, false);
  out += "! The length of system message 10 as shown, the note after a worn object.\n";
  constant(out, "WORN_NOTE_LENGTH", static_cast<long>(worn.text.size()));
  faultConstants(out, "WORN_NOTE", worn);

  // Outside the early layout the fault stays unset, so PROMPT_FAULT is 0 there and the same
  // constants are written for each layout.
  Rendered prompt;
  if (game.layout == quill::Layout::Early) {
    prompt = renderSystemMessage(game, 28, false);
    out += "! The prompt before every line read: system message 28 as one line.\n";
  } else {
    // Pushed rather than assigned: g++ 12 at -O3 warns (falsely,
    // -Wrestrict) about the one-letter literal.
    prompt.text.push_back('>');
    out += "! The prompt before every line read.\n";
  }
  faultConstants(out, "PROMPT", prompt);
  const std::string& p = prompt.text;
  // The first entry is the length, then come the characters: the prompt ">" gives [ 1 62 ].
  appendf(out, "Array promptText -> [ %zu", p.size());
  // The cast keeps a character above 127 from being printed as a negative number turned unsigned
  // where char is signed: byte 0xE9 must come out as 233.
  for (char c : p)
    appendf(out, " %u", static_cast<unsigned char>(c));
  out += " ];\n\n";
}

// Taking a reference to exactly 256 values makes a table of another size fail to compile. The rows
// count from address 0, so a row's comment is its first opcode: the second row shows 0010, opcode
// 16.
void opcodeArray(std::string& out, const char* name, const uint8_t (&values)[256]) {
  appendf(out, "Array %s static ->\n", name);
  out += informByteRows(values, 256, 0);
  out += ";\n";
}

void opcodeSection(std::string& out, const quill::Game& game) {
  appendf(out,
          "! The conditions and actions (quill/layout.h): what each opcode of the %s\n"
          "! layout on the %s does, and how many parameters follow it.  Each\n"
          "! row's comment is its first opcode, in hex.\n",
          game.layoutTraits().name, game.machineTraits().name);
  // Both loops run up to and including Unnamed, so they rely on it being the last enumerator and
  // on the numbers before it having no gaps.
  for (int c = 0; c <= static_cast<int>(quill::Condition::Unnamed); ++c) {
    const quill::Condition condition = static_cast<quill::Condition>(c);
    // A condition's number is used as its opcode here, which is why c can be passed to
    // conditionInfo as it is.
    const std::string name = condition == quill::Condition::Unnamed
                                 ? "UNNAMED"
                                 : quill::conditionInfo(static_cast<uint8_t>(c)).name;
    appendf(out, "Constant CONDITION_%s = %d;\n", name.c_str(), c);
  }
  // Every action has its name in the later layout, which has them all.
  for (int a = 0; a <= static_cast<int>(quill::Action::Unnamed); ++a) {
    const quill::Action action = static_cast<quill::Action>(a);
    std::string name = "UNNAMED";
    if (action != quill::Action::Unnamed) {
      // An action's number is not taken for its opcode, unlike a condition's: opcodeOf finds the
      // later layout's opcode first, and the name is looked up under that.
      const uint8_t op =
          static_cast<uint8_t>(quill::opcodeOf(quill::Layout::Later, action));
      name = quill::actionInfo(quill::Layout::Later, formats::Machine::Spectrum, op).name;
    }
    appendf(out, "Constant ACTION_%s = %d;\n", name.c_str(), a);
  }
  uint8_t conditionOf[256], conditionParams[256], actionOf[256], actionParams[256];
  // The tables cover all 256 byte values, so any opcode read from the game's memory has an entry.
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int op = 0; op < 256; ++op) {
    const quill::ConditionInfo& c = quill::conditionInfo(static_cast<uint8_t>(op));
    conditionOf[op] = static_cast<uint8_t>(c.condition);
    conditionParams[op] = c.params;
    // The opcode is looked up in this game's own layout and machine, while the ACTION_ names above
    // come from the later layout. The two meet in the Action number, which is what actionOf holds.
    const quill::ActionInfo& a = game.action(static_cast<uint8_t>(op));
    actionOf[op] = static_cast<uint8_t>(a.action);
    actionParams[op] = a.params;
  }
  opcodeArray(out, "conditionOf", conditionOf);
  opcodeArray(out, "conditionParams", conditionParams);
  opcodeArray(out, "actionOf", actionOf);
  opcodeArray(out, "actionParams", actionParams);
  out += "\n";
}

// The game's words, which judge a break at the screen's edge
// (text/game_words.h): sorted, each after its length, with the offset of
// each in a table of its own for a search by halves.  The habit is two
// flags: the compiler folds a comparison with a negative constant as
// unsigned.
void wordsSection(std::string& out, const quill::Game& game) {
  const text::GameWords words = text::gameWords(game);
  out +=
      "! The words the game has whole, and its habit where the screen's edge falls\n"
      "! between two words: it leaves out the blank, or it lets the edge split words.\n";
  // At most one of the two flags is 1; both are 0 when the habit is neither of these.
  constant(out, "EDGE_LEAVES_OUT_BLANKS",
           words.habit == text::EdgeHabit::LeavesOutBlanks);
  constant(out, "EDGE_SPLITS_WORDS", words.habit == text::EdgeHabit::SplitsWords);
  constant(out, "EDGE_WORD_COUNT", static_cast<long>(words.words.size()));
  // Both arrays are built side by side in one pass over the words and joined only at the end,
  // since each must stand whole in the source.
  std::string offsets = "Array edgeWordAt static -->";
  std::string bytes = "Array edgeWords static ->";
  size_t offset = 0, n = 0;
  for (const std::string& w : words.words) {
    // A new line starts before every sixteenth offset, the first included.
    appendf(offsets, "%s %zu", n++ % 16 == 0 ? "\n " : "", offset);
    appendf(bytes, "\n  %zu", w.size());
    for (char c : w)
      appendf(bytes, " %u", static_cast<unsigned char>(c));
    appendf(bytes, "  ! %s", w.c_str());
    // The 1 is for the length byte before the letters: with the words GO and LAMP the offsets are
    // 0 and 3, and the table holds 8 bytes.
    offset += 1 + w.size();
  }
  // An array needs an entry even when the game has no words.
  out += offsets + (words.words.empty() ? " 0;\n" : ";\n");
  // The last word's row ends in a comment, so the semicolon needs a line of its own; on the same
  // line it would be part of that comment.
  out += bytes + (words.words.empty() ? " 0;\n\n" : "\n;\n\n");
}

void memorySection(std::string& out, const quill::Game& game) {
  const base::MemoryImage& m = game.memory;
  out +=
      "\n! "
      "----------------------------------------------------------------------------\n";
  appendf(out,
          "! The %s's memory from $%04X, as the game file holds it: every table\n"
          "! and text of the database is read from here.  The comments give\n"
          "! addresses.\n",
          game.machineTraits().name, m.baseAddress);
  out +=
      "! "
      "----------------------------------------------------------------------------\n\n";
  out += "Array gameMemory static ->\n";
  // Passing the base address makes each row's comment the address of its first byte in the
  // machine's memory, not its place in the array.
  out += informByteRows(m.bytes.data(), m.length, m.baseAddress);
  out += ";\n";
}

}  // namespace

namespace {

// " %3u" of each byte value, made once: formatting a whole memory one call
// at a time was most of the export's work.
struct ByteTexts {
  // Four characters without a closing NUL, so an entry must be copied by length and not used as a
  // C string.
  char text[256][4];
  ByteTexts() {
    for (unsigned b = 0; b < 256; ++b) {
      // One more than is kept: snprintf also writes a NUL, which the copy leaves behind. The width
      // of 3 keeps all entries at four characters, 7 as three blanks and the digit.
      char digits[5];
      snprintf(digits, sizeof digits, " %3u", b);
      memcpy(text[b], digits, 4);
    }
  }
};

const char kHexDigits[] = "0123456789abcdef";

}  // namespace

std::string informByteRows(const uint8_t* bytes, size_t count, uint16_t firstAddress) {
  // Made at the first call and kept for the later ones.
  static const ByteTexts table;
  std::string out;
  // A row: a blank, 16 values of four characters, "  ! xxxx\n".
  out.reserve((count + 15) / 16 * (1 + 16 * 4 + 9));
  // The last row may be short: 20 bytes give a row of 16 and a row of 4. With a count of 0 the
  // result is empty.
  for (size_t row = 0; row < count; row += 16) {
    out += ' ';
    for (size_t i = row; i < count && i < row + 16; ++i)
      out.append(table.text[bytes[i]], 4);
    const uint16_t address = static_cast<uint16_t>(firstAddress + row);
    // Nine characters and no NUL, so the append below gives the length. It must match the 9 in the
    // reserved size, which for 256 bytes is 16 rows of 74 characters.
    const char tail[9] = {' ',
                          ' ',
                          '!',
                          ' ',
                          kHexDigits[address >> 12],
                          kHexDigits[(address >> 8) & 15],
                          kHexDigits[(address >> 4) & 15],
                          kHexDigits[address & 15],
                          '\n'};
    out.append(tail, sizeof tail);
  }
  return out;
}

// Works byte by byte, so a character that takes two bytes in UTF-8 becomes two question marks.
// Line breaks and tabs are replaced as well, which keeps the result on one line.
std::string informCommentText(std::string_view text) {
  std::string out;
  for (char c : text)
    out += c >= 32 && c <= 126 ? c : '?';
  return out;
}

std::string informSource(const quill::Game& game, const InformOptions& options) {
  std::string out;
  // The heading must come first, as its opening line holds the compiler's switches. The constants
  // and tables that describe the game follow, then the runtime, and the memory, which is written
  // as one array, closes the source.
  heading(out, game, options);
  machineSection(out, game);
  layoutSection(out, game);
  optionsSection(out, game, options);
  opcodeSection(out, game);
  wordsSection(out, game);
  out += informRuntime();
  memorySection(out, game);
  return out;
}

}  // namespace dorvane::story
