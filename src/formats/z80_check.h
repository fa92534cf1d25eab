// SPDX-License-Identifier: GPL-3.0-or-later
// A .z80 snapshot walked before libspectrum reads it, block by block as
// its reader (1.5.0) walks it, for what that reader does not check:
//   - a page that unpacks to less than 16K is copied 16K long all the same
//     when it is the ROM of an Interface 1 or a +D (reading past its
//     block), and otherwise handed back short, the rest of its block
//     never written;
//   - a run of repeated bytes cut by the block's end takes its count and
//     byte from behind the block;
//   - a version 1 file is unpacked whole, however far, before its length is
//     compared with 48K (a 4 MiB file of runs takes 280 MB);
//   - SLT level data behind the pages is read by lengths it trusts, past
//     the file and past its own buffers.
// Whatever else the walk meets it leaves to libspectrum, which refuses it
// without reading further than the margin behind its input (contents.h).
#ifndef DORVANE_FORMATS_Z80_CHECK_H_
#define DORVANE_FORMATS_Z80_CHECK_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace dorvane::formats {

/// Why libspectrum cannot be given the `size` bytes of a .z80 file, as a
/// reason to follow "cannot read the Z80 snapshot: "; empty when it can.
std::string z80Problem(const uint8_t* bytes, size_t size);

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_Z80_CHECK_H_
