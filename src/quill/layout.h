// SPDX-License-Identifier: GPL-3.0-or-later
// The three layouts of a Quill database and everything that differs
// between them, as tables: the header's fields, the conditions, and the
// actions with their opcodes, names, parameters and what the parameters
// refer to.
#ifndef DORVANE_QUILL_LAYOUT_H_
#define DORVANE_QUILL_LAYOUT_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "formats/machine.h"

namespace dorvane::quill {

/// Early Spectrum databases; Commodore 64 databases; later databases (a
/// Spectrum game read with -L, and every CPC game).
enum class Layout : uint8_t { Early, C64, Later };

/// The layout the listing reads: the machine decides it off the Spectrum,
/// and -L (`later`) on it.
Layout chooseLayout(formats::Machine machine, bool later);

/// Where each header field lies, counted from the header's first byte;
/// -1 for a field the layout lacks.
struct HeaderOffsets {
  int pointerBase;
  int systemMessageCount;
  int responseTable, processTable;
  int objectTextTable, locationTextTable, messageTextTable;
  int systemMessageTable;
  int connectionTable, vocabulary, objectStartTable, objectWordTable;
  int tokenTable;  // an address of its own: nothing is read there
};

struct LayoutTraits {
  Layout layout;
  const char* name;  // "early", "c64", "later"
  int version;       // the database version: 0, 5 or 10
  HeaderOffsets header;
  // Early databases keep their 32 system messages one after another behind
  // the user-defined graphics, with no pointer table.
  bool indexedSystemMessages;
  // Only the later layout lists its object words.  Codes from 165 on are
  // tokens in every layout but the early one; only the Spectrum's texts
  // use them.
  bool listsObjectWords;
  bool tokens;
};

const LayoutTraits& traitsOf(Layout layout);

/// The layout of that name in its traits ("early", "c64", "later").
std::optional<Layout> layoutNamed(std::string_view name);

/// What an opcode's parameters refer to.
enum class ParameterKind : uint8_t {
  Numbers,         // nothing but values: flags, counts, colours, chances
  Location,        // the first is a location
  Message,         // the first is a message
  Object,          // the first is an object
  TwoObjects,      // both are objects
  ObjectLocation,  // the first is an object, the second a location
};

enum class Condition : uint8_t {
  At, NotAt, AtGt, AtLt, Present, Absent, Worn, NotWorn, Carried, NotCarried,
  Chance, Zero, NotZero, Eq, Gt, Lt,
  Unnamed,  // opcodes from 16 upward
};

enum class Action : uint8_t {
  Inven, Desc, Quit, End, Done, Ok, Anykey, Save, Load, Turns, Score, Cls,
  Dropall, Autog, Autod, Autow, Autor, Pause, Paper, Ink, Border, Goto,
  Message, Remove, Get, Drop, Wear, Destroy, Create, Swap, Place, Set, Clear,
  Plus, Minus, Let, Beep,
  Unnamed,  // an opcode the layout does not name
};

/// What one opcode means in a database.  The name is at most 7 letters,
/// or "" for an unnamed opcode.
struct ConditionInfo {
  const char* name;
  uint8_t params;
  ParameterKind parameterKind;
  Condition condition;
};

struct ActionInfo {
  const char* name;
  uint8_t params;
  ParameterKind parameterKind;
  Action action;
};

/// Conditions are the same in every layout: 0 to 12 take one parameter,
/// every opcode from 13 upward two.
const ConditionInfo& conditionInfo(uint8_t opcode);

/// Actions differ by layout, and the CPC's INK takes a second colour.
/// Opcodes from 0 to 38 that the layout leaves unnamed take two
/// parameters; opcodes beyond 38 take none.
const ActionInfo& actionInfo(Layout layout, formats::Machine machine, uint8_t opcode);

/// The opcode of `action` in `layout`; -1 when the layout lacks it.
int opcodeOf(Layout layout, Action action);

}  // namespace dorvane::quill

#endif  // DORVANE_QUILL_LAYOUT_H_
