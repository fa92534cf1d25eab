// SPDX-License-Identifier: GPL-3.0-or-later
#include "quill/layout.h"

#include <array>

namespace dorvane::quill {

namespace {

// The rows stand in the order of the Layout enumerators, because traitsOf uses the enumerator's
// value as the index. The offsets fill HeaderOffsets by position. The count byte at offset 4 moves
// the response table from 4 in the early layout to 5 in the others, and the system message pointer
// at 15 adds two more bytes, so the connection table moves from 14 to 17.
const LayoutTraits kLayouts[] = {
    {Layout::Early, "early", 0,
     {0, -1, 4, 6, 8, 10, 12, -1, 14, 16, 18, -1, -1}, false, false, false},
    {Layout::C64, "c64", 5,
     {1, 4, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 30}, true, false, true},
    {Layout::Later, "later", 10,
     {1, 4, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 30}, true, true, true},
};

using P = ParameterKind;

// The row number is the opcode: AT is 0 and LT is 15. A row inserted or moved would change the
// meaning of the opcodes after it.
const ConditionInfo kConditions[] = {
    {"AT", 1, P::Location, Condition::At},
    {"NOTAT", 1, P::Location, Condition::NotAt},
    {"ATGT", 1, P::Location, Condition::AtGt},
    {"ATLT", 1, P::Location, Condition::AtLt},
    {"PRESENT", 1, P::Object, Condition::Present},
    {"ABSENT", 1, P::Object, Condition::Absent},
    {"WORN", 1, P::Object, Condition::Worn},
    {"NOTWORN", 1, P::Object, Condition::NotWorn},
    {"CARRIED", 1, P::Object, Condition::Carried},
    {"NOTCARR", 1, P::Object, Condition::NotCarried},
    {"CHANCE", 1, P::Numbers, Condition::Chance},
    {"ZERO", 1, P::Numbers, Condition::Zero},
    {"NOTZERO", 1, P::Numbers, Condition::NotZero},
    {"EQ", 2, P::Numbers, Condition::Eq},
    {"GT", 2, P::Numbers, Condition::Gt},
    {"LT", 2, P::Numbers, Condition::Lt},
};
const ConditionInfo kUnnamedCondition = {"", 2, P::Numbers, Condition::Unnamed};

// Every action with its opcode in each layout (-1: the layout lacks it).
// A name has the same parameters wherever it exists.
struct ActionRow {
  ActionInfo info;
  int early, c64, later;
};

// Here the opcode comes from the columns, not from the row's place. CLS and DROPALL, absent from
// the early layout, push PAUSE from 11 to 13 on the C64, and the four AUTO actions push it on to
// 17 in the later layout. Within a column an opcode must not occur twice, or buildTable would keep
// the lower row.
const ActionRow kActions[] = {
    {{"INVEN", 0, P::Numbers, Action::Inven}, 0, 0, 0},
    {{"DESC", 0, P::Numbers, Action::Desc}, 1, 1, 1},
    {{"QUIT", 0, P::Numbers, Action::Quit}, 2, 2, 2},
    {{"END", 0, P::Numbers, Action::End}, 3, 3, 3},
    {{"DONE", 0, P::Numbers, Action::Done}, 4, 4, 4},
    {{"OK", 0, P::Numbers, Action::Ok}, 5, 5, 5},
    {{"ANYKEY", 0, P::Numbers, Action::Anykey}, 6, 6, 6},
    {{"SAVE", 0, P::Numbers, Action::Save}, 7, 7, 7},
    {{"LOAD", 0, P::Numbers, Action::Load}, 8, 8, 8},
    {{"TURNS", 0, P::Numbers, Action::Turns}, 9, 9, 9},
    {{"SCORE", 0, P::Numbers, Action::Score}, 10, 10, 10},
    {{"CLS", 0, P::Numbers, Action::Cls}, -1, 11, 11},
    {{"DROPALL", 0, P::Numbers, Action::Dropall}, -1, 12, 12},
    {{"AUTOG", 0, P::Numbers, Action::Autog}, -1, -1, 13},
    {{"AUTOD", 0, P::Numbers, Action::Autod}, -1, -1, 14},
    {{"AUTOW", 0, P::Numbers, Action::Autow}, -1, -1, 15},
    {{"AUTOR", 0, P::Numbers, Action::Autor}, -1, -1, 16},
    {{"PAUSE", 1, P::Numbers, Action::Pause}, 11, 13, 17},
    {{"PAPER", 1, P::Numbers, Action::Paper}, -1, 14, 18},
    {{"INK", 1, P::Numbers, Action::Ink}, -1, 15, 19},
    {{"BORDER", 1, P::Numbers, Action::Border}, -1, 16, 20},
    {{"GOTO", 1, P::Location, Action::Goto}, 12, 17, 21},
    {{"MESSAGE", 1, P::Message, Action::Message}, 13, 18, 22},
    {{"REMOVE", 1, P::Object, Action::Remove}, 14, 19, 23},
    {{"GET", 1, P::Object, Action::Get}, 15, 20, 24},
    {{"DROP", 1, P::Object, Action::Drop}, 16, 21, 25},
    {{"WEAR", 1, P::Object, Action::Wear}, 17, 22, 26},
    {{"DESTROY", 1, P::Object, Action::Destroy}, 18, 23, 27},
    {{"CREATE", 1, P::Object, Action::Create}, 19, 24, 28},
    {{"SWAP", 2, P::TwoObjects, Action::Swap}, 20, 25, 29},
    {{"PLACE", 2, P::ObjectLocation, Action::Place}, -1, 26, 30},
    {{"SET", 1, P::Numbers, Action::Set}, 21, 27, 31},
    {{"CLEAR", 1, P::Numbers, Action::Clear}, 22, 28, 32},
    {{"PLUS", 2, P::Numbers, Action::Plus}, 23, 29, 33},
    {{"MINUS", 2, P::Numbers, Action::Minus}, 24, 30, 34},
    {{"LET", 2, P::Numbers, Action::Let}, 25, 31, 35},
    {{"BEEP", 2, P::Numbers, Action::Beep}, 26, 32, 36},
};

// The opcodes the action tables describe; past them an opcode takes no
// parameters at all.
const int kTableOpcodes = 39;

const ActionInfo kUnnamedInTable = {"", 2, P::Numbers, Action::Unnamed};
const ActionInfo kUnnamedPastTable = {"", 0, P::Numbers, Action::Unnamed};

int opcodeIn(const ActionRow& row, Layout layout) {
  switch (layout) {
    case Layout::Early: return row.early;
    case Layout::C64: return row.c64;
    case Layout::Later: return row.later;
  }
  // Reached just for a value outside the three enumerators; callers then treat the action as one
  // the layout lacks.
  return -1;
}

// One table of 256 opcodes per layout, and one more for the CPC, whose
// INK takes a second colour.
using OpcodeTable = std::array<ActionInfo, 256>;

// Fills every opcode with its unnamed default, then overwrites those the layout names. In the
// early table 26 becomes BEEP, 27 to 38 stay unnamed with two parameters, and 39 to 255 stay
// unnamed with none.
OpcodeTable buildTable(Layout layout, bool cpc) {
  OpcodeTable table;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int op = 0; op < 256; ++op)
    table[op] = op < kTableOpcodes ? kUnnamedInTable : kUnnamedPastTable;
  for (const ActionRow& row : kActions) {
    const int op = opcodeIn(row, layout);
    // An action the layout lacks gives -1, which must not be used as an index.
    if (op >= 0)
      table[op] = row.info;
  }
  if (cpc) {
    // opcodeOf searches kActions and not the finished tables, so it can be called while tableFor
    // is still building them.
    const int ink = opcodeOf(layout, Action::Ink);
    if (ink >= 0)
      table[ink].params = 2;
  }
  return table;
}

const OpcodeTable& tableFor(Layout layout, formats::Machine machine) {
  // Built once, on the first call, and kept until the program ends, so the references actionInfo
  // hands out stay valid. The first three follow the order of Layout, whose value indexes them
  // below; the CPC table must stay behind them.
  static const OpcodeTable kTables[] = {
      buildTable(Layout::Early, false), buildTable(Layout::C64, false),
      buildTable(Layout::Later, false), buildTable(Layout::Later, true)};
  // Only a later database knows the CPC's INK quirk; a CPC game is always
  // one, but the listing's tables follow the layout it was asked for.
  if (layout == Layout::Later && machine == formats::Machine::Cpc)
    return kTables[3];
  return kTables[static_cast<int>(layout)];
}

}  // namespace

