// SPDX-License-Identifier: GPL-3.0-or-later
// What libspectrum is given.  A file it would read past its buffers, crash
// on or hand back half-written memory for is refused before it sees it, in
// one line that names what and why, by every program and in the
// catalogue; the honest files of the same kinds still load; and every
// block it allocates comes zeroed, with its margin behind it.
#include <gtest/gtest.h>
#include <libspectrum.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "formats/spectrum_library.h"
#include "support/child_process.h"
#include "support/fixture.h"
#include "support/spectrum_files.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

RunResult runExport(const std::vector<std::string>& args) {
  return runChild(
      {.args = args, .program = DORVANE_EXPORT_BINARY, .argv0 = "dorvane-export"});
}

Bytes gameMemory() {
  Fixture f(Machine::Spectrum);
  return f.memory();
}

// The default early game as a 48K .z80 of version 3, `more` behind its
// pages.
Bytes z80Game(const Bytes& more = {}) {
  Bytes file = z80Header();
  append(file, z80Pages48k(gameMemory()));
  append(file, more);
  return file;
}

// The game with page 5 (0xC000) as the block `page5` packs it.
Bytes z80GameWithPage5(const Bytes& page5) {
  const Bytes memory = gameMemory();
  Bytes file = z80Header();
  append(file, z80Block(8, z80Packed(slice(memory, 0x4000, 0x4000))));
  append(file, z80Block(4, z80Packed(slice(memory, 0x8000, 0x4000))));
  append(file, z80Block(5, page5));
  return file;
}

Bytes repeated(const Bytes& bytes, size_t times) {
  Bytes out;
  for (size_t i = 0; i < times; ++i)
    append(out, bytes);
  return out;
}

// SLT data: its signature, then a directory of (type, level, length)
// entries ended by one of type 0, then the data.
Bytes slt(uint16_t type, uint16_t level, uint32_t length) {
  Bytes data = {0, 0, 0, 'S', 'L', 'T'};
  appendLittle(data, type, 2);
  appendLittle(data, level, 2);
  appendLittle(data, length, 4);
  append(data, Bytes(8 + 16, 0));
  return data;
}

// `count` symbols of `pulses` pulses each: an edge byte, a word per pulse.
Bytes symbols(size_t count, size_t pulses) {
  Bytes table;
  for (size_t i = 0; i < count; ++i) {
    table.push_back(0);
    for (size_t p = 0; p < pulses; ++p)
      appendLittle(table, 855, 2);
  }
  return table;
}

// A .tzx block of generalised data: its counts, then `rest` (the tables
// and streams), its length what they take unless given.
Bytes generalisedData(uint32_t pilotStream, uint8_t pilotPulses, uint8_t pilotSymbols,
                      uint32_t dataStream, uint8_t dataPulses, uint8_t dataSymbols,
                      const Bytes& rest) {
  Bytes body;
  appendLittle(body, 0, 2);  // pause
  appendLittle(body, pilotStream, 4);
  body.push_back(pilotPulses);
  body.push_back(pilotSymbols);
  appendLittle(body, dataStream, 4);
  body.push_back(dataPulses);
  body.push_back(dataSymbols);
  append(body, rest);
  Bytes block = {0x19};
  appendLittle(block, static_cast<uint32_t>(body.size()), 4);
  append(block, body);
  return block;
}

// The game on a .tzx, `before` ahead of its blocks.
Bytes tzxGame(const Bytes& before) {
  Bytes file = tzxFile(wholeWindowTape(gameMemory()));
  file.insert(file.begin() + 10, before.begin(), before.end());
  return file;
}

Bytes riffChunk(const std::string& id, const Bytes& data) {
  Bytes chunk(id.begin(), id.end());
  appendLittle(chunk, static_cast<uint32_t>(data.size()), 4);
  append(chunk, data);
  if (data.size() % 2)
    chunk.push_back(0);
  return chunk;
}

// A .zxs of the game's 48K, its pages not compressed.
Bytes zxsGame() {
  const Bytes memory = gameMemory();
  Bytes format;
  for (uint16_t field : {0x0100, 0x10, 0, 0xFFFF})  // version, 48K, flags, no packing
    appendLittle(format, field, 2);
  Bytes body = {'S', 'N', 'A', 'P'};
  append(body, riffChunk("fmtz", format));
  append(body, riffChunk("rZ80", Bytes(33, 0)));
  append(body, riffChunk("r048", Bytes(9, 0)));
  append(body, riffChunk("ram5", slice(memory, 0x4000, 0x4000)));
  append(body, riffChunk("ram2", slice(memory, 0x8000, 0x4000)));
  append(body, riffChunk("ram0", slice(memory, 0xC000, 0x4000)));
  Bytes file = {'R', 'I', 'F', 'F'};
  appendLittle(file, static_cast<uint32_t>(body.size()), 4);
  append(file, body);
  return file;
}

