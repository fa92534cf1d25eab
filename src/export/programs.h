// The programs of an input file.  A tape or a disk may hold several games;
// until loading can tell them apart, every file holds exactly one
// program, number 1: the whole file as loadImage reads it.  Everything
// that picks or counts programs goes through these two, so that teaching
// them a file's programs is the one change needed here.
#ifndef DORVANE_EXPORT_PROGRAMS_H_
#define DORVANE_EXPORT_PROGRAMS_H_

#include <cstdio>
#include <functional>

#include "image/image.h"
#include "image/input_file.h"

/// Program `number` (from 1) of `file`, loaded; notes of loading go to
/// `notes`.  Stops the run when the file has no such program or cannot
/// be read.
LoadedImage loadProgram(const InputFile& file, int number, FILE* notes);

/// Calls `visit` with each program of `file` in order, loaded.  Stops the
/// run, as loadImage does, when the file cannot be read at all.
void forEachProgram(const InputFile& file, FILE* notes,
                    const std::function<void(int number, const LoadedImage&)>& visit);

#endif  // DORVANE_EXPORT_PROGRAMS_H_
