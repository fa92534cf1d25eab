// SPDX-License-Identifier: GPL-3.0-or-later
// The reader table, and the one walk of it that loading, loading every
// program and the catalogue share.  The order matters: the machines' own
// snapshots are told by their signature (or by being a plain 48K .SNA)
// before anything is unpacked or opened; then disk images by theirs; then
// whatever libspectrum knows; and whatever is left is read as a .SNA, so
// that it gets the Spectrum's diagnostics.  A packed file is unpacked on
// the way, when a reader first asks for its contents, and what it unpacks
// to goes to the readers from there on.
#include <cctype>
#include <cstring>
#include <memory>
#include <utility>

#include "formats/contents.h"
#include "formats/cpc_disk.h"
#include "formats/formats.h"
#include "formats/native_snapshot.h"
#include "formats/programs.h"
#include "formats/reader.h"
#include "formats/spectrum_formats.h"

namespace dorvane::formats {

namespace {

const Reader kReaders[] = {
    {ownSnapshotExtensions, recogniseOwnSnapshot},
    {cpcDiskExtensions, recogniseCpcDisk},
    {spectrumFormatExtensions, recogniseSpectrumFormat},
};

// The file opened by the first reader that recognises it, or read as what
// is left.  What is left and is not of a 48K .SNA's size is a guess, which
// is said: the catalogue passes over such a file.
std::unique_ptr<RecognisedFile> recognise(Source& source, LoadNotes& notes) {
  for (const Reader& reader : kReaders)
    if (std::unique_ptr<RecognisedFile> file = reader.recognise(source, notes))
      return file;
  const bool guessed = !hasSnaSize(source.contents()->size);
  try {
    std::unique_ptr<RecognisedFile> file = readAsSna(source, notes);
    file->catalogue.guessed = guessed;
    return file;
  } catch (LoadFailure& failure) {
    failure.guessed = guessed;
    throw;
  }
}

// Runs `work`; a failure it ends with carries the notes found before it.
template <typename Work>
auto noting(LoadNotes& notes, const Work& work) -> decltype(work()) {
  try {
    return work();
  } catch (LoadFailure& failure) {
    failure.notes = std::move(notes);
    throw;
  }
}

// Into `image`, in place.
void loadProgram(RecognisedFile& file, int number, LoadNotes notes, LoadedImage& image) {
  noting(notes, [&] { file.load(number, notes, image); });
  image.machine = file.catalogue.machine;
  image.format = file.catalogue.format;
  image.program = number;
  image.programs = file.catalogue.programs;
  image.notes = std::move(notes);
}

}  // namespace

const std::vector<std::string>& readableExtensions() {
  static const std::vector<std::string> extensions = [] {
    std::vector<std::string> all;
    for (const Reader& reader : kReaders)
      for (std::string& extension : reader.extensions())
        all.push_back(std::move(extension));
    return all;
  }();
  return extensions;
}

bool namesAKindRead(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  for (char& c : name)
    c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  if (name.ends_with(".zip"))
    return true;
  for (const char* packed : {".gz", ".bz2"})
    if (name.ends_with(packed))
      name.erase(name.size() - strlen(packed));
  for (const std::string& extension : readableExtensions())
    if (name.size() > extension.size() && name.ends_with(extension))
      return true;
  return false;
}

LoadedImage loadImage(const InputFile& file, const LoadChoice& choice) {
  Source source(file);
  LoadNotes notes;
  const std::unique_ptr<RecognisedFile> recognised = noting(notes, [&] {
    std::unique_ptr<RecognisedFile> opened = recognise(source, notes);
    checkChoice(file.path, "the " + opened->catalogue.format, opened->catalogue.programs,
                choice);
    return opened;
  });
  LoadedImage image;
  loadProgram(*recognised, choice.program, std::move(notes), image);
  return image;
}

void loadEachProgram(const InputFile& file, const ProgramVisit& visit) {
  Source source(file);
  LoadNotes notes;
  const std::unique_ptr<RecognisedFile> recognised =
      noting(notes, [&] { return recognise(source, notes); });
  const Catalogue& catalogue = recognised->catalogue;
  for (const ProgramEntry& entry : catalogue.programs) {
    ProgramLoad program;
    program.number = entry.number;
    program.machine = catalogue.machine;
    program.format = catalogue.format;
    program.guessed = catalogue.guessed;
    try {
      loadProgram(*recognised, entry.number, notes, program.image.emplace());
    } catch (LoadFailure& failure) {
      program.image.reset();
      if (catalogue.programs.size() == 1)
        throw;
      program.failure = std::move(failure);
    }
    visit(program);
  }
}

Catalogue catalogueOf(const InputFile& file) {
  Source source(file);
  LoadNotes notes;
  return noting(notes, [&] { return recognise(source, notes)->catalogue; });
}

}  // namespace dorvane::formats
