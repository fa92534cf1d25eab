// SPDX-License-Identifier: GPL-3.0-or-later
// Loading: from the bytes of a snapshot, tape or disk file to the memory
// window of the machine it comes from.  This header is the folder's table
// of contents:
//   machine.h            the three machines and their traits
//   input_file.h         reading a file whole
//   notes.h              what loading tells: its notes, and the failure
//                        that ends it
//   formats.h            loadImage, loadEachProgram and catalogueOf
//                        (below), in load.cc: one walk of the reader table
//   reader.h             a row of that table, and the file as its readers
//                        see it
//   unpack.h             gzip, bzip2 and zip, within a size limit
//   contents.h           the plain bytes every reader of a kind sees
//   programs.h           a file's programs, and the one asked for
// The readers, one row each:
//   native_snapshot.*    the machines' own snapshots: .SNA, CPC, VICE;
//     vice_modules.*     the module chain of today's VICE snapshots
//     cpc_chunks.*       the memory chunks of version 3 CPC snapshots
//   cpc_disk.*           CPC disk images through libdsk, AMSDOS files;
//     dsk_check.*        an image's tracks checked before libdsk reads it
//   spectrum_formats.*   the Spectrum's other formats, through libspectrum:
//     spectrum_native.*  a 48K .z80 and plain tapes, read first without it
//     spectrum_library.* opening libspectrum, its errors and allocators
//     spectrum_identify.* telling its formats apart
//     spectrum_snapshot.cc snapshots;  spectrum_tape.* tapes, read once
//     and loaded program by program;  tape_blocks.* a tape's blocks
//     counted and checked before libspectrum;  z80_check.* a .z80 file's
//     pages checked before it;  szx_chunks.* an .szx file's chunks
//     sorted before it
#ifndef DORVANE_FORMATS_FORMATS_H_
#define DORVANE_FORMATS_FORMATS_H_

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/memory.h"
#include "formats/input_file.h"
#include "formats/machine.h"
#include "formats/notes.h"

namespace dorvane::formats {

/// One of the programs a file holds: a tape may hold several games one
/// after another, a disk several game files.  A snapshot holds one.
struct ProgramEntry {
  int number = 1;    // from 1, in the order of the tape or the directory
  std::string name;  // the tape header's or the disk file's; "" for a snapshot
};

/// The name in quotes, or "(no name)".
std::string quotedName(const ProgramEntry& program);

/// What a file holds, told without loading any of its programs.
struct Catalogue {
  Machine machine = Machine::Spectrum;
  std::string format;                  // e.g. "TZX tape", "CPC disk"
  std::vector<ProgramEntry> programs;  // never empty
  // No reader knew the file by its name or its content, and it is not of
  // a 48K .SNA's size: it was read as one for want of another kind.
  bool guessed = false;
};

/// Which program to load: 1 is the first, as `LOAD ""` would take it.
struct LoadChoice {
  int program = 1;
};

/// The bytes from a machine's state address (MachineTraits::stateAddress).
using StateBlock = std::array<uint8_t, kStateBlockSize>;

struct LoadedImage {
  Machine machine = Machine::Spectrum;
  base::MemoryImage memory;
  // A snapshot's state block, caught from the machine's whole memory: on
  // the Spectrum it lies below the window, which no read may reach.
  // Nothing for a tape or a disk, which hold a program as it loads, not a
  // machine caught in play.
  std::optional<StateBlock> stateBlock;
  std::string format;  // what was read, e.g. "Z80 snapshot"
  int program = 1;     // which of `programs` was loaded
  std::vector<ProgramEntry> programs;
  // What was found on the way: the signature or the format, damaged
  // parts loaded anyway.  With `programs` and `program`, all a user is
  // told of the loading.
  LoadNotes notes;
};

/// The memory of the chosen program of `file`.  Throws LoadFailure when
/// the file cannot be read as any format, and when it holds no program of
/// that number (the reason lists those it holds).
LoadedImage loadImage(const InputFile& file, const LoadChoice& choice = {});

/// One program of a file as loadEachProgram gives it: loaded, or with the
/// failure that kept it from loading.
struct ProgramLoad {
  int number = 1;
  Machine machine = Machine::Spectrum;  // the file's
  std::string format;                   // the file's
  bool guessed = false;                 // the file's (Catalogue)
  std::optional<LoadedImage> image;     // nothing: it cannot be loaded,
  std::optional<LoadFailure> failure;   // and this says why
};

using ProgramVisit = std::function<void(const ProgramLoad&)>;

/// Calls `visit` with each program of `file` in order, each loaded alone
/// as loadImage would load it, notes and all; the file is unpacked and
/// read once, however many programs it holds.  A program of several that
/// cannot be loaded is visited with its failure, and the others still
/// are.  Throws, as loadImage does, when the file cannot be read at all,
/// and when its only program cannot be loaded.
void loadEachProgram(const InputFile& file, const ProgramVisit& visit);

/// The programs of `file`, its machine and format, for a listing of what
/// it holds; throws as loadImage does for a file it cannot read.
Catalogue catalogueOf(const InputFile& file);

/// An image of `machine` with its window and state block filled from the
/// 64K `memory`: a snapshot's one program.
LoadedImage imageFromMemory(Machine machine, const uint8_t* memory, std::string format);

/// True when `path` names a file of a kind read: its name ends in one of
/// the readers' extensions, less ".gz" or ".bz2", or in ".zip".
bool namesAKindRead(const std::string& path);

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_FORMATS_H_
