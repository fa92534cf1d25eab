// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/spectrum_formats.h"

#include <algorithm>
#include <vector>

#include "base/stop.h"
#include "formats/programs.h"
#include "formats/spectrum_identify.h"
#include "formats/spectrum_library.h"
#include "formats/spectrum_tape.h"

namespace dorvane::formats {

namespace {

void openLibraryFor(const Contents& contents) {
  std::string problem;
  if (!openSpectrumLibrary(problem))
    base::stopRun(1, contents.path + ": reading this file needs libspectrum (" +
                   kSpectrumLibraryName + "): " + problem + "\n");
}

// The checks every format of the library gets before it is read.
void checkReadable(const Contents& contents, const SpectrumFormat& format) {
  if (contents.tooLarge)
    base::stopRun(1, contents.path + ": too large for a " + format.name + " (over " +
                   std::to_string(kMaxInputSize >> 20) + " MiB)\n");
  if (format.id == LIBSPECTRUM_ID_SNAPSHOT_SP)
    // libspectrum 1.5.0 copies an .sp file's memory 16K too high and past
    // the end of its own buffer.
    base::stopRun(1, contents.path + ": SP snapshots cannot be read safely; "
                               "convert it to .z80 or .sna first\n");
}

// Program `number` of `programs` as an image, and its notes.
LoadedImage spectrumImage(const uint8_t* memory, const SpectrumFormat& format,
                          const std::vector<ProgramEntry>& programs, int number,
                          FILE* notes) {
  LoadedImage loaded =
      programImage(Machine::Spectrum, memory, format.name, programs, number);
  fprintf(notes, "%s read.\n", format.name);
  notePrograms(notes, programs, number);
  return loaded;
}

// The library's format of `contents`, checked before it is read; null
// when they hold none of its formats.  Needs the library open and a
// session.
const SpectrumFormat* readableFormat(const Contents& contents) {
  const SpectrumFormat* format = identifyFormat(contents);
  if (format)
    checkReadable(contents, *format);
  return format;
}

}  // namespace

void failSpectrumRead(const std::string& path, const SpectrumFormat& format,
                      int error) {
  base::stopRun(1, path + ": cannot read the " + format.name + ": " +
                 libraryDetail(static_cast<libspectrum_error>(error)) + "\n");
}

bool loadSpectrumFormat(const Contents& contents, FILE* notes,
                        const LoadChoice& choice, LoadedImage& loaded) {
  openLibraryFor(contents);
  SpectrumLibrarySession session;
  const SpectrumFormat* format = readableFormat(contents);
  if (!format)
    return false;
  std::vector<uint8_t> memory(0x10000, 0);
  std::vector<ProgramEntry> programs = singleProgram();
  const std::string holder = std::string("the ") + format->name;
  if (format->tape) {
    session.withoutMargins();
    const SpectrumTape tape(contents, *format);
    programs = tape.programs();
    checkChoice(contents.path, holder, programs, choice);
    tape.load(choice.program, notes, memory.data());
  } else {
    checkChoice(contents.path, holder, programs, choice);
    readSpectrumSnapshot(contents, *format, memory.data());
  }
  loaded = spectrumImage(memory.data(), *format, programs, choice.program, notes);
  return true;
}

bool loadEachSpectrumProgram(const Contents& contents, FILE* notes,
                             const ProgramVisit& visit) {
  openLibraryFor(contents);
  SpectrumLibrarySession session;
  const SpectrumFormat* format = readableFormat(contents);
  if (!format)
    return false;
  std::vector<uint8_t> memory(0x10000, 0);
  if (!format->tape) {
    readSpectrumSnapshot(contents, *format, memory.data());
    visitEachProgram(singleProgram(), Machine::Spectrum, format->name,
                     [&](int number) {
                       return spectrumImage(memory.data(), *format, singleProgram(),
                                            number, notes);
                     },
                     visit);
    return true;
  }
  session.withoutMargins();
  const SpectrumTape tape(contents, *format);
  const std::vector<ProgramEntry> programs = tape.programs();
  visitEachProgram(programs, Machine::Spectrum, format->name,
                   [&](int number) {
                     std::fill(memory.begin(), memory.end(), 0);
                     tape.load(number, notes, memory.data());
                     return spectrumImage(memory.data(), *format, programs, number,
                                          notes);
                   },
                   visit);
  return true;
}

bool catalogueSpectrumFormat(const Contents& contents, Catalogue& catalogue) {
  openLibraryFor(contents);
  SpectrumLibrarySession session;
  const SpectrumFormat* format = readableFormat(contents);
  if (!format)
    return false;
  catalogue.machine = Machine::Spectrum;
  catalogue.format = format->name;
  if (format->tape) {
    session.withoutMargins();
    catalogue.programs = SpectrumTape(contents, *format).programs();
  } else {
    catalogue.programs = singleProgram();
  }
  return true;
}

}  // namespace dorvane::formats
