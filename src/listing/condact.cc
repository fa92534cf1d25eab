/*
 * Prints a database's table of conditions and actions, adding the texts that parameters refer to
 * when the listing is verbose. listCondActTable walks the entries and passes a cursor to
 * listCondition and listAction, which move it past one opcode and its parameters; a wrong
 * parameter count would therefore throw off every later step of that list. The action tables are
 * built at the first action from dbVersion and the machine, then kept until resetActionTables.
 * Memory is read through peekByte and peekWord, so an address outside the image stops the run.
 */
#include <cstdio>
#include <cstring>

#include "driver/options.h"
#include "image/database_header.h"
#include "image/memory_image.h"
#include "listing/listing.h"
#include "text/output_stream.h"
#include "text/text_tables.h"

// Fixed 7-character fields: name i begins at character 7 i.
const char conditionNames[] =
    "AT     NOTAT  ATGT   ATLT   PRESENTABSENT WORN   NOTWORNCARRIEDNOTCARR"
    "CHANCE ZERO   NOTZEROEQ     GT     LT     ";
// An action's opcode is its position here, and names inserted in the other two lists shift those
// after them: GOTO is 12 here, 17 in c64ActionNames and 21 in laterActionNames.
const char earlyActionNames[] =
    "INVEN  DESC   QUIT   END    DONE   OK     ANYKEY SAVE   LOAD   TURNS  "
    "SCORE  PAUSE  GOTO   MESSAGEREMOVE GET    DROP   WEAR   DESTROYCREATE "
    "SWAP   SET    CLEAR  PLUS   MINUS  LET    BEEP   ";
const char c64ActionNames[] =
    "INVEN  DESC   QUIT   END    DONE   OK     ANYKEY SAVE   LOAD   TURNS  "
    "SCORE  CLS    DROPALLPAUSE  PAPER  INK    BORDER GOTO   MESSAGEREMOVE "
    "GET    DROP   WEAR   DESTROYCREATE SWAP   PLACE  SET    CLEAR  PLUS   "
    "MINUS  LET    BEEP   ";
const char laterActionNames[] =
    "INVEN  DESC   QUIT   END    DONE   OK     ANYKEY SAVE   LOAD   TURNS  "
    "SCORE  CLS    DROPALLAUTOG  AUTOD  AUTOW  AUTOR  PAUSE  PAPER  INK    "
    "BORDER GOTO   MESSAGEREMOVE GET    DROP   WEAR   DESTROYCREATE SWAP   "
    "PLACE  SET    CLEAR  PLUS   MINUS  LET    BEEP   ";

// Opcode 4 starts at character 28 of conditionNames and prints "PRESENT", which fills its field;
// shorter names bring their own padding, so columns line up.
void printFixedName(uint8_t index, const char* names) {
  // Past the end of the string the name is empty.
  size_t length = strlen(names);
  size_t start = static_cast<size_t>(index) * 7;
  for (size_t i = start; i < start + 7 && i < length; ++i)
    putc(names[i], out);
}

namespace {

enum AnnotationKind : uint8_t {
  NoText = 100,
  LocationText,
  MessageText,
  ObjectText,
  ObjectPairText,
  ObjectLocationText,
};

// Opcodes 0 to 38. The layouts' ranges end at 38 at the latest; a higher end would write past the
// arrays.
const int kActionOpcodes = 39;

struct ActionTables {
  bool built = false;
  const char* names = nullptr;
  uint8_t paramCount[kActionOpcodes];
  AnnotationKind annotation[kActionOpcodes];
};
ActionTables actions;

// Both ends are inclusive.
struct Range {
  int first, last, value;
};

// How each kind of database describes its actions: ranges first, then the
// single entries that are set over them.
struct ActionLayout {
  const char* names;
  Range counts[3];
  int twoParams[3];  // -1 pads
  Range objectTexts;
  int locationOpcode, messageOpcode, pairOpcode, placeOpcode;  // -1: none
};

// Opcodes 0 to 10 take no parameter, 11 to 22 one and 23 to 38 two, except 20 (SWAP), which
// twoParams raises to two.
const ActionLayout kEarly = {earlyActionNames,
                             {{0, 10, 0}, {11, 22, 1}, {23, 38, 2}},
                             {20, -1, -1},
                             {12, 20, ObjectText},
                             12, 13, 20, -1};
const ActionLayout kC64 = {c64ActionNames,
                           {{0, 12, 0}, {13, 28, 1}, {29, 38, 2}},
                           {25, 26, -1},
                           {19, 26, ObjectText},
                           17, 18, 25, 26};
const ActionLayout kLater = {laterActionNames,
                             {{0, 16, 0}, {17, 32, 1}, {33, 38, 2}},
                             {29, 30, -1},
                             {21, 28, ObjectText},
                             21, 22, 29, 30};

// Built on first use, from the database kind and machine of that moment.
void buildActionTables() {
  // Below 1 selects kEarly, 1 to 9 kC64, and 10 or more kLater. loadSnapshot sets 5 for a C64
  // snapshot and 10 for a CPC one.
  const ActionLayout& layout =
      dbVersion < 1 ? kEarly : dbVersion < 10 ? kC64 : kLater;
  actions.names = layout.names;
  for (const Range& r : layout.counts)
    for (int op = r.first; op <= r.last; ++op)
      actions.paramCount[op] = static_cast<uint8_t>(r.value);
  for (int op : layout.twoParams)
    if (op >= 0)
      actions.paramCount[op] = 2;
  // A CPC's INK takes a second colour.
  if (&layout == &kLater && image.machine == Machine::Cpc)
    actions.paramCount[19] = 2;

  for (int op = 0; op < kActionOpcodes; ++op)
    actions.annotation[op] = NoText;
  for (int op = layout.objectTexts.first; op <= layout.objectTexts.last; ++op)
    actions.annotation[op] = ObjectText;
  // Must follow the range fill, which covers these opcodes too: in kEarly the range 12 to 20
  // includes 12, 13 and 20, which end up as location, message and object pair.
  actions.annotation[layout.locationOpcode] = LocationText;
  actions.annotation[layout.messageOpcode] = MessageText;
  actions.annotation[layout.pairOpcode] = ObjectPairText;
  if (layout.placeOpcode >= 0)
    actions.annotation[layout.placeOpcode] = ObjectLocationText;
  actions.built = true;
}

// Prints five columns for any byte value, which the spacing of the annotations relies on.
uint8_t listParameter(uint16_t& cursor) {
  uint8_t value = peekByte(cursor);
  ++cursor;
  fprintf(out, "%4d ", value);
  return value;
}

// One-parameter annotations put their semicolon in column 44.
void annotateOne(uint16_t table, uint8_t n) {
  // The address part takes 20 columns, the name 7 and the parameter 5; these 12 blanks bring the
  // semicolon to column 44, counted from 0.
  fputs("            ;", out);
  printIndexedText(table, n);
}

// The two-text annotations: the first after seven spaces (two parameters
// already fill five more columns), the second after a blank line, again
// with its semicolon in column 44.
void annotateTwo(uint16_t firstTable, uint8_t first, uint16_t secondTable,
                 uint8_t second) {
  fputs("       ;", out);
  printIndexedText(firstTable, first);
  // The 32 blanks replace address, name and one parameter, so annotateOne lands in the same
  // column.
  fputs("\n\n                                ", out);
  annotateOne(secondTable, second);
}

}  // namespace