// `later` counts on the Spectrum alone. nativeLayout relies on this: a C64 layout forced on a
// Spectrum game comes back as Early, and the mismatch tells openGame that the layout is foreign.
Layout chooseLayout(formats::Machine machine, bool later) {
  switch (machine) {
    case formats::Machine::Cpc: return Layout::Later;
    case formats::Machine::C64: return Layout::C64;
    case formats::Machine::Spectrum: break;
  }
  return later ? Layout::Later : Layout::Early;
}

const LayoutTraits& traitsOf(Layout layout) {
  return kLayouts[static_cast<int>(layout)];
}

// The match is exact, case included: "later" is found, "Later" is not.
std::optional<Layout> layoutNamed(std::string_view name) {
  for (const LayoutTraits& traits : kLayouts)
    if (name == traits.name)
      return traits.layout;
  return std::nullopt;
}

const ConditionInfo& conditionInfo(uint8_t opcode) {
  // The bound follows the table's size, so opcodes from 16 to 255 share the one unnamed row.
  if (opcode < sizeof kConditions / sizeof kConditions[0])
    return kConditions[opcode];
  return kUnnamedCondition;
}

const ActionInfo& actionInfo(Layout layout, formats::Machine machine, uint8_t opcode) {
  return tableFor(layout, machine)[opcode];
}

// Action::Unnamed has no row and gives -1, as does an action whose column says so, such as AUTOG
// on the C64.
int opcodeOf(Layout layout, Action action) {
  for (const ActionRow& row : kActions)
    if (row.info.action == action)
      return opcodeIn(row, layout);
  return -1;
}

}  // namespace dorvane::quill
