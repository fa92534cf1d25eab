// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/reader.h"

#include <cstring>
#include <utility>

#include "formats/programs.h"

namespace dorvane::formats {

const Contents* Source::contents() {
  if (!unpacked_) {
    unpacked_ = true;
    Contents contents;
    if (contentsOf(file_, contents))
      contents_ = std::move(contents);
  }
  return contents_ ? &*contents_ : nullptr;
}

base::MemoryImage windowOf(Machine machine, const uint8_t* memory) {
  const MachineTraits& traits = traitsOf(machine);
  base::MemoryImage window;
  window.baseAddress = traits.windowBase;
  window.length = traits.windowLength;
  memcpy(window.bytes.data(), memory + traits.windowBase, traits.windowLength);
  return window;
}

ProgramMemory snapshotMemoryOf(Machine machine, const uint8_t* memory) {
  ProgramMemory loaded{windowOf(machine, memory), StateBlock{}};
  memcpy(loaded.stateBlock->data(), memory + traitsOf(machine).stateAddress,
         kStateBlockSize);
  return loaded;
}

LoadedImage imageFromMemory(Machine machine, const uint8_t* memory, std::string format) {
  ProgramMemory loaded = snapshotMemoryOf(machine, memory);
  LoadedImage image;
  image.machine = machine;
  image.memory = loaded.window;
  image.stateBlock = loaded.stateBlock;
  image.format = std::move(format);
  image.programs = singleProgram();
  return image;
}

}  // namespace dorvane::formats
