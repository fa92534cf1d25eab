// SPDX-License-Identifier: GPL-3.0-or-later
// The simplest of libspectrum's formats read without it: a 48K .z80 and
// tapes of standard blocks.  Only a file these readers understand whole is
// taken, and only where libspectrum would take it for the same format;
// anything else (another machine, a damaged file, an unusual block) is
// left to libspectrum, which reads or refuses it as before.  Most files so
// load without opening libspectrum and the ten libraries behind it.
#ifndef DORVANE_FORMATS_SPECTRUM_NATIVE_H_
#define DORVANE_FORMATS_SPECTRUM_NATIVE_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/contents.h"
#include "formats/spectrum_identify.h"

namespace dorvane::formats {

/// A tape block as a tape's programs are found from: its type as
/// libspectrum numbers it (the .tzx block ids) and, for a standard block,
/// its bytes (flag, data, checksum).
struct RawTapeBlock {
  int type = 0;
  const uint8_t* data = nullptr;
  size_t length = 0;
};

/// The format of `contents` when it is one read here; null otherwise.
const SpectrumFormat* nativeFormat(const Contents& contents);

/// A 48K .z80's RAM into the 64K `memory`; false, with `memory`
/// untouched, for anything but a well-formed one.
bool readNativeZ80(const Contents& contents, uint8_t* memory);

/// The blocks of a .tap, or of a .tzx (`tzx`), pointing into `contents`;
/// false for anything but a well-formed tape of the blocks read here.
bool readNativeTape(const Contents& contents, bool tzx,
                    std::vector<RawTapeBlock>& blocks);

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_SPECTRUM_NATIVE_H_
