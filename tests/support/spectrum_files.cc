// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/spectrum_files.h"

#include <bzlib.h>
#include <libspectrum.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "formats/spectrum_library.h"

namespace dorvane::support {

// The caller keeps at + length within memory.size(); nothing here checks it.
Bytes slice(const Bytes& memory, uint32_t at, size_t length) {
  return Bytes(memory.begin() + at, memory.begin() + at + length);
}

// The two must be different vectors, since inserting a vector's own range into itself is
// undefined.
void append(Bytes& to, const Bytes& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// Low byte first, and bits above the last byte written are dropped: 0x1234 in 2 bytes gives 34 12.
// More than 4 bytes would shift a 32-bit value too far.
void appendLittle(Bytes& to, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    to.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Works bit by bit, low bit first, without a table. The register starts as all ones and is
// inverted at the end, so empty data gives 0.
uint32_t crc32Of(const Bytes& data) {
  uint32_t crc = 0xFFFFFFFF;
  for (uint8_t byte : data) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return ~crc;
}

Bytes gzip(const Bytes& data) {
  Bytes file = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3};
  size_t at = 0;
  // The test comes last so that empty data still gets one block, of length 0 and marked final; a
  // deflate stream needs a final block.
  do {
    // A stored block has a 16-bit length, so 70,000 bytes become blocks of 65,535 and 4,465.
    const size_t n = std::min<size_t>(0xFFFF, data.size() - at);
    // Bit 0 marks the final block and the two type bits above it are 0 for stored. A whole byte
    // can be written because the lengths must start on a byte boundary anyway.
    file.push_back(at + n == data.size() ? 1 : 0);
    appendLittle(file, static_cast<uint32_t>(n), 2);
    appendLittle(file, static_cast<uint32_t>(~n & 0xFFFF), 2);
    file.insert(file.end(), data.begin() + at, data.begin() + at + n);
    at += n;
  } while (at < data.size());
  // The trailer describes the unpacked data: its CRC, then its size.
  appendLittle(file, crc32Of(data), 4);
  appendLittle(file, static_cast<uint32_t>(data.size()), 4);
  return file;
}

Bytes bzip2(const Bytes& data) {
  // One percent and 600 bytes more is the room libbz2 asks for so that data it cannot shrink still
  // fits. The call reads length as the capacity and leaves the packed size in it.
  unsigned int length = static_cast<unsigned int>(data.size() + data.size() / 100 + 600);
  Bytes packed(length);
  if (BZ2_bzBuffToBuffCompress(
          reinterpret_cast<char*>(packed.data()), &length,
          const_cast<char*>(reinterpret_cast<const char*>(data.data())),
          static_cast<unsigned int>(data.size()), 9, 0, 0) != BZ_OK)
    throw std::runtime_error("bzip2 cannot pack the data");
  packed.resize(length);
  return packed;
}

Bytes deflated(const Bytes& data) {
  z_stream stream = {};
  // Negative window bits give raw deflate, without zlib's header and checksum.
  if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("zlib cannot start");
  // The bound depends on the settings above, so it is asked for after deflateInit2. With that much
  // room one Z_FINISH call ends the stream.
  Bytes packed(deflateBound(&stream, data.size()));
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = packed.data();
  stream.avail_out = static_cast<uInt>(packed.size());
  const int status = deflate(&stream, Z_FINISH);
  // Ended before the status is tested, so that the throw below does not leak zlib's state.
  deflateEnd(&stream);
  if (status != Z_STREAM_END)
    throw std::runtime_error("zlib cannot pack the data");
  packed.resize(stream.total_out);
  return packed;
}

// One pass builds two buffers: file takes each local header and its data, directory the matching
// central entry, which is joined on behind them. Only method 8 packs the data; another number is
// written in the headers over the data as given. The flags too are only written, so setting the
// encrypted bit encrypts nothing.
Bytes zipArchive(const std::vector<ZipEntry>& entries) {
  Bytes file, directory;
  for (const ZipEntry& e : entries) {
    const Bytes stored = e.method == 8 ? deflated(e.data) : e.data;
    const uint32_t crc = crc32Of(e.data);
    // Taken before the local header is written, since the directory must point at that header's
    // signature.
    const uint32_t offset = static_cast<uint32_t>(file.size());
    // The 26 bytes that a local header and a central entry have in common. They follow the
    // signature directly in the first, and the "made by" version in the second.
    auto common = [&](Bytes& to) {
      appendLittle(to, 20, 2);  // version needed
      appendLittle(to, e.flags, 2);
      appendLittle(to, e.method, 2);
      appendLittle(to, 0, 4);  // time and date
      appendLittle(to, crc, 4);
      appendLittle(to, static_cast<uint32_t>(stored.size()), 4);
      appendLittle(to, static_cast<uint32_t>(e.data.size()), 4);
      appendLittle(to, static_cast<uint32_t>(e.name.size()), 2);
      appendLittle(to, 0, 2);  // extra field
    };
    appendLittle(file, 0x04034B50, 4);
    common(file);
    file.insert(file.end(), e.name.begin(), e.name.end());
    append(file, stored);
    appendLittle(directory, 0x02014B50, 4);
    appendLittle(directory, 20, 2);  // made by
    common(directory);
    appendLittle(directory, 0, 2);  // comment
    appendLittle(directory, 0, 2);  // disk
    appendLittle(directory, 0, 2);  // internal attributes
    appendLittle(directory, 0, 4);  // external attributes
    appendLittle(directory, offset, 4);
    directory.insert(directory.end(), e.name.begin(), e.name.end());
  }
  const uint32_t at = static_cast<uint32_t>(file.size());
  append(file, directory);
  const bool zip64 = entries.size() > 0xFFFF;
  if (zip64) {
    // Noted before the record is appended, because the locator behind it must give the record's
    // own offset.
    const uint32_t record = static_cast<uint32_t>(file.size());
    // The zip64 end record: its size less 12, versions, disks, then the
    // counts, the directory's size and its offset, each in 8 bytes.
    auto eightBytes = [&file](uint32_t value) {
      appendLittle(file, value, 4);
      appendLittle(file, 0, 4);
    };
    appendLittle(file, 0x06064B50, 4);
    // The record is 56 bytes: 4 of signature, 8 of size, 4 of versions, 8 of disks and 32 for the
    // four numbers; 56 - 12 = 44.
    eightBytes(44);
    appendLittle(file, 45 | 45 << 16, 4);
    appendLittle(file, 0, 4);
    appendLittle(file, 0, 4);
    eightBytes(static_cast<uint32_t>(entries.size()));
    eightBytes(static_cast<uint32_t>(entries.size()));
    eightBytes(static_cast<uint32_t>(directory.size()));
    eightBytes(at);
    // Its locator: the disk, the record's offset, the disks.
    appendLittle(file, 0x07064B50, 4);
    appendLittle(file, 0, 4);
    eightBytes(record);
    appendLittle(file, 1, 4);
  }
  // 0xFFFF sends the reader to the zip64 record for the count. The directory's size and offset
  // below stay true in both cases.
  const uint32_t count = zip64 ? 0xFFFF : static_cast<uint32_t>(entries.size());
  appendLittle(file, 0x06054B50, 4);
  appendLittle(file, 0, 4);  // disks
  appendLittle(file, count, 2);
  appendLittle(file, count, 2);
  appendLittle(file, static_cast<uint32_t>(directory.size()), 4);
  appendLittle(file, at, 4);
  appendLittle(file, 0, 2);  // comment
  return file;
}

namespace {

// The checksum is the XOR of the flag and data, so FF 01 gets FE, and the XOR over the finished
// block is 0.
Bytes withChecksum(Bytes content) {
  uint8_t sum = 0;
  for (uint8_t byte : content)
    sum ^= byte;
  content.push_back(sum);
  return content;
}

// 10 LOAD ""CODE, then the end of the (empty) variables.
const Bytes kLoader = {0x00, 0x0A, 0x05, 0x00, 0xEF, '"', '"', 0xAF, 0x0D, 0x80};

// The new block belongs to the caller; tzxFile hands it on to the tape. The table is indexed by
// kind, so its order must stay that of TapeBlock::Kind.
libspectrum_tape_block* libraryBlock(const TapeBlock& block) {
  static const libspectrum_tape_type kTypes[] = {
      LIBSPECTRUM_TAPE_BLOCK_ROM, LIBSPECTRUM_TAPE_BLOCK_TURBO,
      LIBSPECTRUM_TAPE_BLOCK_COMMENT};
  libspectrum_tape_block* b = libspectrum_tape_block_alloc(kTypes[block.kind]);
  if (block.kind == TapeBlock::Comment) {
    // The library takes a C string and later frees it with the block, hence its own allocator and
    // one byte more for the terminator.
    char* text = libspectrum_new(char, block.content.size() + 1);
    memcpy(text, block.content.data(), block.content.size());
    text[block.content.size()] = '\0';
    libspectrum_tape_block_set_text(b, text);
    return b;
  }
  // The library wants the block as it is on tape, from flag to checksum, in memory that it will
  // own.
  Bytes bytes = withChecksum(block.content);
  libspectrum_byte* copy = libspectrum_new(libspectrum_byte, bytes.size());
  memcpy(copy, bytes.data(), bytes.size());
  libspectrum_tape_block_set_data_length(b, bytes.size());
  libspectrum_tape_block_set_data(b, copy);
  libspectrum_tape_block_set_pause(b, 1000);
  if (block.kind == TapeBlock::Turbo) {
    // A faster loader than the ROM's.
    libspectrum_tape_block_set_pilot_length(b, 1500);
    libspectrum_tape_block_set_pilot_pulses(b, 2000);
    libspectrum_tape_block_set_sync1_length(b, 500);
    libspectrum_tape_block_set_sync2_length(b, 500);
    libspectrum_tape_block_set_bit0_length(b, 500);
    libspectrum_tape_block_set_bit1_length(b, 1000);
    libspectrum_tape_block_set_bits_in_last_byte(b, 8);
  }
  return b;
}

}  // namespace

// Flag 0, type, ten characters of name and three 16-bit numbers make 18 bytes, 19 with the
// checksum added later. A longer name is cut and a shorter one filled with blanks.
TapeBlock headerBlock(uint8_t type, uint16_t length, uint16_t param1,
                      uint16_t param2, const std::string& name) {
  Bytes content = {0x00, type};
  for (size_t i = 0; i < 10; ++i)
    content.push_back(i < name.size() ? static_cast<uint8_t>(name[i]) : ' ');
  appendLittle(content, length, 2);
  appendLittle(content, param1, 2);
  appendLittle(content, param2, 2);
  return {TapeBlock::Rom, content};
}

// Flag 0xFF tells the ROM's loader that this is data, not a header.
TapeBlock dataBlock(const Bytes& bytes, TapeBlock::Kind kind) {
  Bytes content = {0xFF};
  append(content, bytes);
  return {kind, content};
}

std::vector<TapeBlock> operator+(std::vector<TapeBlock> a,
                                 const std::vector<TapeBlock>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<TapeBlock> basicLoader(const std::string& name) {
  return {headerBlock(0, static_cast<uint16_t>(kLoader.size()), 10, 9, name),
          dataBlock(kLoader)};
}

// The header's length field has 16 bits, so length must stay below 65,536, and start + length
// within memory.
std::vector<TapeBlock> codeBlock(const Bytes& memory, uint16_t start,
                                 size_t length) {
  return {headerBlock(3, static_cast<uint16_t>(length), start, 32768),
          dataBlock(slice(memory, start, length))};
}

std::vector<TapeBlock> wholeWindowTape(const Bytes& memory) {
  // 0x5C00 + 0xA400 is 0x10000, so the block runs to the end of the 64K, which memory must hold in
  // full.
  return basicLoader() + codeBlock(memory, 0x5C00, 0xA400);
}

// Each block follows its 2-byte length, which counts flag and checksum: a header block begins 13
// 00. The format has no place for timings, so a Turbo block comes out like a Rom one.
Bytes tapFile(const std::vector<TapeBlock>& blocks) {
  Bytes file;
  for (const TapeBlock& block : blocks) {
    Bytes bytes = withChecksum(block.content);
    appendLittle(file, static_cast<uint32_t>(bytes.size()), 2);
    append(file, bytes);
  }
  return file;
}

Bytes szxFile(const Bytes& memory) {
  initSpectrumLibrary();
  libspectrum_snap* snap = libspectrum_snap_alloc();
  libspectrum_snap_set_machine(snap, LIBSPECTRUM_MACHINE_48);
  const int pages[3] = {5, 2, 0};  // at 0x4000, 0x8000 and 0xC000
  for (int slot = 0; slot < 3; ++slot) {
    libspectrum_byte* ram = libspectrum_new(libspectrum_byte, 0x4000);
    // Slot 0 copies from 0x4000 to page 5 and slot 2 from 0xC000 to page 0; the ROM's 16K below is
    // left out. The snapshot owns the copies and frees them with itself.
    memcpy(ram, memory.data() + 0x4000 * (slot + 1), 0x4000);
    libspectrum_snap_set_pages(snap, pages[slot], ram);
  }
  libspectrum_snap_set_sp(snap, 0xFF00);
  libspectrum_byte* buffer = nullptr;
  size_t length = 0;
  int lost = 0;
  const libspectrum_error error = libspectrum_snap_write(
      &buffer, &length, &lost, snap, LIBSPECTRUM_ID_SNAPSHOT_SZX, nullptr, 0);
  // The written file is in a buffer of its own, so the snapshot can go before the error is looked
  // at, and does not leak on a throw.
  libspectrum_snap_free(snap);
  if (error != LIBSPECTRUM_ERROR_NONE)
    throw std::runtime_error("libspectrum cannot write an .szx");
  Bytes file(buffer, buffer + length);
  libspectrum_free(buffer);
  return file;
}

// The tape owns the blocks appended to it, so freeing it frees them and their data too.
Bytes tzxFile(const std::vector<TapeBlock>& blocks) {
  initSpectrumLibrary();
  libspectrum_tape* tape = libspectrum_tape_alloc();
  for (const TapeBlock& block : blocks)
    libspectrum_tape_append_block(tape, libraryBlock(block));
  libspectrum_byte* buffer = nullptr;
  size_t length = 0;
  const libspectrum_error error =
      libspectrum_tape_write(&buffer, &length, tape, LIBSPECTRUM_ID_TAPE_TZX);
  libspectrum_tape_free(tape);
  if (error != LIBSPECTRUM_ERROR_NONE)
    throw std::runtime_error("libspectrum cannot write the tape");
  Bytes file(buffer, buffer + length);
  libspectrum_free(buffer);
  return file;
}

Bytes tzxHeader() {
  return {'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20};
}

Bytes z80Header(uint8_t hardware, uint8_t mgt, uint16_t extra) {
  // Bytes 6 and 7, where version 1 has its PC, stay 0: this tells a reader that a longer header
  // follows. The hardware byte at 34 needs an extra of 3 or more, and the length byte at 30 one
  // below 256.
  Bytes header(32 + extra, 0);
  header[8] = 0xFE;  // SP 0x5BFE, as a fixture's .SNA has it
  header[9] = 0x5B;
  header[10] = 0x3F;            // I
  header[27] = header[28] = 1;  // interrupts on,
  header[29] = 1;               // in mode 1
  header[30] = static_cast<uint8_t>(extra);
  header[33] = 0x5B;  // PC 0x5B00: the idle loop
  header[34] = hardware;
  // With an extra of 23 the header is 55 bytes and has no byte 83; with 54 it is 86 and has.
  if (header.size() > 83)
    header[83] = mgt;
  return header;
}

Bytes z80Version1Header(bool compressed) {
  Bytes header = slice(z80Header(), 0, 30);
  header[7] = 0x5B;  // PC, 0 only from version 2 on
  // Bit 5 of this byte says that the 48K is compressed.
  header[12] = compressed ? 0x20 : 0;
  return header;
}

Bytes z80Version1(const Bytes& memory, bool packed) {
  Bytes file = z80Version1Header(packed);
  const Bytes ram = slice(memory, 0x4000, 0xC000);
  append(file, packed ? z80Packed(ram) : ram);
  // Version 1 records no length for its packed memory, so a marker must end it.
  if (packed)
    append(file, {0x00, 0xED, 0xED, 0x00});
  return file;
}

// Runs of 5 or more are packed, as the code for a run takes 4 bytes; a pair of EDs is packed too,
// since left as it is it would read as such a code. 300 zeros give ED ED FF 00 ED ED 2D 00.
Bytes z80Packed(const Bytes& data) {
  Bytes packed;
  for (size_t at = 0; at < data.size();) {
    const uint8_t byte = data[at];
    size_t run = 1;
    // The count is a single byte, so a longer run is split.
    while (at + run < data.size() && data[at + run] == byte && run < 255)
      ++run;
    if (run >= 5 || (byte == 0xED && run >= 2)) {
      append(packed, {0xED, 0xED, static_cast<uint8_t>(run), byte});
      at += run;
      continue;
    }
    // ED and six zeros become ED 00 ED ED 05 00. Were all six packed, ED ED ED 06 00 would read as
    // a run of 237 sixes.
    packed.push_back(byte);
    ++at;
    // The byte behind a lone ED is never the start of a run.
    if (byte == 0xED && at < data.size())
      packed.push_back(data[at++]);
  }
  return packed;
}

// The length counts the packed bytes only, not itself or the page number.
Bytes z80Block(uint8_t page, const Bytes& packed) {
  Bytes block;
  appendLittle(block, static_cast<uint32_t>(packed.size()), 2);
  block.push_back(page);
  append(block, packed);
  return block;
}

// Each 16K page is packed by itself, so no run crosses into the next, and its length makes an end
// marker needless. A page of zeros takes 65 runs, 260 bytes, and begins 04 01.
Bytes z80Pages48k(const Bytes& memory) {
  Bytes pages;
  for (const auto& [page, at] : {std::pair{8, 0x4000}, {4, 0x8000}, {5, 0xC000}})
    append(pages,
           z80Block(static_cast<uint8_t>(page), z80Packed(slice(memory, at, 0x4000))));
  return pages;
}

}  // namespace dorvane::support
