// The machines' own snapshots.  A file that no other reader takes is read
// as a 48K .SNA, so that anything at all gets the Spectrum's diagnostics.
#include <cerrno>
#include <cstring>

#include "base/stop.h"
#include "image/image.h"
#include "image/spectrum_formats.h"

namespace {

// The 20 bytes compared against the signatures.
const size_t kHeadLength = 20;

// Cuts a machine's memory window out of its own snapshot file, or out of a full memory. For a
// file, the signature picks the machine, whose traits give the window's offset and length, and
// checkWindow must pass before loadNativeSnapshot copies, since the copy tests no bounds.
// nativeCatalogue makes the same checks but copies nothing. The names here are indexed by Machine,
// so their order must follow the enum.
const char* const kFormatNames[] = {"SNA snapshot", "CPC snapshot",
                                    "VICE snapshot"};

std::string readFailure(const InputFile& file) {
  return file.readError ? systemErrorReport(file.path, file.readError)
                        : shortReadReport(file.path);
}

bool hasSignature(const InputFile& file, Machine machine) {
  const MachineTraits& traits = traitsOf(machine);
  return file.bytes.size() >= traits.signatureLength &&
         memcmp(file.bytes.data(), traits.snapshotSignature,
                traits.signatureLength) == 0;
}

LoadedImage loadNativeSnapshot(const InputFile& file, FILE* notes) {
  // A short head is reported but not fatal: the window read below fails
  // on such a file anyway.
  if (file.bytes.size() < kHeadLength)
    fputs(readFailure(file).c_str(), notes);

  LoadedImage loaded;
  if (hasSignature(file, Machine::Cpc)) {
    fputs("CPC snapshot signature found.\n", notes);
    loaded.machine = Machine::Cpc;
  }
  if (hasSignature(file, Machine::C64)) {
    fputs("C64 snapshot signature found.\n", notes);
    loaded.machine = Machine::C64;
  }
  const MachineTraits& traits = traitsOf(loaded.machine);
  // The window is reached by seeking, which a pipe cannot do.
  if (!file.seekable)
    stopRun(1, systemErrorReport(file.path, ESPIPE));
  const size_t end = static_cast<size_t>(traits.windowOffset) + traits.windowLength;
  if (file.bytes.size() < end)
    stopRun(1, readFailure(file));
  loaded.memory.baseAddress = traits.windowBase;
  loaded.memory.length = traits.windowLength;
  memcpy(loaded.memory.bytes.data(), file.bytes.data() + traits.windowOffset,
         traits.windowLength);
  loaded.format = kFormatNames[static_cast<int>(loaded.machine)];
  return loaded;
}

}  // namespace

LoadedImage imageFromMemory(Machine machine, const uint8_t* memory,
                            std::string format) {
  const MachineTraits& traits = traitsOf(machine);
  LoadedImage loaded;
  loaded.machine = machine;
  loaded.memory.baseAddress = traits.windowBase;
  loaded.memory.length = traits.windowLength;
  memcpy(loaded.memory.bytes.data(), memory + traits.windowBase,
         traits.windowLength);
  loaded.format = std::move(format);
  return loaded;
}

LoadedImage loadImage(const InputFile& file, FILE* notes) {
  LoadedImage loaded;
  if (loadSpectrumFormat(file, notes, loaded))
    return loaded;
  return loadNativeSnapshot(file, notes);
}
