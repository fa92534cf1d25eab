// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a program as the three programs do, and the lines they write on
// standard error of what loading found: the signature or the format,
// damaged parts loaded anyway, and for a file of several programs which
// was read and how to read the others.
#ifndef DORVANE_APPS_COMMON_LOAD_NOTES_H_
#define DORVANE_APPS_COMMON_LOAD_NOTES_H_

#include <cstdio>
#include <string>

#include "formats/formats.h"

namespace dorvane::apps {

/// The lines of `notes`, found loading the file at `path`: progress lines
/// ("Z80 snapshot read."), and warnings of damage, each after
/// "SPEAKER: " unless `speaker` is empty.
std::string noteLines(const std::string& path, const formats::LoadNotes& notes,
                      const std::string& speaker = "");

/// Those of a loaded image: its notes, then, when its file holds more than
/// one program, a line naming the one read and one for each of the others
/// with the option that reads it.
std::string noteLines(const std::string& path, const formats::LoadedImage& image,
                      const std::string& speaker = "");

/// "path: reason\n"; only "reason\n" without a path.
std::string failureLine(const formats::LoadFailure& failure);

/// Program `choice` of `file`, its notes written to `errors`, its warnings
/// after "SPEAKER: " unless `speaker` is empty.  A file that cannot be
/// loaded stops the run (exit code 1) with its failure line, after the
/// notes found before it.
formats::LoadedImage loadProgram(const formats::InputFile& file,
                                 const formats::LoadChoice& choice, FILE* errors,
                                 const std::string& speaker = "");

/// The same for the file at `path`, read first.
formats::LoadedImage loadProgram(const std::string& path,
                                 const formats::LoadChoice& choice, FILE* errors,
                                 const std::string& speaker = "");

}  // namespace dorvane::apps

#endif  // DORVANE_APPS_COMMON_LOAD_NOTES_H_
