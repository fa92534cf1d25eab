// Unpacking compressed files before a reader sees them, within a limit.
#ifndef DORVANE_IMAGE_UNPACK_H_
#define DORVANE_IMAGE_UNPACK_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// No file a reader takes unpacks to more than this.
const size_t kMaxUnpackedSize = 64u << 20;

/// Unpacks the bzip2 stream in `packed` (size bytes) into `unpacked`,
/// followed by `margin` zeros; false with the problem in words when it is
/// damaged, cut short or too large.
bool unpackBzip2(const uint8_t* packed, size_t size, size_t margin,
                 std::vector<uint8_t>& unpacked, size_t& unpackedSize,
                 std::string& problem);

#endif  // DORVANE_IMAGE_UNPACK_H_
