// SPDX-License-Identifier: GPL-3.0-or-later
// What names a game: its memory, byte for byte, through FNV-1a 64.
#include "quill/game_hash.h"

#include <gtest/gtest.h>

#include "base/hash.h"
#include "support/fixture.h"
#include "support/in_process.h"

using namespace dorvane::support;

namespace {

TEST(GameHash, TheGameIsNamedByItsMemory) {
  Fixture f(Machine::Spectrum, true);
  Fixture other(Machine::Spectrum, true);
  other.messages[1] = "Something happens.";
  EXPECT_EQ(gameHash(loadFixture(f)), gameHash(loadFixture(f)));
  EXPECT_NE(gameHash(loadFixture(f)), gameHash(loadFixture(other)));
  // FNV-1a 64 as published.
  const uint8_t a[] = {'a'};
  EXPECT_EQ(fnv1a64(a, 1), 0xaf63dc4c8601ec8cu);
  EXPECT_EQ(fnv1a64(nullptr, 0), 0xcbf29ce484222325u);
}

}  // namespace
