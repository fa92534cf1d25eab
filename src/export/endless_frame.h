// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a game's frame can run for ever without reading a line: an entry
// of the process table that describes the location whatever the state.
// The story plays the game as its machine did, loop and all; the export
// says so first.
#ifndef DORVANE_EXPORT_ENDLESS_FRAME_H_
#define DORVANE_EXPORT_ENDLESS_FRAME_H_

#include <cstdint>
#include <optional>

#include "quill/game.h"

namespace dorvane::exports {

/// The address of the first process-table entry without conditions whose
/// actions reach DESC before any action that can end the table or read a
/// line, with no such action in an earlier entry without conditions;
/// nothing when there is none, or the table leads outside memory.
std::optional<uint16_t> endlessFrameEntry(const quill::Game& game);

}  // namespace dorvane::exports

#endif  // DORVANE_EXPORT_ENDLESS_FRAME_H_
