// SPDX-License-Identifier: GPL-3.0-or-later
// The conditions of an entry, each a test of the state.
#ifndef DORVANE_ENGINE_CONDITIONS_H_
#define DORVANE_ENGINE_CONDITIONS_H_

#include <cstdint>

#include "engine/session.h"
#include "quill/layout.h"

namespace dorvane::engine {

/// Whether `condition` holds with parameters `p`.  CHANCE draws from the
/// session's generator, so it is tested only when reached.
bool conditionHolds(Session& s, quill::Condition condition, const uint8_t p[2]);

}  // namespace dorvane::engine

#endif  // DORVANE_ENGINE_CONDITIONS_H_
