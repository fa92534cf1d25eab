// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/spectrum_native.h"

#include <cstring>

#include "base/bytes.h"
#include "formats/machine.h"
#include "formats/tape_blocks.h"
#include "formats/z80_check.h"

namespace dorvane::formats {

namespace {

// Every signature libspectrum 1.5.0 tells a format by.  A file with one of
// these is left to the library, whose scores decide what it is; without
// any, the library goes by the extension alone, as we do.
struct Signature {
  size_t offset;
  const char* bytes;
};

const Signature kLibrarySignatures[] = {
    {0, "RZX!"},     {0, "ZXST"},     {8, "SNAP"},   {0, "ZXTape!"},
    {0, "PZXT"},     {0, "SINCLAIR"}, {0, "RS-IDE"}, {0, "BZh"},
    {0, "\x1F\x8B"}, {0, "PK"},       {0, "UDI!"},   {0, "Compressed Square Wave"},
    {0, "EXTENDED"}, {0, "MV - CPC"}, {0, "FDI"},    {0, "Aley's disk backup"},
    {0, "TD"},       {0, "td"},       {0, "SP"},
};

const char kTzxSignature[] = "ZXTape!\x1A";
const size_t kTzxHeaderSize = 10;  // the signature, then the version

bool hasSignature(const Contents& c, const Signature& s) {
  const size_t n = strlen(s.bytes);
  return c.size >= s.offset + n && memcmp(c.data() + s.offset, s.bytes, n) == 0;
}

// Any signature but `allowed`'s.
bool hasOtherSignature(const Contents& c, const char* allowed) {
  for (const Signature& s : kLibrarySignatures)
    if ((!allowed || strcmp(s.bytes, allowed) != 0) && hasSignature(c, s))
      return true;
  return false;
}

// Rows of spectrum_identify.cc's table, as identifyFormat gives them.
const SpectrumFormat* knownFormat(libspectrum_id_t id) {
  for (const SpectrumFormat& format : spectrumFormats())
    if (format.id == id)
      return &format;
  return nullptr;
}

uint16_t word(const uint8_t* at) {
  return static_cast<uint16_t>(base::littleEndian(at, 2));
}

const size_t kPage = 0x4000;
const size_t kZ80Header = 30;
const uint8_t kVersion1End[] = {0x00, 0xED, 0xED, 0x00};

// .z80 packing: ED ED n b is n copies of b, any other byte itself.
// Unpacks exactly `size` bytes from [in, end) into `out` and says where
// they end; false for a run of no bytes, or one that overflows `out`.
bool unpackZ80(const uint8_t* in, const uint8_t* end, uint8_t* out, size_t size,
               const uint8_t** stop) {
  size_t at = 0;
  while (at < size) {
    if (in >= end)
      return false;
    if (end - in >= 4 && in[0] == 0xED && in[1] == 0xED) {
      const size_t n = in[2];
      if (n == 0 || n > size - at)
        return false;
      memset(out + at, in[3], n);
      at += n;
      in += 4;
    } else {
      out[at++] = *in++;
    }
  }
  *stop = in;
  return true;
}

// Version 1: 48K from 0x4000, packed up to the end marker or not.
bool readVersion1(const uint8_t* b, const uint8_t* end, uint8_t* ram) {
  // The format reads a flag byte of 0xFF as 1; libspectrum does not.
  if (b[12] == 0xFF)
    return false;
  if (!(b[12] & 0x20)) {
    if (static_cast<size_t>(end - b) != kZ80Header + 3 * kPage)
      return false;
    memcpy(ram, b + kZ80Header, 3 * kPage);
    return true;
  }
  const uint8_t* stop;
  return unpackZ80(b + kZ80Header, end, ram, 3 * kPage, &stop) &&
         end - stop == sizeof kVersion1End && memcmp(stop, kVersion1End, 4) == 0;
}

// Versions 2 and 3 on 48K hardware: pages 8, 4 and 5 (0x4000, 0x8000 and
// 0xC000), each once, packed or not (a length of 0xFFFF), and nothing else.
bool readPages(const uint8_t* b, const uint8_t* end, uint8_t* ram) {
  const size_t size = static_cast<size_t>(end - b);
  if (size < kZ80Header + 2)
    return false;
  const size_t extra = word(b + kZ80Header);
  if ((extra != 23 && extra != 54 && extra != 55) || size < kZ80Header + 2 + extra)
    return false;
  // Hardware 0 is a 48K machine, 1 one with an Interface 1, and from
  // version 3 on 3 one with an MGT interface; bit 7 of byte 37 would
  // make a 16K machine of it.
  const uint8_t hardware = b[34];
  if (!(hardware <= 1 || (extra != 23 && hardware == 3)) || (b[37] & 0x80))
    return false;
  bool seen[3] = {false, false, false};
  const uint8_t* p = b + kZ80Header + 2 + extra;
  while (p < end) {
    if (end - p < 3)
      return false;
    const size_t length = word(p);
    const int page = p[2];
    p += 3;
    const int slot = page == 8 ? 0 : page == 4 ? 1 : page == 5 ? 2 : -1;
    if (slot < 0 || seen[slot])
      return false;
    seen[slot] = true;
    uint8_t* to = ram + slot * kPage;
    if (length == 0xFFFF) {
      if (static_cast<size_t>(end - p) < kPage)
        return false;
      memcpy(to, p, kPage);
      p += kPage;
      continue;
    }
    const uint8_t* stop;
    if (static_cast<size_t>(end - p) < length ||
        !unpackZ80(p, p + length, to, kPage, &stop) || stop != p + length)
      return false;
    p += length;
  }
  return seen[0] && seen[1] && seen[2];
}

}  // namespace

const SpectrumFormat* nativeFormat(const Contents& c) {
  if (c.tooLarge || machineBySignature(c.data(), c.size) != Machine::Spectrum)
    return nullptr;
  if (c.size >= kTzxHeaderSize && memcmp(c.data(), kTzxSignature, 8) == 0)
    return hasOtherSignature(c, "ZXTape!") ? nullptr
                                           : knownFormat(LIBSPECTRUM_ID_TAPE_TZX);
  if (hasOtherSignature(c, nullptr))
    return nullptr;
  if (endsWith(c.name, ".z80"))
    return knownFormat(LIBSPECTRUM_ID_SNAPSHOT_Z80);
  // A Warajevo tape is a .tap too; it marks its first block so.
  if (endsWith(c.name, ".tap") &&
      !(c.size >= 12 && memcmp(c.data() + 8, "\xFF\xFF\xFF\xFF", 4) == 0))
    return knownFormat(LIBSPECTRUM_ID_TAPE_TAP);
  return nullptr;
}

bool readNativeZ80(const Contents& c, uint8_t* memory) {
  const uint8_t* b = c.data();
  const uint8_t* end = b + c.size;
  // What the check before libspectrum refuses stays refused in its words.
  if (c.size < kZ80Header || !z80Problem(b, c.size).empty())
    return false;
  uint8_t ram[3 * kPage];
  const bool read = word(b + 6) != 0 ? readVersion1(b, end, ram) : readPages(b, end, ram);
  if (!read)
    return false;
  memcpy(memory + kPage, ram, sizeof ram);
  return true;
}

bool readNativeTape(const Contents& c, bool tzx, std::vector<RawTapeBlock>& blocks) {
  const uint8_t* b = c.data();
  const size_t size = c.size;
  std::vector<RawTapeBlock> found;
  size_t at = 0;
  if (tzx) {
    if (size < kTzxHeaderSize || b[8] != 1)
      return false;
    at = kTzxHeaderSize;
  }
  while (at < size) {
    if (found.size() >= kMaxTapeBlocks)
      return false;
    if (!tzx) {  // a length word, then flag, data and checksum
      if (size - at < 2)
        return false;
      const size_t length = word(b + at);
      if (length == 0 || length > size - at - 2)
        return false;
      found.push_back({0x10, b + at + 2, length});
      at += 2 + length;
      continue;
    }
    const size_t left = size - at - 1;
    const uint8_t* p = b + at + 1;
    switch (b[at]) {
      case 0x10: {  // standard speed data: a pause, a length, the block
        if (left < 4)
          return false;
        const size_t length = word(p + 2);
        if (length == 0 || length > left - 4)
          return false;
        found.push_back({0x10, p + 4, length});
        at += 1 + 4 + length;
        break;
      }
      case 0x20:  // a pause
        if (left < 2)
          return false;
        found.push_back({0x20});
        at += 1 + 2;
        break;
      case 0x30:  // a text: its length, its letters
        if (left < 1 || p[0] > left - 1)
          return false;
        found.push_back({0x30});
        at += 1 + 1 + p[0];
        break;
      default:  // the rest is libspectrum's to read
        return false;
    }
  }
  blocks = std::move(found);
  return true;
}

}  // namespace dorvane::formats
