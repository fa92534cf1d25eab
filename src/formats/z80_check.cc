// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/z80_check.h"

#include <cstring>

#include "base/bytes.h"

namespace dorvane::formats {

namespace {

const size_t kHeaderSize = 30;  // then, from version 2 on, a word and the rest
const size_t kPageSize = 0x4000;
const size_t kVersion1Memory = 0xC000;
const uint16_t kUncompressedPage = 0xFFFF;
const uint8_t kVersion1End[] = {0x00, 0xED, 0xED, 0x00};
const char kSltSignature[] = "\0\0\0SLT";
const size_t kSltSignatureSize = 6;

uint16_t word(const uint8_t* at) {
  return static_cast<uint16_t>(base::littleEndian(at, 2));
}

std::string bytesText(size_t count) {
  return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

// What `length` compressed bytes unpack to, as libspectrum unpacks them:
// ED ED n b is n times b, any other byte itself, and a last byte itself
// even when it is ED.  A run may take its count and byte from the
// `available` bytes, which begin with the `length`.  Counting stops once
// past `limit`.
struct Unpacked {
  size_t length = 0;
  bool runCut = false;  // a run reaches past `available`
};

Unpacked unpackedLength(const uint8_t* data, size_t length, size_t available,
                        size_t limit) {
  Unpacked out;
  size_t at = 0;
  while (at < length && out.length <= limit) {
    if (at + 1 < length && data[at] == 0xED && data[at + 1] == 0xED) {
      if (available - at < 4) {
        out.runCut = true;
        break;
      }
      out.length += data[at + 2];
      at += 4;
    } else {
      ++out.length;
      ++at;
    }
  }
  return out;
}

// Version 1: 48K in one piece, compressed up to the end marker or not.
// libspectrum reads such pieces one after another up to the end of the
// file (the second one on is thrown away), and stops at one it refuses.
std::string version1Problem(const uint8_t* bytes, size_t size) {
  const bool compressed = bytes[12] & 0x20;
  size_t at = kHeaderSize;
  while (at < size) {
    if (!compressed) {
      if (size - at < kVersion1Memory)
        return "";
      at += kVersion1Memory;
      continue;
    }
    const void* end = memmem(bytes + at, size - at, kVersion1End, sizeof kVersion1End);
    if (!end)
      return "";  // refused for the missing end marker
    const size_t length = static_cast<const uint8_t*>(end) - (bytes + at);
    // A run just before the marker takes its count or byte from it.
    const Unpacked memory =
        unpackedLength(bytes + at, length, length + sizeof kVersion1End, kVersion1Memory);
    if (memory.length > kVersion1Memory)
      return "its memory unpacks to more than " + bytesText(kVersion1Memory);
    if (memory.length < kVersion1Memory)
      return "";  // refused for its length
    at += length + sizeof kVersion1End;
  }
  return "";
}

// Version 2 and 3: 16K pages, each behind a length word (0xFFFF: not
// compressed) and its number.
std::string pagesProblem(const uint8_t* bytes, size_t size, size_t at) {
  while (at < size) {
    if (size - at < 3)
      return "";  // refused for the cut header, read within the margin
    if (size - at > 8 && memcmp(bytes + at, kSltSignature, kSltSignatureSize) == 0)
      return "it carries SLT level data behind its pages, which cannot be read safely";
    const uint16_t length = word(bytes + at);
    const int page = bytes[at + 2];
    at += 3;
    if (length == kUncompressedPage) {
      if (size - at < kPageSize)
        return "";  // refused for its length
      at += kPageSize;
    } else {
      if (size - at < length)
        return "";  // likewise
      const Unpacked unpacked = unpackedLength(bytes + at, length, length, kPageSize);
      const std::string block = "its block of page " + std::to_string(page);
      if (unpacked.runCut)
        return block + " ends inside a run of repeated bytes";
      if (unpacked.length > kPageSize)
        return block + " unpacks to more than " + bytesText(kPageSize);
      if (unpacked.length < kPageSize)
        return block + " unpacks to " + bytesText(unpacked.length) + ", not " +
               std::to_string(kPageSize);
      at += length;
    }
    if (page == 0 || page > 18)
      return "";  // refused as a page it does not know
  }
  return "";
}

}  // namespace

std::string z80Problem(const uint8_t* bytes, size_t size) {
  // Shorter files are refused by libspectrum, whose reads of the header
  // stay within the margin behind them.
  if (size < kHeaderSize + 2)
    return "";
  if (word(bytes + 6) != 0)  // the program counter, 0 from version 2 on
    return version1Problem(bytes, size);
  const size_t extra = word(bytes + kHeaderSize);
  if (extra != 23 && extra != 54 && extra != 55)
    return "";  // refused for its header length
  return pagesProblem(bytes, size, kHeaderSize + 2 + extra);
}

}  // namespace dorvane::formats
