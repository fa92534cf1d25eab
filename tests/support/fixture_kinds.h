// SPDX-License-Identifier: GPL-3.0-or-later
// The four kinds of database the tests build, one per layout and machine:
// the early and the later Spectrum layout, the CPC's (a later one) and the
// Commodore 64's.  Header-only, so that the sample's writer takes it too.
#ifndef DORVANE_TESTS_SUPPORT_FIXTURE_KINDS_H_
#define DORVANE_TESTS_SUPPORT_FIXTURE_KINDS_H_

#include <ostream>
#include <string>
#include <vector>

#include "formats/machine.h"
#include "support/layers.h"

namespace dorvane::support {

enum class Kind { Early, Later, Cpc, C64 };

struct FixtureKind {
  const char* name;  // early, later, cpc, c64: in test and golden file names
  Kind kind;
  Machine machine;
  bool later;  // Fixture's `later`; CPC and C64 databases are always later
  std::vector<std::string> listingOptions;  // what dorvane needs to list it
};

inline void PrintTo(const FixtureKind& kind, std::ostream* os) {
  *os << kind.name;
}

/// The four kinds, in that order.
inline const std::vector<FixtureKind>& fixtureKinds() {
  static const std::vector<FixtureKind> kinds = {
      {"early", Kind::Early, Machine::Spectrum, false, {}},
      {"later", Kind::Later, Machine::Spectrum, true, {"-L"}},
      {"cpc", Kind::Cpc, Machine::Cpc, true, {}},
      {"c64", Kind::C64, Machine::C64, true, {}},
  };
  return kinds;
}

}  // namespace dorvane::support

#endif  // DORVANE_TESTS_SUPPORT_FIXTURE_KINDS_H_
