// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/native_snapshot.h"

#include <cerrno>
#include <cstring>

#include "base/stop.h"
#include "formats/programs.h"

namespace dorvane::formats {

namespace {

const char* const kFormatNames[] = {"SNA snapshot", "CPC snapshot",
                                    "VICE snapshot"};

Machine machineOf(const InputFile& file) {
  return machineBySignature(file.bytes.data(), file.bytes.size());
}

size_t windowEnd(Machine machine) {
  const MachineTraits& traits = traitsOf(machine);
  return static_cast<size_t>(traits.windowOffset) + traits.windowLength;
}

// A file cut short names the size it has against the size it needs: a
// text file or a broken download must not read like a damaged snapshot.
std::string tooShortReport(const InputFile& file, Machine machine,
                           Packing unpackedFrom) {
  const std::string has =
      (unpackedFrom == Packing::None ? "this file has "
                                     : std::string("this ") +
                                           packingName(unpackedFrom) +
                                           " file unpacks to ") +
      std::to_string(file.bytes.size());
  if (machine == Machine::Spectrum)
    return file.path + ": not a snapshot: a 48K .SNA is " +
           std::to_string(windowEnd(machine)) + " bytes, " + has + "\n";
  return file.path + ": too short for a " + kFormatNames[static_cast<int>(machine)] +
         ": one is at least " + std::to_string(windowEnd(machine)) + " bytes, " +
         has + "\n";
}

// Stops the run unless the window can be read.
void checkWindow(const InputFile& file, Machine machine, Packing unpackedFrom) {
  // The window is reached by seeking, which a pipe cannot do.
  if (!file.seekable)
    base::stopRun(1, base::systemErrorReport(file.path, ESPIPE));
  if (file.bytes.size() >= windowEnd(machine))
    return;
  if (file.readError)
    base::stopRun(1, base::systemErrorReport(file.path, file.readError));
  base::stopRun(1, tooShortReport(file, machine, unpackedFrom));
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
  loaded.programs = singleProgram();
  return loaded;
}

LoadedImage loadNativeSnapshot(const InputFile& file, Packing unpackedFrom,
                               FILE* notes, const LoadChoice& choice) {
  const Machine machine = machineOf(file);
  if (machine == Machine::Cpc)
    fputs("CPC snapshot signature found.\n", notes);
  if (machine == Machine::C64)
    fputs("C64 snapshot signature found.\n", notes);
  checkWindow(file, machine, unpackedFrom);
  const char* format = kFormatNames[static_cast<int>(machine)];
  checkChoice(file.path, std::string("the ") + format, singleProgram(), choice);

  const MachineTraits& traits = traitsOf(machine);
  LoadedImage loaded;
  loaded.machine = machine;
  loaded.memory.baseAddress = traits.windowBase;
  loaded.memory.length = traits.windowLength;
  memcpy(loaded.memory.bytes.data(), file.bytes.data() + traits.windowOffset,
         traits.windowLength);
  loaded.format = format;
  loaded.programs = singleProgram();
  return loaded;
}

Catalogue nativeCatalogue(const InputFile& file, Packing unpackedFrom) {
  const Machine machine = machineOf(file);
  checkWindow(file, machine, unpackedFrom);
  return Catalogue{machine, kFormatNames[static_cast<int>(machine)],
                   singleProgram()};
}

}  // namespace dorvane::formats
