// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/reader.h"

#include <cstring>
#include <utility>

#include "formats/programs.h"

namespace dorvane::formats {

// Unpacks a file at most once for the readers that share it, and copies a machine's window, with a
// snapshot's state block, out of a 64K memory into an image.
const Contents* Source::contents() {
  if (!unpacked_) {
    // Set before the attempt, so a null result is remembered too and later calls do not try again.
    unpacked_ = true;
    Contents contents;
    if (contentsOf(file_, contents))
      contents_ = std::move(contents);
  }
  return contents_ ? &*contents_ : nullptr;
}

void fillWindow(Machine machine, const uint8_t* memory, base::MemoryImage& window) {
  const MachineTraits& traits = traitsOf(machine);
  window.baseAddress = traits.windowBase;
  window.length = traits.windowLength;
  memcpy(window.bytes.data(), memory + traits.windowBase, traits.windowLength);
}

void fillSnapshotMemory(Machine machine, const uint8_t* memory, LoadedImage& image) {
  fillWindow(machine, memory, image.memory);
  image.stateBlock.emplace();
  // Taken from the 64K rather than the window, since the Spectrum's block lies below windowBase.
  memcpy(image.stateBlock->data(), memory + traitsOf(machine).stateAddress,
         kStateBlockSize);
}

LoadedImage imageFromMemory(Machine machine, const uint8_t* memory, std::string format) {
  LoadedImage image;
  fillSnapshotMemory(machine, memory, image);
  image.machine = machine;
  image.format = std::move(format);
  image.programs = singleProgram();
  return image;
}

}  // namespace dorvane::formats
