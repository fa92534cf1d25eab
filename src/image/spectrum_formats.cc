// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/spectrum_formats.h"

#include <vector>

#include "base/stop.h"
#include "image/programs.h"
#include "image/spectrum_identify.h"
#include "image/spectrum_library.h"

namespace {

// Both entry points call this before anything else touches libspectrum. If the library cannot be
// opened, the run stops with exit code 1 and a message naming the file, the library and the
// reason.
void openLibraryFor(const Contents& contents) {
  std::string problem;
  if (!openSpectrumLibrary(problem))
    stopRun(1, contents.path + ": reading this file needs libspectrum (" +
                   kSpectrumLibraryName + "): " + problem + "\n");
}

// The checks every format of the library gets before it is read.
void checkReadable(const Contents& contents, const SpectrumFormat& format) {
  // Runs only once a format is known, because the message names it. The shift by 20 turns the byte
  // limit into MiB.
  if (contents.tooLarge)
    stopRun(1, contents.path + ": too large for a " + format.name + " (over " +
                   std::to_string(kMaxInputSize >> 20) + " MiB)\n");
  if (format.id == LIBSPECTRUM_ID_SNAPSHOT_SP)
    // libspectrum 1.5.0 copies an .sp file's memory 16K too high and past
    // the end of its own buffer.
    stopRun(1, contents.path + ": SP snapshots cannot be read safely; "
                               "convert it to .z80 or .sna first\n");
}

}  // namespace

// `error` is a libspectrum_error passed as a plain int; it is cast back here to get the library's
// own wording.
void failSpectrumRead(const std::string& path, const SpectrumFormat& format,
                      int error) {
  stopRun(1, path + ": cannot read the " + format.name + ": " +
                 libraryDetail(static_cast<libspectrum_error>(error)) + "\n");
}

// Returns false with `loaded` and `notes` untouched when no format is identified, so the caller
// can still try another reader.
bool loadSpectrumFormat(const Contents& contents, FILE* notes,
                        const LoadChoice& choice, LoadedImage& loaded) {
  openLibraryFor(contents);
  SpectrumLibrarySession session;
  const SpectrumFormat* format = identifyFormat(contents);
  if (!format)
    return false;
  checkReadable(contents, *format);
  // The full 64K address space, zeroed first so that any byte the reader leaves alone is 0.
  std::vector<uint8_t> memory(0x10000, 0);
  std::vector<ProgramEntry> programs;
  if (format->tape) {
    session.withoutMargins();
    programs = readSpectrumTape(contents, *format, notes, choice, memory.data());
  } else {
    // A snapshot gets a fixed program list, so the choice can be checked before its memory is
    // read. A tape's list comes out of the reading itself, which is why readSpectrumTape takes the
    // choice.
    programs = singleProgram();
    checkChoice(contents.path, std::string("the ") + format->name, programs,
                choice);
    readSpectrumSnapshot(contents, *format, memory.data());
  }
  loaded = programImage(Machine::Spectrum, memory.data(), format->name,
                        programs, choice.program);
  // Written last, so a run that stops while reading never claims the file was read.
  fprintf(notes, "%s read.\n", format->name);
  notePrograms(notes, programs, choice.program);
  return true;
}

// Recognises and checks the file as loadSpectrumFormat does, but builds no memory image and takes
// no choice. On false the catalogue is unchanged.
bool catalogueSpectrumFormat(const Contents& contents, Catalogue& catalogue) {
  openLibraryFor(contents);
  SpectrumLibrarySession session;
  const SpectrumFormat* format = identifyFormat(contents);
  if (!format)
    return false;
  checkReadable(contents, *format);
  catalogue.machine = Machine::Spectrum;
  catalogue.format = format->name;
  if (format->tape) {
    session.withoutMargins();
    catalogue.programs = tapePrograms(contents, *format);
  } else {
    catalogue.programs = singleProgram();
  }
  return true;
}
