// SPDX-License-Identifier: GPL-3.0-or-later
// Spectrum tapes and packed files built by the tests: tapes block by block
// (.tap by hand, .tzx through libspectrum), gzip with stored blocks (so
// that packing needs no compressor), bzip2 through libbz2, zip archives by
// hand around data stored or deflated with zlib.
#ifndef DORVANE_TESTS_SUPPORT_SPECTRUM_FILES_H_
#define DORVANE_TESTS_SUPPORT_SPECTRUM_FILES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/layers.h"

namespace dorvane::support {

using Bytes = std::vector<uint8_t>;

Bytes slice(const Bytes& memory, uint32_t at, size_t length);
void append(Bytes& to, const Bytes& more);
void appendLittle(Bytes& to, uint32_t value, int bytes);

uint32_t crc32Of(const Bytes& data);
Bytes gzip(const Bytes& data);
Bytes bzip2(const Bytes& data);
/// Raw deflate data, as zip archives and gzip members hold it.
Bytes deflated(const Bytes& data);

struct ZipEntry {
  std::string name;
  Bytes data;
  uint16_t method = 8;  // 0 stored, 8 deflated
  uint16_t flags = 0;   // bit 0: encrypted
};

/// An archive of `entries`, their directory behind them.  Of more than
/// 65,535 entries, as zip tools write it: the count 0xFFFF in the end
/// record, the true one in a zip64 end record and its locator before it.
Bytes zipArchive(const std::vector<ZipEntry>& entries);

struct TapeBlock {
  enum Kind { Rom, Turbo, Comment } kind;
  Bytes content;  // flag and data, without the checksum
};

/// A ROM header block: type 0 a BASIC program, 3 CODE.
TapeBlock headerBlock(uint8_t type, uint16_t length, uint16_t param1,
                      uint16_t param2, const std::string& name = "quillgame");
TapeBlock dataBlock(const Bytes& bytes, TapeBlock::Kind kind = TapeBlock::Rom);

std::vector<TapeBlock> operator+(std::vector<TapeBlock> a,
                                 const std::vector<TapeBlock>& b);

/// A program named `name`: 10 LOAD ""CODE, as most games begin.
std::vector<TapeBlock> basicLoader(const std::string& name = "quillgame");
/// A CODE file of memory[start, start + length).
std::vector<TapeBlock> codeBlock(const Bytes& memory, uint16_t start,
                                 size_t length);
/// A loader and one CODE block of the whole window, as many games are kept.
std::vector<TapeBlock> wholeWindowTape(const Bytes& memory);

Bytes tapFile(const std::vector<TapeBlock>& blocks);
Bytes tzxFile(const std::vector<TapeBlock>& blocks);

/// The 10 bytes a .tzx file begins with, for blocks written by hand.
Bytes tzxHeader();

/// A 48K .szx of the 64K `memory`, as libspectrum writes it.
Bytes szxFile(const Bytes& memory);

// .z80 files by hand, for what libspectrum will not write.  Registers as a
// fixture's .SNA has them (fixture.h).

/// A version 2 or 3 header: `extra` (23, 54 or 55) bytes behind the first
/// 32, the hardware byte `hardware` (v3: 0 48K, 1 with Interface 1, 3 with
/// an MGT interface, 4 128K; v2: 0 48K, 1 with Interface 1), and `mgt` the
/// MGT interface's type (16 a +D).
Bytes z80Header(uint8_t hardware = 0, uint8_t mgt = 0, uint16_t extra = 54);
/// A version 1 header, its 48K compressed or not.
Bytes z80Version1Header(bool compressed);
/// A whole version 1 file of the 64K `memory`: its 48K from 0x4000,
/// packed up to the end marker, or not.
Bytes z80Version1(const Bytes& memory, bool packed);
/// `data` packed as .z80 files pack it: ED ED n b for a run of n bytes b.
Bytes z80Packed(const Bytes& data);
/// A block of page `page` holding `packed` as it is.
Bytes z80Block(uint8_t page, const Bytes& packed);
/// The blocks of a 48K machine's pages 8, 4 and 5 (0x4000, 0x8000 and
/// 0xC000 of the 64K `memory`), packed.
Bytes z80Pages48k(const Bytes& memory);

}  // namespace dorvane::support

#endif  // DORVANE_TESTS_SUPPORT_SPECTRUM_FILES_H_