// Needed before listing another snapshot in the same process, or its actions would be printed with
// the previous database's names and counts.
void resetActionTables() {
  actions = ActionTables();
}

void resetListing() {
  resetActionTables();
  resetWordIndex();
}

void listCondition(uint16_t& cursor) {
  uint8_t opcode = peekByte(cursor);
  ++cursor;
  printFixedName(opcode, conditionNames);
  uint8_t first = listParameter(cursor);
  // EQ, GT and LT (13 to 15) take two parameters, the conditions before them one.
  if (opcode > 12)
    listParameter(cursor);
  if (!options.verbose)
    return;
  indent = 44;
  // 0 to 3 name a location and 4 to 9 an object; the rest have plain numbers and get no text.
  if (opcode <= 3)
    annotateOne(header.locationTextTable, first);
  else if (opcode <= 9)
    annotateOne(header.objectTextTable, first);
}

void listAction(uint16_t& cursor) {
  uint8_t opcode = peekByte(cursor);
  ++cursor;
  if (!actions.built)
    buildActionTables();
  // Names can run out before the counts do: in kLater they end at 36, so 37 and 38 print two
  // parameters after an empty name.
  printFixedName(opcode, actions.names);

  // Opcodes past the tables take no parameters and have no annotation.
  const bool known = opcode < kActionOpcodes;
  uint8_t params[2] = {0, 0};
  int count = known ? actions.paramCount[opcode] : 0;
  for (int i = 0; i < count; ++i)
    params[i] = listParameter(cursor);
  if (!options.verbose)
    return;
  indent = 44;
  switch (known ? actions.annotation[opcode] : NoText) {
    case LocationText:
      annotateOne(header.locationTextTable, params[0]);
      break;
    case MessageText:
      annotateOne(header.messageTextTable, params[0]);
      break;
    case ObjectText:
      annotateOne(header.objectTextTable, params[0]);
      break;
    case ObjectPairText:
      // The second object comes first.
      annotateTwo(header.objectTextTable, params[1], header.objectTextTable, params[0]);
      break;
    case ObjectLocationText:
      annotateTwo(header.objectTextTable, params[0], header.locationTextTable, params[1]);
      break;
    case NoText:
      break;
  }
}

// Each entry has four bytes: two word numbers, then the little-endian address of its list. An
// entry at 0x6000 keeps that address at 0x6002 and is followed by one at 0x6004. A first byte of 0
// ends the table.
void listCondActTable(uint16_t table) {
  for (uint16_t entry = table; peekByte(entry) != 0;
       entry = static_cast<uint16_t>(entry + 4)) {
    fprintf(out, "%4x: ", entry);
    printWordOf(peekByte(entry));
    putc(' ', out);
    printWordOf(peekByte(static_cast<uint16_t>(entry + 1)));
    fputs("  Conditions:\n", out);
    uint16_t p = peekWord(static_cast<uint16_t>(entry + 2));
    // 255 is looked for only where an opcode is due, so a parameter of 255 does not end the list.
    while (peekByte(p) != 255) {
      fprintf(out, "%4x:               ", p);
      listCondition(p);
      putc('\n', out);
    }
    fputs("                 Actions:\n", out);
    // Steps over the 255 that closed the conditions; otherwise the loop below would end at once.
    ++p;
    while (peekByte(p) != 255) {
      fprintf(out, "%4x:               ", p);
      listAction(p);
      putc('\n', out);
    }
  }
  putc('\n', out);
}
