// SPDX-License-Identifier: GPL-3.0-or-later
// The module chain of a VICE snapshot, as the emulator writes it.
//
// The file begins with "VICE Snapshot File" and 0x1A, a major and a minor
// version byte and the machine's name in 16 bytes (37 bytes in all).  From
// VICE 2.4.30 on a chunk follows: "VICE Version" and 0x1A, four bytes of
// the emulator's version and four of its revision (21 bytes).  Then come
// the modules, one after another to the end of the file, each a 16-byte
// name padded with zeros, a major and a minor version byte and a
// little-endian 4-byte size that counts the whole module, these 22 bytes
// included.  The C64's RAM is in the module "C64MEM", behind four bytes
// (the CPU port's data and direction, EXROM and GAME).
//
// The main CPU module before it has a size of its own in each VICE
// release, so no fixed offset finds the RAM.  Files that hold no chain at
// all (nothing but zeros where the first module would stand) are read at
// the fixed offset of the oldest releases, as before.
#ifndef DORVANE_FORMATS_VICE_MODULES_H_
#define DORVANE_FORMATS_VICE_MODULES_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace dorvane::formats {

struct ViceChain {
  enum class Verdict : uint8_t {
    None,    // no chain: the file is read at the fixed offset
    Found,   // the RAM lies at `ramOffset`, `ramLength` bytes of it
    Broken,  // a chain that cannot be followed; `problem` says why
  };
  Verdict verdict = Verdict::None;
  size_t ramOffset = 0;
  size_t ramLength = 0;
  std::string kind;  // "VICE 3.7 snapshot", or "VICE snapshot" without the version chunk
  std::string problem;  // words that follow "path: "
};

/// Walks the modules of the `size` bytes at `bytes`, which begin with the
/// VICE signature.  The chain is Broken when a module's size is less than
/// its header (the walk would never advance) or runs past the end of the
/// file, when a module has no name, when no C64MEM module comes before
/// the end, or when C64MEM holds fewer than `ramNeeded` bytes of RAM.
ViceChain walkViceModules(const uint8_t* bytes, size_t size, size_t ramNeeded);

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_VICE_MODULES_H_
