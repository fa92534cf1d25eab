// SPDX-License-Identifier: GPL-3.0-or-later
// Telling a file's kind and handing it to its reader.  The order matters:
// the machines' own snapshots are told by their signature (or by being a
// plain 48K .SNA) before anything is unpacked or opened; then disk images
// by theirs; then whatever libspectrum knows; and whatever is left is read
// as a .SNA, so that it gets the Spectrum's diagnostics.
#include "formats/formats.h"

#include "formats/contents.h"
#include "formats/cpc_disk.h"
#include "formats/native_snapshot.h"
#include "formats/programs.h"
#include "formats/spectrum_formats.h"
#include "formats/spectrum_identify.h"

namespace dorvane::formats {

namespace {

// What the .SNA reader reads of a packed file: what it unpacked to.
InputFile unpackedFile(const Contents& contents) {
  return inputFromBytes(contents.path,
                        std::vector<uint8_t>(contents.data(),
                                             contents.data() + contents.size));
}

// A file of one program, or of programs loaded from scratch each time.
void visitLoads(const Catalogue& catalogue,
                const std::function<LoadedImage(int number)>& load,
                const ProgramVisit& visit) {
  visitEachProgram(catalogue.programs, catalogue.machine, catalogue.format, load,
                   visit);
}

void visitSnapshot(const InputFile& file, Packing packing, FILE* notes,
                   const ProgramVisit& visit) {
  visitLoads(nativeCatalogue(file, packing),
             [&](int number) {
               return loadNativeSnapshot(file, packing, notes, LoadChoice{number});
             },
             visit);
}

}  // namespace

LoadedImage loadImage(const InputFile& file, FILE* notes,
                      const LoadChoice& choice) {
  Contents contents;
  if (leftToNativeReader(file) || !contentsOf(file, contents))
    return loadNativeSnapshot(file, Packing::None, notes, choice);
  if (isCpcDisk(contents))
    return loadCpcDisk(contents, notes, choice);
  LoadedImage loaded;
  if (loadSpectrumFormat(contents, notes, choice, loaded))
    return loaded;
  if (contents.packed())
    return loadNativeSnapshot(unpackedFile(contents), contents.packing, notes,
                              choice);
  return loadNativeSnapshot(file, Packing::None, notes, choice);
}

void loadEachProgram(const InputFile& file, FILE* notes, const ProgramVisit& visit) {
  Contents contents;
  if (leftToNativeReader(file) || !contentsOf(file, contents))
    return visitSnapshot(file, Packing::None, notes, visit);
  if (isCpcDisk(contents))
    // A disk's directory holds a few dozen files at the most.
    return visitLoads(cpcDiskCatalogue(contents),
                      [&](int number) {
                        return loadCpcDisk(contents, notes, LoadChoice{number});
                      },
                      visit);
  if (loadEachSpectrumProgram(contents, notes, visit))
    return;
  if (contents.packed())
    return visitSnapshot(unpackedFile(contents), contents.packing, notes, visit);
  visitSnapshot(file, Packing::None, notes, visit);
}

Catalogue catalogueOf(const InputFile& file) {
  Contents contents;
  if (leftToNativeReader(file) || !contentsOf(file, contents))
    return nativeCatalogue(file, Packing::None);
  if (isCpcDisk(contents))
    return cpcDiskCatalogue(contents);
  Catalogue catalogue;
  if (catalogueSpectrumFormat(contents, catalogue))
    return catalogue;
  if (contents.packed())
    return nativeCatalogue(unpackedFile(contents), contents.packing);
  return nativeCatalogue(file, Packing::None);
}

}  // namespace dorvane::formats
