// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/native_snapshot.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "formats/cpc_chunks.h"
#include "formats/programs.h"
#include "formats/spectrum_formats.h"
#include "formats/vice_modules.h"

namespace dorvane::formats {

namespace {

// Indexed by Machine: the snapshot's name, and what its signature tells.
const char* const kFormatNames[] = {"SNA snapshot", "CPC snapshot", "VICE snapshot"};
const char* const kSignatureNames[] = {nullptr, "CPC snapshot", "C64 snapshot"};

size_t windowEnd(Machine machine) {
  const MachineTraits& traits = traitsOf(machine);
  return static_cast<size_t>(traits.windowOffset) + traits.windowLength;
}

// The snapshot's window: in the file's own bytes (or what they unpacked
// to) from `window` on, or in a memory decoded from them.
class Snapshot : public RecognisedFile {
 public:
  Snapshot(const uint8_t* window, Machine machine, std::vector<uint8_t> decoded = {})
      : window_(window), decoded_(std::move(decoded)) {
    catalogue = {machine, kFormatNames[static_cast<int>(machine)], singleProgram()};
    if (!decoded_.empty())
      window_ = decoded_.data() + traitsOf(machine).windowBase;
  }

  void load(int, LoadNotes&, LoadedImage& image) override {
    const MachineTraits& traits = traitsOf(catalogue.machine);
    image.memory.baseAddress = traits.windowBase;
    image.memory.length = traits.windowLength;
    memcpy(image.memory.bytes.data(), window_, traits.windowLength);
    // Every snapshot holds the state block's bytes: the Spectrum's lie just
    // below its window, the others' inside theirs.
    image.stateBlock.emplace();
    memcpy(image.stateBlock->data(),
           window_ + (ptrdiff_t{traits.stateAddress} - traits.windowBase),
           kStateBlockSize);
  }

 private:
  const uint8_t* window_;
  std::vector<uint8_t> decoded_;  // the whole 64K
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

// Today's emulators lay their files out otherwise than the fixed offset
// of the window assumes: the RAM found where they put it, when they did.
std::unique_ptr<RecognisedFile> openLaidOutSnapshot(const InputFile& file,
                                                    const uint8_t* bytes, size_t size,
                                                    Machine machine, LoadNotes& notes) {
  const MachineTraits& traits = traitsOf(machine);
  if (machine == Machine::C64) {
    const ViceChain chain =
        walkViceModules(bytes, size, size_t{traits.windowBase} + traits.windowLength);
    if (chain.verdict == ViceChain::Verdict::Broken)
      failLoading(file.path, chain.problem);
    if (chain.verdict == ViceChain::Verdict::None)
      return nullptr;
    notes.push_back({LoadNote::Kind::Read, chain.kind});
    return std::make_unique<Snapshot>(bytes + chain.ramOffset + traits.windowBase,
                                      machine);
  }
  CpcMemory memory = readCpcMemory(bytes, size);
  if (memory.verdict == CpcMemory::Verdict::Broken)
    failLoading(file.path, memory.problem);
  if (memory.verdict == CpcMemory::Verdict::Plain)
    return nullptr;
  notes.push_back({LoadNote::Kind::Read, "CPC snapshot version 3"});
  return std::make_unique<Snapshot>(nullptr, machine, std::move(memory.ram));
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
  if (machine != Machine::Spectrum)
    if (std::unique_ptr<RecognisedFile> laidOut =
            openLaidOutSnapshot(file, bytes, size, machine, notes))
      return laidOut;
  if (size < windowEnd(machine)) {
    if (file.readError)
      failLoadingWith(file.path, file.readError);
    failLoading(file.path, tooShortReason(size, machine, unpackedFrom));
  }
  if (machine == Machine::Spectrum && (!hasSnaSize(size) || !file.regular))
    notes.push_back({LoadNote::Kind::Guessed, "48K .SNA"});
  return std::make_unique<Snapshot>(bytes + traitsOf(machine).windowOffset, machine);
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
