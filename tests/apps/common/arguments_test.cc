// SPDX-License-Identifier: GPL-3.0-or-later
// The option values every program reads the same way: whole numbers in
// plain digits within their range, and --layout's words.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "apps/common/arguments.h"
#include "support/layers.h"

using namespace dorvane::support;

namespace {

// Feeds option words to wholeNumber and layoutChoiceNamed, which both answer with an optional: a
// value for a word they accept, an empty one for a word they refuse.
TEST(WholeNumber, DigitsAloneWithinTheRange) {
  const struct {
    const char* text;
    // Both ends belong to the range: from 1 to 255, "255" is accepted and "256" refused.
    uint64_t low, high;
    std::optional<uint64_t> value;
  } cases[] = {
      {"0", 0, 10, 0},
      {"007", 1, 255, 7},
      {"255", 1, 255, 255},
      {"4294967295", 0, 0xFFFFFFFFu, 0xFFFFFFFFu},
      {"18446744073709551615", 0, UINT64_MAX, UINT64_MAX},
      {"0", 0, 0, 0},
      // Out of range, at either end, however far.
      {"0", 1, 255, std::nullopt},
      {"31", 32, 127, std::nullopt},
      {"256", 1, 255, std::nullopt},
      {"4294967296", 0, 0xFFFFFFFFu, std::nullopt},
      {"18446744073709551616", 0, UINT64_MAX, std::nullopt},
      {"99999999999999999999999999", 0, UINT64_MAX, std::nullopt},
      {"5", 0, 0, std::nullopt},
      // Anything but digits.
      {"", 0, 10, std::nullopt},
      {"+1", 0, 10, std::nullopt},
      {"-0", 0, 10, std::nullopt},
      {" 1", 0, 10, std::nullopt},
      {"1 ", 0, 10, std::nullopt},
      {"2x", 0, 10, std::nullopt},
      {"0x1", 0, 10, std::nullopt},
      {"1e1", 0, 100, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "' from " + std::to_string(c.low) + " to " +
                 std::to_string(c.high));
    // Whole optionals are compared, so a refusal cannot pass for 0. 18446744073709551616 is
    // UINT64_MAX + 1, which unchecked 64-bit arithmetic would wrap to 0, a number within that
    // row's range.
    EXPECT_EQ(wholeNumber(c.text, c.low, c.high), c.value);
  }
}

TEST(LayoutChoiceNamed, AutoDetectsALayoutsNameForcesIt) {
  const std::optional<LayoutChoice> automatic = layoutChoiceNamed("auto");
  // Stops the test here if empty, since reading the rule through an empty optional is undefined.
  ASSERT_TRUE(automatic);
  EXPECT_EQ(automatic->rule, LayoutChoice::Rule::Detect);
  for (const Layout layout : {Layout::Early, Layout::Later, Layout::C64}) {
    // The word comes from the layout's own traits, so a renamed layout needs no change here.
    const std::optional<LayoutChoice> forced = layoutChoiceNamed(traitsOf(layout).name);
    ASSERT_TRUE(forced) << traitsOf(layout).name;
    EXPECT_EQ(forced->rule, LayoutChoice::Rule::Force);
    EXPECT_EQ(forced->layout, layout);
  }
  // Case counts: "auto" is accepted above, "Auto" is not.
  for (const char* word : {"", "Auto", "middle", "c64 "})
    EXPECT_FALSE(layoutChoiceNamed(word)) << word;
}

}  // namespace
