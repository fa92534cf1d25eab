// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/dsk_check.h"

#include <algorithm>
#include <cstring>

namespace dorvane::formats {

// The file: a 256-byte disk header, then each track of each side in turn,
// side 0 first.  A track is a 256-byte "Track-Info" header listing its
// sectors (eight bytes each from 0x18: cylinder, head, number, size code,
// two status bytes, and in an extended image the length stored), then
// their data one after another.  A standard image gives every track the
// size in its header; an extended one lists each track's size in 256-byte
// units from 0x34, 0 for a track never formatted, which is left out.
namespace {

const size_t kDiskHeader = 256;
const size_t kTrackHeader = 256;
const char kTrackSignature[] = "Track-Info\r\n";
const size_t kTrackSignatureLength = 12;
const size_t kMaxSectors = (kTrackHeader - 0x18) / 8;
// Size codes beyond 6 (8K) exist on no CPC disk; libdsk would shift by any.
const uint8_t kMaxSizeCode = 6;
const size_t kCylinders = 0x30, kSides = 0x31, kTrackSize = 0x32, kTrackSizes = 0x34;

DskCheck fails(const std::string& reason) {
  return DskCheck{reason, {}};
}

std::string trackProblem(size_t track, const std::string& what) {
  return "its track " + std::to_string(track) + " " + what;
}

}  // namespace

DskCheck checkDsk(const uint8_t* bytes, size_t size) {
  if (size < kDiskHeader)
    return fails("the image is cut short in its header");
  const bool extended = memcmp(bytes, "EXTENDED", 8) == 0;
  const size_t sides = bytes[kSides];
  if (sides < 1 || sides > 2)
    return fails("the image claims " + std::to_string(sides) + " sides");
  size_t cylinders = bytes[kCylinders];
  if (extended && cylinders * sides > kDiskHeader - kTrackSizes)
    return fails("the image claims more tracks than its header can list");
  auto sizeOf = [&](size_t track) {
    return extended ? static_cast<size_t>(bytes[kTrackSizes + track]) << 8
                    : static_cast<size_t>(bytes[kTrackSize] | bytes[kTrackSize + 1] << 8);
  };
  // Unformatted cylinders at the end are left off.
  while (extended && cylinders > 0 && sizeOf(cylinders * sides - 1) == 0 &&
         sizeOf(cylinders * sides - sides) == 0)
    --cylinders;
  if (cylinders == 0)
    return fails("the image holds no track");

  size_t at = kDiskHeader;
  for (size_t t = 0; t < cylinders * sides; ++t) {
    const size_t trackSize = sizeOf(t);
    if (trackSize == 0)
      return fails(trackProblem(t, "is unformatted, which libdsk cannot read"));
    if (trackSize < kTrackHeader)
      return fails(trackProblem(t, "is shorter than its own header"));
    if (size - at < trackSize)
      return fails(trackProblem(t, "is cut short"));
    const uint8_t* track = bytes + at;
    if (memcmp(track, kTrackSignature, kTrackSignatureLength) != 0)
      return fails(trackProblem(t, "lacks its Track-Info header"));
    const size_t sectors = track[0x15];
    if (sectors > kMaxSectors)
      return fails(trackProblem(t, "claims " + std::to_string(sectors) + " sectors"));
    // The first track of each side is where the format is told from.
    if (sectors == 0 && t < sides)
      return fails(trackProblem(t, "holds no sectors"));
    if (track[0x14] > kMaxSizeCode)
      return fails(trackProblem(t, "claims sectors of size code " +
                                       std::to_string(track[0x14])));
    size_t data = 0;
    for (size_t s = 0; s < sectors; ++s) {
      const uint8_t* info = track + 0x18 + 8 * s;
      if (info[3] > kMaxSizeCode)
        return fails(trackProblem(t, "claims a sector of size code " +
                                         std::to_string(info[3])));
      // The larger of what the sector and its track claim, as either may
      // be the one copied.
      const size_t claimed = static_cast<size_t>(128) << std::max(info[3], track[0x14]);
      data += extended ? static_cast<size_t>(info[6] | info[7] << 8) : claimed;
    }
    if (data > trackSize - kTrackHeader)
      return fails(trackProblem(t, "claims more sector data than it holds"));
    at += trackSize;
  }
  DskCheck checked;
  checked.image.assign(bytes, bytes + at);
  checked.image[kCylinders] = static_cast<uint8_t>(cylinders);
  return checked;
}

}  // namespace dorvane::formats
