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

/// An archive of `entries`, their directory behind them.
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

}  // namespace dorvane::support

#endif  // DORVANE_TESTS_SUPPORT_SPECTRUM_FILES_H_
