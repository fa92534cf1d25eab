// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/describe.h"

#include "engine/display.h"
#include "quill/flags.h"

namespace dorvane::engine {

void describeLocation(Session& s, bool countsDown) {
  s.describePending = false;
  if (s.game.machineTraits().clearsForDescription)
    clearScreen(s);
  const State& state = s.state;
  const uint8_t here = state.flags[quill::kLocation];
  // In the dark neither the location's text nor its objects are shown.
  if (cannotSee(state)) {
    displaySystemMessage(s, 0);
    newline(s);
  } else {
    displayLocation(s, here);
    newline(s);
    // Holds message 1 back until an object is found here, so a place without objects shows no
    // heading.
    bool first = true;
    for (int i = 0; i < state.objectCount; ++i) {
      if (state.objects[static_cast<size_t>(i)] != here)
        continue;
      if (first) {
        displaySystemMessage(s, 1);
        newline(s);
        first = false;
      }
      displayObject(s, static_cast<uint8_t>(i));
      newline(s);
    }
  }
  // Counting down comes last, so the test for darkness above sees the flags as they stood before
  // this description.
  if (countsDown)
    countDownOnDescription(s.state);
}

}  // namespace dorvane::engine
