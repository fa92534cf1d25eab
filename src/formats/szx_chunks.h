// SPDX-License-Identifier: GPL-3.0-or-later
// An .szx snapshot's chunks sorted before libspectrum reads it.  Its
// reader (1.5.0) inflates the chunks of a machine's add-ons (the ROM, the
// memory of a DivIDE, a +D or a Multiface...) with no bound on what they
// unpack to, before it looks at their lengths: 300 KB of such a chunk
// take 300 MB.  And it keeps every copy of a RAM page a file repeats,
// 350 MB for 20,000 copies in 1 MB.  None of those chunks bears on the
// RAM a 48K program sees, so they are left out, and a page held twice is
// refused.  Chunks that run past the file's end are left to libspectrum,
// which refuses them as it always has.
#ifndef DORVANE_FORMATS_SZX_CHUNKS_H_
#define DORVANE_FORMATS_SZX_CHUNKS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dorvane::formats {

struct SzxChunks {
  std::string problem;         // why the file cannot be read; empty when it can
  std::vector<uint8_t> bytes;  // the file without the chunks left out
};

/// The `size` bytes of an .szx file as libspectrum is given them; `bytes`
/// holds `margin` zeros behind them.  `problem` follows "cannot read the
/// SZX snapshot: ".
SzxChunks szxChunks(const uint8_t* bytes, size_t size, size_t margin);

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_SZX_CHUNKS_H_
