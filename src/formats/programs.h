// SPDX-License-Identifier: GPL-3.0-or-later
// A file's programs, and the one asked for.
#ifndef DORVANE_FORMATS_PROGRAMS_H_
#define DORVANE_FORMATS_PROGRAMS_H_

#include <string>
#include <vector>

#include "formats/formats.h"

namespace dorvane::formats {

/// The one program of a snapshot: unnamed.
std::vector<ProgramEntry> singleProgram();

/// Fails unless `choice` names one of `programs`, with a reason that
/// lists them; `holder` says what holds them ("the TZX tape").
void checkChoice(const std::string& path, const std::string& holder,
                 const std::vector<ProgramEntry>& programs, const LoadChoice& choice);

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_PROGRAMS_H_
