// SPDX-License-Identifier: GPL-3.0-or-later
// What the machine's line input keeps of a typed line, on its own; the
// turn tests play it on each machine.
#include "engine/input.h"

#include <gtest/gtest.h>

#include <string>

#include "support/layers.h"

using namespace dorvane::support;

namespace {

TEST(KeptLine, LettersDigitsAndBlanksInCapitalsUpToTheLength) {
  struct Case {
    std::string typed;
    size_t length;
    std::string kept;
    bool cut;
  };
  const Case cases[] = {
      {"Look!", 30, "LOOK", false},
      {"n,e", 30, "NE", false},
      {"get lamp.", 30, "GET LAMP", false},
      {"open door 3", 30, "OPEN DOOR 3", false},
      {"  look  ", 30, "  LOOK  ", false},  // blanks as typed
      {"   ", 30, "   ", false},            // a command without words
      {"", 30, "", false},
      {"?!", 30, "", false},
      {"look\tlamp", 30, "LOOKLAMP", false},
      {"caf\xe9 \xc3\xa9t\xc3\xa9", 30, "CAF T", false},  // no letters past ASCII
      {"abcde", 5, "ABCDE", false},
      {"abcde!?", 5, "ABCDE", false},  // only dropped characters past it
      {"abcde f", 5, "ABCDE", true},
      {"ab,cd.ef", 5, "ABCDE", true},  // the length counts what is kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.typed) + " in " + std::to_string(c.length));
    const KeptLine kept = keptLine(c.typed, c.length);
    EXPECT_EQ(kept.text, c.kept);
    EXPECT_EQ(kept.cut, c.cut);
  }
}

}  // namespace
