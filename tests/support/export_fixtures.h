// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture games the export tests share: the default game of each of
// the four kinds (three layouts, three machines), plus what an export must
// carry through: colour and other controls, the machine's own characters,
// tokens, words and opcodes without names, every kind of start location.
#ifndef DORVANE_TESTS_SUPPORT_EXPORT_FIXTURES_H_
#define DORVANE_TESTS_SUPPORT_EXPORT_FIXTURES_H_

#include "support/fixture.h"
#include "support/fixture_kinds.h"

namespace dorvane::support {

/// The default game of `kind` with the additions above.
Fixture richFixture(const FixtureKind& kind);

}  // namespace dorvane::support

#endif  // DORVANE_TESTS_SUPPORT_EXPORT_FIXTURES_H_
