// SPDX-License-Identifier: GPL-3.0-or-later
// The programs of an input file: a tape or a disk may hold several games,
// each loaded alone (image/image.h).  Everything here that picks or counts
// programs goes through these two.
#ifndef DORVANE_EXPORT_PROGRAMS_H_
#define DORVANE_EXPORT_PROGRAMS_H_

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "base/stop.h"
#include "image/image.h"
#include "image/input_file.h"

/// Program `number` (from 1) of `file`, loaded; notes of loading go to
/// `notes`.  Stops the run when the file has no such program (listing
/// those it holds) or cannot be read.
LoadedImage loadProgram(const InputFile& file, int number, FILE* notes);

/// One of the programs of a file that holds several, or the one of a file
/// that holds one.
struct ProgramLoad {
  int number = 1;
  Machine machine = Machine::Spectrum;  // the file's
  std::string format;                   // the file's
  std::optional<LoadedImage> image;     // nothing: it cannot be loaded,
  std::optional<RunStop> stop;          // and this says why
};

/// Calls `visit` with each program of `file` in order, each loaded alone.
/// A program of several that cannot be loaded is visited with its stop,
/// and the others still are.  Stops the run, as loadImage does, when the
/// file cannot be read at all, and when its only program cannot be loaded.
void forEachProgram(const InputFile& file, FILE* notes,
                    const std::function<void(const ProgramLoad&)>& visit);

#endif  // DORVANE_EXPORT_PROGRAMS_H_
