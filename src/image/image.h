// Loading: from the bytes of a snapshot, tape or disk file to the memory
// window of the machine it comes from.  This header is the folder's table
// of contents:
//   machine.h            the three machines and their traits
//   input_file.h         reading a file whole
//   image.h              loadImage, which tells the formats apart (below)
//   native_snapshot.cc   the machines' own snapshots: .SNA, CPC, VICE
//   spectrum_formats.h   the Spectrum's other formats, through libspectrum:
//     spectrum_library.* opening libspectrum, its errors and allocators
//     spectrum_identify.* telling its formats apart, unpacking
//     spectrum_snapshot.cc snapshots;  spectrum_tape.cc tapes
#ifndef DORVANE_IMAGE_IMAGE_H_
#define DORVANE_IMAGE_IMAGE_H_

#include <cstdio>
#include <string>

#include "base/memory.h"
#include "image/input_file.h"
#include "image/machine.h"

struct LoadedImage {
  Machine machine = Machine::Spectrum;
  MemoryImage memory;
  std::string format;  // what was read, e.g. "Z80 snapshot"
};

/// The memory `file` holds.  Writes the notes of loading (the machine or
/// format recognised, damaged tape blocks) to `notes`; stops the run with a
/// diagnostic when the file cannot be read as any format.
LoadedImage loadImage(const InputFile& file, FILE* notes);

/// An image of `machine` with its window filled from the 64K `memory`.
LoadedImage imageFromMemory(Machine machine, const uint8_t* memory,
                            std::string format);

#endif  // DORVANE_IMAGE_IMAGE_H_
