// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/native_snapshot.h"

#include <cerrno>
#include <cstring>

#include "formats/programs.h"
#include "formats/spectrum_formats.h"

namespace dorvane::formats {

namespace {

// Indexed by Machine: the snapshot's name, and what its signature tells.
const char* const kFormatNames[] = {"SNA snapshot", "CPC snapshot", "VICE snapshot"};
const char* const kSignatureNames[] = {nullptr, "CPC snapshot", "C64 snapshot"};

size_t windowEnd(Machine machine) {
  const MachineTraits& traits = traitsOf(machine);
  return static_cast<size_t>(traits.windowOffset) + traits.windowLength;
}

// The snapshot's bytes: the file's own, or what it unpacked to.
class Snapshot : public RecognisedFile {
 public:
  Snapshot(const uint8_t* bytes, Machine machine) : bytes_(bytes) {
    catalogue = {machine, kFormatNames[static_cast<int>(machine)], singleProgram()};
  }

  base::MemoryImage load(int, LoadNotes&) override {
    const MachineTraits& traits = traitsOf(catalogue.machine);
    base::MemoryImage window;
    window.baseAddress = traits.windowBase;
    window.length = traits.windowLength;
    memcpy(window.bytes.data(), bytes_ + traits.windowOffset, traits.windowLength);
    return window;
  }

 private:
  const uint8_t* bytes_;
};

// A file cut short names the size it has against the size it needs: a
// text file or a broken download must not read like a damaged snapshot.
std::string tooShortReason(size_t size, Machine machine, Packing unpackedFrom) {
  const std::string has =
      (unpackedFrom == Packing::None
           ? "this file has "
           : std::string("this ") + packingName(unpackedFrom) + " file unpacks to ") +
      std::to_string(size);
  if (machine == Machine::Spectrum)
    return "not a snapshot: a 48K .SNA is " + std::to_string(windowEnd(machine)) +
           " bytes, " + has;
  return std::string("too short for a ") + kFormatNames[static_cast<int>(machine)] +
         ": one is at least " + std::to_string(windowEnd(machine)) + " bytes, " + has;
}

// `size` bytes at `bytes`: the file's, or what it unpacked to.
std::unique_ptr<RecognisedFile> openSnapshot(const InputFile& file, const uint8_t* bytes,
                                             size_t size, Packing unpackedFrom,
                                             LoadNotes& notes) {
  const Machine machine = machineBySignature(bytes, size);
  if (machine != Machine::Spectrum)
    notes.push_back(
        {LoadNote::Kind::Signature, kSignatureNames[static_cast<int>(machine)]});
  // The window is reached by seeking, which a pipe cannot do.
  if (!file.seekable)
    failLoadingWith(file.path, ESPIPE);
  if (size < windowEnd(machine)) {
    if (file.readError)
      failLoadingWith(file.path, file.readError);
    failLoading(file.path, tooShortReason(size, machine, unpackedFrom));
  }
  return std::make_unique<Snapshot>(bytes, machine);
}

}  // namespace

std::vector<std::string> ownSnapshotExtensions() {
  return {".sna"};
}

std::unique_ptr<RecognisedFile> recogniseOwnSnapshot(Source& source, LoadNotes& notes) {
  const InputFile& file = source.file();
  if (!leftToNativeReader(file) && source.contents())
    return nullptr;
  return openSnapshot(file, file.bytes.data(), file.bytes.size(), Packing::None, notes);
}

// The first reader took every file that cannot be read twice or failed a
// read, so the checks of a pipe and of a failed read pass here.
std::unique_ptr<RecognisedFile> readAsSna(Source& source, LoadNotes& notes) {
  const Contents& contents = *source.contents();
  return openSnapshot(source.file(), contents.data(), contents.size, contents.packing,
                      notes);
}

}  // namespace dorvane::formats
