// SPDX-License-Identifier: GPL-3.0-or-later
#include "quill/condact.h"

namespace dorvane::quill {

bool StepWalk::begin(Step& step, bool conditions) {
  // Parameters a caller did not ask for are stepped over unread.
  cursor_ = static_cast<uint16_t>(cursor_ + unread_);
  unread_ = 0;
  const uint8_t opcode = game_.peekByte(cursor_);
  if (opcode == kEndOfList) {
    // Stepping over this end byte puts the cursor on the first action. The one after the actions
    // is left in place, so asking for another action returns false again.
    if (conditions)
      ++cursor_;
    return false;
  }
  step.address = cursor_;
  step.opcode = opcode;
  step.params = conditions ? conditionInfo(opcode).params
                           : game_.action(opcode).params;
  ++cursor_;
  unread_ = step.params;
  return true;
}

bool StepWalk::nextCondition(Step& step) {
  return begin(step, true);
}

bool StepWalk::nextAction(Step& step) {
  return begin(step, false);
}

uint8_t StepWalk::parameter() {
  const uint8_t value = game_.peekByte(cursor_);
  ++cursor_;
  // The test keeps the unsigned count from wrapping from 0 to 255, which would make the next
  // begin() skip 255 bytes.
  if (unread_ > 0)
    --unread_;
  return value;
}

}  // namespace dorvane::quill
