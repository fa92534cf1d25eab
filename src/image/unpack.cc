/*
 * Unpacks one bzip2 stream from memory into a growing buffer with bzlib and puts the reason for
 * any failure into words.
 */
#include "image/unpack.h"

#include <bzlib.h>

#include <algorithm>

// Running out of input ends the stream here, where libspectrum's own
// unpacking would wait for more for ever.
bool unpackBzip2(const uint8_t* packed, size_t size, size_t margin,
                 std::vector<uint8_t>& out, size_t& produced,
                 std::string& problem) {
  bz_stream stream = {};
  if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK) {
    problem = "bzip2 cannot start";
    return false;
  }
  // Starts at 64K and doubles when full, so ten doublings reach the 64 MiB limit.
  out.resize(1 << 16);
  produced = 0;
  stream.next_in = const_cast<char*>(reinterpret_cast<const char*>(packed));
  stream.avail_in = static_cast<unsigned>(size);
  int result = BZ_OK;
  while (result == BZ_OK) {
    if (produced == out.size()) {
      if (out.size() >= kMaxUnpackedSize) {
        result = BZ_OUTBUFF_FULL;
        break;
      }
      out.resize(std::min(2 * out.size(), kMaxUnpackedSize));
    }
    // Set again on each pass, because a resize may have moved the buffer. The input fields carry
    // on from where bzlib left them.
    stream.next_out = reinterpret_cast<char*>(out.data() + produced);
    stream.avail_out = static_cast<unsigned>(out.size() - produced);
    result = BZ2_bzDecompress(&stream);
    produced = out.size() - stream.avail_out;
    // Room left for output, so the input is used up before the end.
    if (result == BZ_OK && stream.avail_out > 0)
      result = BZ_UNEXPECTED_EOF;
  }
  BZ2_bzDecompressEnd(&stream);
  switch (result) {
    case BZ_STREAM_END:
      // Cutting back first makes the margin fresh zeros instead of whatever the buffer held there.
      // `produced` does not count the margin.
      out.resize(produced);
      out.resize(produced + margin, 0);
      return true;
    case BZ_UNEXPECTED_EOF:
      problem = "the bzip2 data ends early";
      return false;
    case BZ_OUTBUFF_FULL:
      problem = "it unpacks to over " + std::to_string(kMaxUnpackedSize >> 20) +
                " MiB";
      return false;
    default:
      problem = "the bzip2 data is damaged";
      return false;
  }
}
