// SPDX-License-Identifier: GPL-3.0-or-later
// The structure of a .dsk file, checked before libdsk reads it.  libdsk
// 1.5.9 copies each sector by the size its header claims, whatever the
// track holds; divides by the sector count of the first track; reports a
// track header it cannot find on standard error itself; and cannot read
// an extended image with an unformatted track at all.  It is handed only
// images whose every track is there and holds what its sectors claim,
// with the unformatted tracks that end many extended images left off.
#ifndef DORVANE_FORMATS_DSK_CHECK_H_
#define DORVANE_FORMATS_DSK_CHECK_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dorvane::formats {

struct DskCheck {
  // What is wrong with the image, in words that follow "cannot read the
  // CPC disk: "; "" when its tracks hold together.
  std::string reason;
  // The image to hand libdsk: the file's, or with fewer cylinders.
  std::vector<uint8_t> image;
};

/// Checks the disk image in `bytes`: a standard or an extended .dsk, told
/// by its signature.
DskCheck checkDsk(const uint8_t* bytes, size_t size);

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_DSK_CHECK_H_
