// SPDX-License-Identifier: GPL-3.0-or-later
// The actions of an entry, each a change to the state or something shown.
#ifndef DORVANE_ENGINE_ACTIONS_H_
#define DORVANE_ENGINE_ACTIONS_H_

#include <cstdint>
#include <optional>

#include "engine/session.h"
#include "quill/layout.h"

namespace dorvane::engine {

/// What the scan of a table does after an action.
enum class Outcome : uint8_t {
  Next,      // on to the next action
  EndTable,  // the table ends, and with the response table the turn
  Describe,  // the table ends and the location is described
  NewGame,   // a new game starts
  Stop,      // the program ends
};

/// Carries out `action` with parameters `p`.
Outcome carryOut(Session& s, quill::Action action, const uint8_t p[2]);

/// The object that AUTOG, AUTOD, AUTOW and AUTOR act on: the first whose
/// object word is `noun`, a present one before any other; -1 when none,
/// and always for 255, no noun (an object with that word has none).
int objectNamed(const Session& s, uint8_t noun);

/// Where INVEN shows the note after a worn object's text (system message
/// 10, `length` characters), the text having ended at `column` of a line
/// `width` wide: nothing when the note fits after it, else the blanks
/// before it on a line of its own, where it ends in the last column.
std::optional<int> wornNoteIndent(int column, int length, int width);

}  // namespace dorvane::engine

#endif  // DORVANE_ENGINE_ACTIONS_H_
