// SPDX-License-Identifier: GPL-3.0-or-later
// A loaded game: the memory image, the machine it came from, the layout of
// its database and the header, and a snapshot's state block.  A value:
// callers pass it by reference, and several can be open at once.  Also
// what a read outside its memory was reading, the one description every
// report of one is made from.
#ifndef DORVANE_QUILL_GAME_H_
#define DORVANE_QUILL_GAME_H_

#include <cstdint>
#include <optional>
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
  std::optional<formats::StateBlock> stateBlock;  // running_state.h reads it

  const formats::MachineTraits& machineTraits() const { return traitsOf(machine); }
  const LayoutTraits& layoutTraits() const { return traitsOf(layout); }
  uint8_t peekByte(uint16_t address) const { return memory.peekByte(address); }
  uint16_t peekWord(uint16_t address) const { return memory.peekWord(address); }
  const ActionInfo& action(uint8_t opcode) const {
    return actionInfo(layout, machine, opcode);
  }
};

/// The game whose header lies at `headerAddress` of `image`, read in
/// `layout` as it is.  Throws InvalidAddress when the header leaves the
/// image.  The road from an image to a game, which finds the header and
/// chooses the layout, is openGame (quill/open_game.h).
Game readGame(const formats::LoadedImage& image, Layout layout, uint16_t headerAddress);

/// The same into `game`, in place (a game holds a 42K image); `game` is
/// empty when it throws.
void readGame(const formats::LoadedImage& image, Layout layout, uint16_t headerAddress,
              std::optional<Game>& game);

/// A read outside the image: where, in which layout when that is worth
/// saying, and what was being read ("message" and 3, "the database header").
struct OutsideRead {
  uint16_t address = 0;
  std::optional<Layout> layout{};
  std::string what = "the database";
  int number = -1;  // which one of `what`; -1: none
};

/// "address 0xc000 outside memory while reading message 3", and " in the
/// later layout" when the layout is given.
std::string describe(const OutsideRead& read);

}  // namespace dorvane::quill

#endif  // DORVANE_QUILL_GAME_H_