// An .szx chunk: its id of four characters, its length, its data.
Bytes szxChunk(const char* id, const Bytes& data) {
  Bytes chunk(id, id + 4);
  const uint32_t length = static_cast<uint32_t>(data.size());
  append(chunk, {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                 static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)});
  append(chunk, data);
  return chunk;
}

// A RAM page stored as it is.
Bytes szxPage(uint8_t page, const Bytes& memory, uint16_t from) {
  Bytes data = {0, 0, page};
  append(data, slice(memory, from, 0x4000));
  return szxChunk("RAMP", data);
}

// The default early game as a 48K .szx, `more` behind its pages.
Bytes szxGame(const Bytes& more = {}) {
  const Bytes memory = gameMemory();
  Bytes file = {'Z', 'X', 'S', 'T', 1, 4, 1, 0};  // version 1.4, a 48K machine
  append(file, szxPage(5, memory, 0x4000));
  append(file, szxPage(2, memory, 0x8000));
  append(file, szxPage(0, memory, 0xC000));
  append(file, more);
  return file;
}

// A custom ROM of `size` zeros, deflated: libspectrum unpacks it whole
// before it sees that a ROM is never so long.
Bytes szxRomOfZeros(size_t size) {
  const Bytes zeros(size, 0);
  uLongf packedSize = compressBound(static_cast<uLong>(size));
  Bytes packed(packedSize);
  EXPECT_EQ(
      compress2(packed.data(), &packedSize, zeros.data(), static_cast<uLong>(size), 9),
      Z_OK);
  packed.resize(packedSize);
  Bytes data = {1, 0, 0x00, 0x40, 0, 0};  // compressed, 16384 bytes long
  append(data, packed);
  return szxChunk("ROM\0", data);
}

// ---- Refused before libspectrum reads them

struct Refused {
  const char* name;
  const char* fileName;
  Bytes (*make)();
  std::string reason;
};

void PrintTo(const Refused& c, std::ostream* os) {
  *os << c.name;
}

const std::string kZ80 = "cannot read the Z80 snapshot: ";
const std::string kTzx = "cannot read the TZX tape: ";

