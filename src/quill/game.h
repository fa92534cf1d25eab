// SPDX-License-Identifier: GPL-3.0-or-later
// A loaded game: the memory image, the machine it came from, the layout of
// its database and the header.  A value: callers pass it by reference, and
// several can be open at once.
#ifndef DORVANE_QUILL_GAME_H_
#define DORVANE_QUILL_GAME_H_

#include <cstdint>
#include <string>

#include "base/memory.h"
#include "formats/formats.h"
#include "formats/machine.h"
#include "quill/header.h"
#include "quill/layout.h"

namespace dorvane::quill {

struct Game {
  formats::Machine machine = formats::Machine::Spectrum;
  Layout layout = Layout::Early;
  base::MemoryImage memory;
  DatabaseHeader header;

  const formats::MachineTraits& machineTraits() const { return traitsOf(machine); }
  const LayoutTraits& layoutTraits() const { return traitsOf(layout); }
  uint8_t peekByte(uint16_t address) const { return memory.peekByte(address); }
  uint16_t peekWord(uint16_t address) const { return memory.peekWord(address); }
  const ActionInfo& action(uint8_t opcode) const {
    return actionInfo(layout, machine, opcode);
  }
};

/// The game whose header lies at `headerAddress` of `image`, read in
/// `layout`.  Throws InvalidAddress when the header leaves the image.
Game openGame(const formats::LoadedImage& image, Layout layout, uint16_t headerAddress);

/// The listing's diagnostic for a read outside the image: on the Spectrum
/// it points to the other -L choice.
std::string invalidAddressReport(formats::Machine machine, Layout layout, uint16_t address);

}  // namespace dorvane::quill

#endif  // DORVANE_QUILL_GAME_H_
