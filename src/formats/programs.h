// SPDX-License-Identifier: GPL-3.0-or-later
// A file's programs: checking the one asked for, and telling the user
// which was read and how to read the others.
#ifndef DORVANE_FORMATS_PROGRAMS_H_
#define DORVANE_FORMATS_PROGRAMS_H_

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "formats/formats.h"

namespace dorvane::formats {

/// The one program of a snapshot: unnamed.
std::vector<ProgramEntry> singleProgram();

/// Stops the run unless `choice` names one of `programs`, with a
/// diagnostic that lists them; `holder` says what holds them ("the TZX
/// tape").
void checkChoice(const std::string& path, const std::string& holder,
                 const std::vector<ProgramEntry>& programs,
                 const LoadChoice& choice);

/// When there is more than one program: a line naming the one read, and
/// one for each of the others with the option that reads it.
void notePrograms(FILE* notes, const std::vector<ProgramEntry>& programs,
                  int chosen);

/// Calls `visit` with each of `programs` (of a `machine` file of
/// `format`) as `load` loads it, by number; one that `load` stops on is
/// visited with its stop, unless it is the only one: then the stop goes
/// on, as loadImage's would.
void visitEachProgram(const std::vector<ProgramEntry>& programs, Machine machine,
                      const std::string& format,
                      const std::function<LoadedImage(int number)>& load,
                      const ProgramVisit& visit);

/// The name in quotes, or "(no name)".
std::string quotedName(const ProgramEntry& program);

/// An image filled from `memory`, with the program read and the others.
LoadedImage programImage(Machine machine, const uint8_t* memory,
                         std::string format,
                         std::vector<ProgramEntry> programs, int chosen);

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_PROGRAMS_H_