const Refused kRefused[] = {
    // Each unpacked short into a block of 16K or more: the rest of the
    // page would be what the allocator left there, and an export of it
    // writes that into its file.
    {"PageUnpackingShortIntoALargerBlock", "game.z80",
     [] {
       Bytes page5 = slice(gameMemory(), 0xC000, 12000);
       append(page5, repeated({0xED, 0xED, 0, 0}, 1100));  // runs of nothing
       return z80GameWithPage5(page5);
     },
     kZ80 + "its block of page 5 unpacks to 12000 bytes, not 16384"},
    {"PageEndingInsideARun", "game.z80",
     [] {
       Bytes page5 = z80Packed(slice(gameMemory(), 0xC000, 0x3FF0));
       append(page5, {0xED, 0xED});
       return z80GameWithPage5(page5);
     },
     kZ80 + "its block of page 5 ends inside a run of repeated bytes"},
    {"PageUnpackingLong", "game.z80",
     [] {
       Bytes page5 = z80Packed(slice(gameMemory(), 0xC000, 0x4000));
       append(page5, {0xED, 0xED, 3, 0x41});
       return z80GameWithPage5(page5);
     },
     kZ80 + "its block of page 5 unpacks to more than 16384 bytes"},
    // Unpacked whole before its length is compared: 400 KB of runs would
    // take some 25 MB.
    {"Version1UnpackingPast48K", "game.z80",
     [] {
       Bytes file = z80Version1Header(true);
       append(file, repeated({0xED, 0xED, 0xFF, 0x00}, 100000));
       append(file, {0x00, 0xED, 0xED, 0x00});
       return file;
     },
     kZ80 + "its memory unpacks to more than 49152 bytes"},
    // The screen's length is trusted (exit 139), and so is a level's, read
    // as a negative number (exit 134).
    {"SltScreenOfHugeLength", "game.z80", [] { return z80Game(slt(3, 0, 0x7FFFFFF0)); },
     kZ80 + "it carries SLT level data behind its pages, which cannot be read safely"},
    {"SltLevelOfNegativeLength", "game.z80",
     [] { return z80Game(slt(1, 1, 0xFFFFFFF8)); },
     kZ80 + "it carries SLT level data behind its pages, which cannot be read safely"},
    // 3 times the pilot count, in 32 bits, is 2: gigabytes read (exit 139).
    {"GeneralisedDataOfAnOverflowingCount", "game.tzx",
     [] {
       Bytes rest = symbols(1, 1);
       append(rest, Bytes(8, 0));
       return tzxGame(generalisedData(0x55555556, 1, 1, 0, 0, 0, rest));
     },
     kTzx +
         "its block 1 (generalised data) is damaged: its length is 25 where its symbol "
         "tables and streams take 4294967315 bytes"},
    // Its pilot stream overruns the block, and with it the data stream's
    // check (exit 139).
    {"GeneralisedDataStreamsPastTheBlock", "game.tzx",
     [] { return tzxGame(generalisedData(2, 1, 1, 4000000, 1, 2, symbols(1, 1))); },
     kTzx +
         "its block 1 (generalised data) is damaged: its length is 17 where its symbol "
         "tables and streams take 500029 bytes"},
    // libspectrum steps over 4 bytes of this block whatever its length
    // field says, and so must the walk that looks for the block behind.
    {"GeneralisedDataBehindAStopBlockOfAnyLength", "game.tzx",
     [] {
       Bytes blocks = {0x2A, 5, 0, 0, 0};
       append(blocks, generalisedData(2, 1, 1, 0, 0, 0, symbols(1, 1)));
       return tzxGame(blocks);
     },
     kTzx +
         "its block 2 (generalised data) is damaged: its length is 17 where its symbol "
         "tables and streams take 23 bytes"},
    // Its pages are copied from libspectrum's own stack: a worker thread's
    // is too short for them (the catalogue ended with 139).
    // Every copy of a page is kept: 20,000 in 1 MB took 350 MB.
    {"SzxHoldingAPageTwice", "game.szx",
     [] { return szxGame(szxPage(5, gameMemory(), 0x4000)); },
     "cannot read the SZX snapshot: it holds RAM page 5 twice"},
    {"ZxsSnapshot", "game.zxs", zxsGame,
     "ZXS snapshots cannot be read safely; convert it to .z80 or .sna first"},
};

class RefusedFile : public testing::TestWithParam<Refused> {};

INSTANTIATE_TEST_SUITE_P(LibraryReads, RefusedFile, testing::ValuesIn(kRefused),
                         [](const auto& info) { return info.param.name; });

TEST_P(RefusedFile, IsRefusedInOneLineByEveryProgram) {
  const Refused& c = GetParam();
  const std::string path = writeFile(c.fileName, c.make());
  const std::string line = path + ": " + c.reason + "\n";

  const RunResult listed = runDorvane({path});
  EXPECT_EQ(listed.out, "");
  EXPECT_EQ(listed.err, line);
  EXPECT_EQ(listed.exitCode, 1);

  const std::string out = tempPath("out.z80");
  const RunResult exported = runExport({"snapshot", path, "-o", out});
  EXPECT_EQ(exported.err, "dorvane-export: " + line);
  EXPECT_EQ(exported.exitCode, 1);

  const RunResult catalogued = runExport({"catalog", path});
  EXPECT_EQ(catalogued.out, "{\"path\":\"" + path +
                                "\",\"program\":null,\"quill\":false,\"reason\":\"" +
                                c.reason + "\"}\n");
  EXPECT_EQ(catalogued.err, "");
  EXPECT_EQ(catalogued.exitCode, 0);
}

// ---- Read as before

struct ReadSafely {
  const char* name;
  const char* fileName;
  Bytes (*make)();
  const char* format;
};

void PrintTo(const ReadSafely& c, std::ostream* os) {
  *os << c.name;
}

