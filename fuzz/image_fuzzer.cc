// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of files on arbitrary bytes: unpacking, tapes program by
// program, CPC disks, and the layout told from what was loaded.  Input
// byte 0 picks the program (bits 0 and 1: program 1 to 4), byte 1 the file
// name's suffix (some formats are known only by it), and the rest is the
// file.
//
// Beyond crashes and leaks a run checks what the readers promise: the
// catalogue and the loaded image agree on the file's programs, a number
// beyond them is refused rather than read, and the layout is either found
// or comes with its reason; and a file the native Spectrum reader takes,
// libspectrum reads alike, program for program.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "apps/common/load_notes.h"
#include "base/memory.h"
#include "base/stop.h"
#include "descriptors.h"
#include "formats/contents.h"
#include "formats/formats.h"
#include "formats/input_file.h"
#include "formats/reader.h"
#include "formats/spectrum_formats.h"
#include "quill/detect.h"
#include "support/layers.h"

using namespace dorvane::support;

namespace {

const char* const kSuffixes[] = {"",        ".tap",    ".tzx",     ".dsk",
                                 ".tap.gz", ".tzx.bz2", ".zip",    ".z80",
                                 ".sna",    ".szx",    ".dsk.gz", ".TZX"};
const size_t kSuffixCount = sizeof kSuffixes / sizeof kSuffixes[0];

// The program's notes: /dev/null, unless DORVANE_FUZZ_STDERR is set.
FILE* notes = nullptr;

bool samePrograms(const std::vector<ProgramEntry>& a,
                  const std::vector<ProgramEntry>& b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].number != b[i].number || a[i].name != b[i].name)
      return false;
  return true;
}

[[noreturn]] void finding(const char* what) {
  fprintf(stderr, "==== %s\n", what);
  abort();
}

void readAsTheProgramsDo(const InputFile& file, const LoadChoice& choice) {
  bool catalogued = false;
  Catalogue catalogue;
  try {
    catalogue = catalogueOf(file);
    catalogued = true;
    if (catalogue.programs.empty())
      finding("a catalogue without programs");
  } catch (const LoadFailure& failure) {
    fputs(failureLine(failure).c_str(), notes);
  }
  try {
    const LoadedImage image = loadProgram(file, choice, notes);
    if (catalogued && !samePrograms(image.programs, catalogue.programs))
      finding("the loaded image and the catalogue name different programs");
    if (catalogued && image.machine != catalogue.machine)
      finding("the loaded image and the catalogue name different machines");
    if (image.program != choice.program ||
        choice.program > static_cast<int>(image.programs.size()))
      finding("a program was loaded that was not asked for");
    const LayoutVerdict verdict = detectLayout(image);
    if (!verdict.layout && verdict.reason.empty())
      finding("the layout cannot be told, and no reason is given");
  } catch (const RunStop& stop) {
    if (stop.exitCode != 1)
      finding("a file that cannot be read ends with an exit code other than 1");
    fputs(stop.message.c_str(), notes);
  }
}

// Program `number` of `file` as text to compare: its window, state block
// and notes, or its failure.
std::string loadedText(RecognisedFile& file, int number) {
  LoadedImage image;
  LoadNotes notes;
  try {
    file.load(number, notes, image);
  } catch (const LoadFailure& failure) {
    return "failure: " + failure.reason;
  }
  std::string text(reinterpret_cast<const char*>(image.memory.bytes.data()),
                   image.memory.length);
  if (image.stateBlock)
    text.append(reinterpret_cast<const char*>(image.stateBlock->data()),
                image.stateBlock->size());
  for (const LoadNote& note : notes)
    text += note.what + std::to_string(static_cast<int>(note.kind)) + ' ' +
            std::to_string(note.held) + ' ' + std::to_string(note.announced);
  return text;
}

void readNativelyAndThroughTheLibrary(const InputFile& file) {
  Contents contents;
  try {
    if (!contentsOf(file, contents))
      return;
  } catch (const LoadFailure&) {
    return;
  }
  const std::unique_ptr<RecognisedFile> native = recogniseSpectrumNatively(contents);
  if (!native)
    return;
  std::unique_ptr<RecognisedFile> library;
  try {
    library = recogniseSpectrumThroughLibrary(contents);
  } catch (const LoadFailure&) {
    finding("a file read natively is refused by libspectrum");
  }
  if (!library)
    finding("a file read natively is none of libspectrum's formats");
  if (native->catalogue.format != library->catalogue.format ||
      !samePrograms(native->catalogue.programs, library->catalogue.programs))
    finding("the native reader and libspectrum tell different catalogues");
  for (const ProgramEntry& program : native->catalogue.programs)
    if (loadedText(*native, program.number) != loadedText(*library, program.number))
      finding("the native reader and libspectrum load a program differently");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  notes = getenv("DORVANE_FUZZ_STDERR") ? stderr : fopen("/dev/null", "w");
  if (!notes)
    abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2)
    return 0;
  const std::string name = std::string("fuzz") + kSuffixes[data[1] % kSuffixCount];
  const InputFile file =
      inputFromBytes(name, std::vector<uint8_t>(data + 2, data + size));
  const LoadChoice choice{.program = 1 + (data[0] & 3)};
  const std::vector<int> before = openDescriptors();
  readAsTheProgramsDo(file, choice);
  readNativelyAndThroughTheLibrary(file);
  checkDescriptors(before);
  return 0;
}
