// SPDX-License-Identifier: GPL-3.0-or-later
// The databases the fuzz targets start from: one per layout, each richer
// than the fixture builder's default game in what the parser, the turn loop
// and the renderer have to cope with.
#ifndef DORVANE_FUZZ_FUZZ_DATABASES_H_
#define DORVANE_FUZZ_FUZZ_DATABASES_H_

#include <vector>

#include "support/fixture.h"

namespace dorvane::support {

/// Early Spectrum, later Spectrum (read with -L), CPC, Commodore 64.
std::vector<Fixture> fuzzDatabases();

/// Command scripts for the game target, one command a line.
std::vector<std::string> fuzzScripts();

/// For the engine target: the words SAVE, LOAD, QUIT, WAIT and SCORE, each
/// with the actions that talk to the player or wait for a key.
void addPlayerActions(Fixture& f);

}  // namespace dorvane::support

#endif  // DORVANE_FUZZ_FUZZ_DATABASES_H_
