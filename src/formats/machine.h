// SPDX-License-Identifier: GPL-3.0-or-later
// The three machines, and everything about them that loading, the database
// format and the screen depend on, side by side in one table.
#ifndef DORVANE_FORMATS_MACHINE_H_
#define DORVANE_FORMATS_MACHINE_H_

#include <cstddef>
#include <cstdint>

namespace dorvane::formats {

enum class Machine : uint8_t { Spectrum = 0, Cpc = 1, C64 = 2 };

struct MachineTraits {
  const char* name;
  const char* key;  // a short name for files and data: "spectrum", "cpc", "c64"
  // The part of the 64K that the image keeps: where a Quill game lives.
  uint16_t windowBase;
  uint16_t windowLength;
  // The machine's own snapshot file: its signature, compared with its
  // final byte (the CPC's ends in a zero, VICE's in 0x1A), and the file
  // offset of the window.  The Spectrum's .SNA has no signature.
  const char* snapshotSignature;
  size_t signatureLength;
  long windowOffset;
  // Text columns of the screen.
  uint8_t screenWidth;
  // The Quill on this machine: the fixed address of the database header
  // (0 on the Spectrum, which is searched for its signature), the code
  // that ends a stored text, and the bits of a stored vocabulary letter
  // that the listing shows.
  uint16_t headerAddress;
  uint8_t textEnd;
  uint8_t vocabularyMask;
  // How the Quill uses the screen in play, as its recorded sessions show
  // it: the rows the text scrolls in, the row of ANYKEY's message (from 0
  // at the top), and whether a description clears the screen first.
  int textRows;
  int keyRow;
  bool clearsForDescription;
  // How its line input reads a command: the characters a line holds, and
  // whether an empty line stays on the screen after its prompt.
  size_t lineLength;
  bool showsEmptyLine;
  // Where the Quill's running game keeps its flags and objects, as the
  // memory of games on the machine before and after commands shows it
  // (the Spectrum's from games of the later layout).  What the bytes mean
  // is the database format's (quill/running_state.h).
  uint16_t stateAddress;
};

/// How many bytes from stateAddress a snapshot's image keeps: 37 flags
/// and one byte for each of up to 255 objects.
const size_t kStateBlockSize = 37 + 255;

const MachineTraits& traitsOf(Machine machine);

/// The machine whose own snapshot signature the `size` bytes at `bytes`
/// begin with, final byte and all; the Spectrum, whose .SNA has none, when
/// they begin with neither the CPC's nor VICE's.
Machine machineBySignature(const uint8_t* bytes, size_t size);

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_MACHINE_H_