// The ROM page of an Interface 1 or a +D, whole, and a version 1 file:
// the walk refuses none of them.  The generalised data blocks fill their
// length exactly, the second with a data stream of no bytes (one symbol
// takes no bits), whose first byte libspectrum reads all the same: the
// margin behind a tape's blocks holds it.
const ReadSafely kReadSafely[] = {
    {"Interface1RomPage", "game.z80",
     [] {
       Bytes file = z80Header(1);
       append(file, z80Pages48k(gameMemory()));
       append(file, z80Block(1, z80Packed(Bytes(0x4000, 0xC9))));
       return file;
     },
     "Z80 snapshot"},
    {"PlusDRomAndRamPage", "game.z80",
     [] {
       Bytes file = z80Header(3, 16);
       append(file, z80Block(1, z80Packed(Bytes(0x4000, 0xC9))));
       append(file, z80Pages48k(gameMemory()));
       return file;
     },
     "Z80 snapshot"},
    {"Version1Compressed", "game.z80",
     [] {
       Bytes file = z80Version1Header(true);
       append(file, z80Packed(slice(gameMemory(), 0x4000, 0xC000)));
       append(file, {0x00, 0xED, 0xED, 0x00});
       return file;
     },
     "Z80 snapshot"},
    {"GeneralisedData", "game.tzx",
     [] {
       Bytes rest = symbols(1, 1);
       append(rest, {0, 100, 0});  // the pilot: symbol 0, 100 times
       append(rest, symbols(2, 2));
       append(rest, {0x55, 0xAA});
       return tzxGame(generalisedData(1, 1, 1, 16, 2, 2, rest));
     },
     "TZX tape"},
    // 64 MiB unpacked from 64 KB, and a 300 KB file of this kind took
    // 300 MB: the chunk is left out, as is any of a machine's add-ons.
    {"SzxWithAnOverlongRom", "game.szx", [] { return szxGame(szxRomOfZeros(64 << 20)); },
     "SZX snapshot"},
    {"Szx", "game.szx", [] { return szxGame(); }, "SZX snapshot"},
    {"GeneralisedDataOfAnEmptyStream", "game.tzx",
     [] { return tzxGame(generalisedData(0, 0, 0, 16, 1, 1, symbols(1, 1))); },
     "TZX tape"},
};

class SafelyReadFile : public testing::TestWithParam<ReadSafely> {};

INSTANTIATE_TEST_SUITE_P(LibraryReads, SafelyReadFile, testing::ValuesIn(kReadSafely),
                         [](const auto& info) { return info.param.name; });

TEST_P(SafelyReadFile, ListsLikeTheSnaOfTheSameMemory) {
  Fixture f(Machine::Spectrum);
  const RunResult sna = runDorvane({f.write("game.sna")});
  ASSERT_EQ(sna.exitCode, 0) << sna.err;
  const RunResult r = runDorvane({writeFile(GetParam().fileName, GetParam().make())});
  EXPECT_EQ(r.out, sna.out);
  EXPECT_EQ(r.err, std::string(GetParam().format) + " read.\n" + sna.err);
  EXPECT_EQ(r.exitCode, 0);
}

// ---- The blocks libspectrum allocates

// Freed blocks full of a pattern, which the allocations that follow are
// likely to be given again.
void leaveGarbageOnTheHeap() {
  std::vector<void*> blocks;
  for (size_t size : {24, 100, 1000, 5000, 20000, 70000}) {
    void* block = malloc(size);
    memset(block, 0xA5, size);
    blocks.push_back(block);
  }
  for (void* block : blocks)
    free(block);
}

bool allZero(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (bytes[i] != 0)
      return false;
  return true;
}

// Zeroed, so that a page it unpacks short holds nothing it did not write,
// and followed by the margin of zeros its reads past the end find: 1 KiB
// while a snapshot is read, 16 bytes behind each of a tape's blocks.
TEST(LibraryMemory, EveryBlockComesZeroedWithItsMargin) {
  initSpectrumLibrary();
  for (const bool tape : {false, true}) {
    SCOPED_TRACE(tape ? "tape" : "snapshot");
    SpectrumLibrarySession session;
    if (tape)
      session.withTapeMargins();
    const size_t margin = tape ? 16 : 1024;
    for (size_t size : {0, 100, 5000}) {
      SCOPED_TRACE(size);
      leaveGarbageOnTheHeap();
      auto* block = static_cast<uint8_t*>(libspectrum_malloc_n(size, 1));
      EXPECT_TRUE(allZero(block, size + margin));
      EXPECT_EQ(blockSize(block), size);
      memset(block, 0x5A, size);
      leaveGarbageOnTheHeap();
      block = static_cast<uint8_t*>(libspectrum_realloc_n(block, 4 * size + 20000, 1));
      EXPECT_EQ(std::count(block, block + size, 0x5A), static_cast<long>(size));
      EXPECT_TRUE(allZero(block + size, 3 * size + 20000 + margin));
      libspectrum_free(block);
    }
  }
}

}  // namespace
