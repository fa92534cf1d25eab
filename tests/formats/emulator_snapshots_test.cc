// SPDX-License-Identifier: GPL-3.0-or-later
// The module chain of VICE snapshots and the chunks of version 3 CPC
// snapshots, read from files built here piece by piece.
#include "support/emulator_snapshots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/cpc_chunks.h"
#include "formats/vice_modules.h"
#include "support/child_process.h"
#include "support/fixture.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

// A memory whose bytes say where they stand, so that a RAM read from the
// wrong offset cannot pass.
std::vector<uint8_t> patternedMemory() {
  std::vector<uint8_t> memory(0x10000);
  // The product alone would repeat at each 256-byte page; adding the high byte of the offset sets
  // the pages apart. Offset 0x0000 holds 0, while 0x0100 holds 0x700 + 1, which is 1 once cut to a
  // byte.
  for (size_t i = 0; i < memory.size(); ++i)
    memory[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
  return memory;
}

// In decimal this is 44288, the figure that the "too little RAM" case below expects in its
// message, so the two must change together.
const size_t kC64Needed = 0xAD00;  // the end of the C64's window

ViceChain walk(const std::vector<uint8_t>& bytes) {
  return walkViceModules(bytes.data(), bytes.size(), kC64Needed);
}

// The expected offsets are sums of the parts in front of the RAM: 37 bytes of file header, 21 of
// version chunk where there is one, the full size of each earlier module, and 26 for the 22-byte
// header of C64MEM plus the 4 bytes that precede its RAM. The first case gives 37 + 21 + 75 + 26 =
// 159. A CIA1 with 30 bytes of data counts as 52, its own header included.
TEST(ViceModules, FindTheRamBehindACpuModuleOfAnySize) {
  const std::vector<uint8_t> memory = patternedMemory();
  struct Case {
    const char* name;
    ViceFile file;
    size_t offset;
    const char* kind;
  };
  const Case cases[] = {
      {"VICE 3.7, version chunk",
       {"C64SC", {{3, 7}}, {cpuModule(75), c64MemModule(memory, 9)}, {}},
       37 + 21 + 75 + 26,
       "VICE 3.7 snapshot"},
      {"VICE 2.x, no version chunk, another CPU size",
       {"C64",
        {},
        {cpuModule(61), {"CIA1", std::vector<uint8_t>(30), {}}, c64MemModule(memory)},
        {}},
       37 + 61 + 52 + 26,
       "VICE snapshot"},
      {"the oldest shape",
       {"C64", {}, {cpuModule(53), c64MemModule(memory)}, {}},
       116,
       "VICE snapshot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = viceBytes(c.file);
    const ViceChain chain = walk(bytes);
    // The offset is used further down to index the file, so a walk that did not find the RAM must
    // end the test here; the walker's own reason is printed with the failure.
    ASSERT_EQ(chain.verdict, ViceChain::Verdict::Found) << chain.problem;
    EXPECT_EQ(chain.ramOffset, c.offset);
    EXPECT_EQ(chain.ramLength, 0x10000u);
    EXPECT_EQ(chain.kind, c.kind);
    EXPECT_TRUE(
        std::equal(memory.begin(), memory.end(), bytes.begin() + chain.ramOffset));
  }
}

// A missing chain is not a broken one: zeros where the first module's name would stand give None,
// while a nameless module behind a good one is reported as Broken in the next test.
TEST(ViceModules, NoChainWhereNoModuleBegins) {
  // The files of before: zeros behind the file header, then the RAM.
  std::vector<uint8_t> bytes = viceBytes({"C64", {}, {}, std::vector<uint8_t>(79, 0)});
  // The 37-byte header and 79 zeros put the RAM at 116, the same offset the oldest module layout
  // gives. The fill is just long enough to reach the end of the window.
  bytes.resize(116 + kC64Needed, 0xAA);
  EXPECT_EQ(walk(bytes).verdict, ViceChain::Verdict::None);
  // Thirty bytes end inside the 37-byte file header, so there is not even a place where a module
  // could begin.
  EXPECT_EQ(walk(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 30)).verdict,
            ViceChain::Verdict::None);
}

TEST(ViceModules, BrokenChainsSayWhy) {
  const std::vector<uint8_t> memory = patternedMemory();
  struct Case {
    const char* name;
    ViceFile file;
    // The part of the message that differs; the common beginning is put in front of it when
    // comparing.
    const char* problem;
  };
  // The size field overrides what the module's header claims, while the module still takes up 53
  // bytes in the file. A walker that trusted a size of 0 would stand on this module for good.
  ViceModule looping = cpuModule(53);
  looping.sizeField = 0;
  ViceModule tooLong = cpuModule(53);
  tooLong.sizeField = 1000000;
  // The 4 bytes before the RAM do not count towards it: 0x8000 is the 32768 in the message, less
  // than the 44288 needed.
  ViceModule smallRam{"C64MEM", std::vector<uint8_t>(4 + 0x8000), {}};
  // The offsets in the messages follow from the layout: the first module stands at 37, or at 58
  // behind a version chunk, and whatever follows a first module of 53 bytes at 37 stands at 90.
  const Case cases[] = {
      {"a size that never advances",
       {"C64", {}, {looping, c64MemModule(memory)}, {}},
       "module MAINCPU at offset 37 gives its size as 0, less than its own 22-byte "
       "header"},
      {"a module past the end",
       {"C64", {{3, 7}}, {tooLong}, {}},
       "module MAINCPU at offset 58 is 1000000 bytes long, but the file has 53 bytes "
       "left"},
      {"a nameless module",
       {"C64", {}, {cpuModule(53), {"", std::vector<uint8_t>(8), {}}}, {}},
       "the module at offset 90 has no name"},
      {"no C64MEM",
       {"VIC20", {}, {cpuModule(53), {"VIC20MEM", std::vector<uint8_t>(8), {}}}, {}},
       "none of its 2 modules is C64MEM, which holds a C64's memory"},
      {"too little RAM",
       {"C64", {}, {cpuModule(53), smallRam}, {}},
       "module C64MEM at offset 90 holds 32768 bytes of RAM; the game's memory reaches "
       "44288"},
      {"stray bytes at the end",
       {"C64", {}, {cpuModule(53)}, {1, 2, 3}},
       "3 bytes at offset 90 after the last module are no module"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ViceChain chain = walk(viceBytes(c.file));
    ASSERT_EQ(chain.verdict, ViceChain::Verdict::Broken);
    EXPECT_EQ(
        chain.problem,
        std::string("the VICE snapshot's modules cannot be followed: ") + c.problem);
  }
}

CpcMemory read(const std::vector<uint8_t>& bytes) {
  return readCpcMemory(bytes.data(), bytes.size());
}

// Where a MEM0 chunk exists, it decides the memory, whether other chunks come before it, a plain
// copy contradicts it, or its bytes are not coded at all.
TEST(CpcChunks, Mem0IsTheMemoryWhereverItStands) {
  const std::vector<uint8_t> memory = patternedMemory();
  std::vector<uint8_t> runs(0x10000, 0xE5);  // every kind of run the coding has
  // 0xE5 is the byte that introduces a run, so it needs care as data. The first 256 bytes are one
  // more than a single count byte can express; up to 0x8000 lone 0xE5 bytes alternate with four
  // equal bytes; the rest is one long run of 0xE5 up to the last byte.
  for (size_t i = 0x100; i < 0x8000; ++i)
    runs[i] = static_cast<uint8_t>(i % 5 == 0 ? 0xE5 : i >> 10);
  // Differs from the chunk's memory, so a reader that took the plain copy instead would fail the
  // comparison.
  const std::vector<uint8_t> stale(64 * 1024, 0x55);
  struct Case {
    const char* name;
    CpcVersion3File file;
    // A reference to one of the vectors above, which must therefore outlive the table.
    const std::vector<uint8_t>& expected;
  };
  // In the last case the pattern itself contains 0xE5 bytes, so expanding it as runs would spoil
  // it: 65536 plain bytes must come back as they are.
  const Case cases[] = {
      {"MEM0 alone", {{}, {{"MEM0", encodeMem0(memory), {}}}}, memory},
      {"MEM0 behind other chunks",
       {{}, {{"BRKS", {1, 2, 3}, {}}, {"MEM0", encodeMem0(runs), {}}}},
       runs},
      {"MEM0 over a plain copy", {stale, {{"MEM0", encodeMem0(memory), {}}}}, memory},
      {"MEM0 stored plainly", {{}, {{"MEM0", memory, {}}}}, memory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CpcMemory memoryRead = read(cpcVersion3Bytes(c.file));
    ASSERT_EQ(memoryRead.verdict, CpcMemory::Verdict::Chunked) << memoryRead.problem;
    EXPECT_TRUE(memoryRead.version3);
    EXPECT_TRUE(memoryRead.ram == c.expected);
  }
}

TEST(CpcChunks, PlainCopiesStayPlain) {
  const std::vector<uint8_t> plain(64 * 1024, 0x55);
  // A chunk other than MEM0 does not overrule the plain copy, though the file still counts as
  // version 3.
  const CpcMemory alone = read(cpcVersion3Bytes({plain, {{"CPC+", {9, 9}, {}}}}));
  EXPECT_EQ(alone.verdict, CpcMemory::Verdict::Plain);
  EXPECT_TRUE(alone.version3);
  // Versions 1 and 2 hold no chunks at all.
  std::vector<uint8_t> older = cpcVersion3Bytes({plain, {}});
  // The byte at 0x10 is the version number; nothing else in the file changes, so it alone turns
  // version3 off.
  older[0x10] = 2;
  const CpcMemory version2 = read(older);
  EXPECT_EQ(version2.verdict, CpcMemory::Verdict::Plain);
  EXPECT_FALSE(version2.version3);
}

TEST(CpcChunks, BrokenFilesSayWhy) {
  const std::vector<uint8_t> memory = patternedMemory();
  // A complete memory and one literal byte more: 65537 bytes where 65536 fit.
  std::vector<uint8_t> longer = encodeMem0(memory);
  longer.push_back(7);
  std::vector<uint8_t> shorter =
      encodeMem0(std::vector<uint8_t>(memory.begin(), memory.end() - 3));
  // The lone 0xE5 at the end has neither count nor value behind it. It adds nothing to the output,
  // so the message gives the same 65533 bytes as for the plain short chunk.
  std::vector<uint8_t> cutControl =
      encodeMem0(std::vector<uint8_t>(memory.begin(), memory.end() - 3));
  cutControl.push_back(0xE5);
  struct Case {
    const char* name;
    CpcVersion3File file;
    const char* problem;
  };
  // In the first case 256 is where the chunk's header stands, right behind the snapshot's own
  // header since there is no plain copy, while the 3 bytes left are counted behind the chunk's
  // header.
  const Case cases[] = {
      {"a chunk past the end",
       {{}, {{"MEM0", {1, 2, 3}, 70000}}},
       "its chunk MEM0 at offset 256 is 70000 bytes long, but the file has 3 bytes left"},
      {"MEM0 beyond 64K",
       {{}, {{"MEM0", longer, {}}}},
       "its MEM0 chunk expands beyond 64K"},
      {"MEM0 short",
       {{}, {{"MEM0", shorter, {}}}},
       "its MEM0 chunk expands to 65533 bytes, short of the 65536 of the memory"},
      {"MEM0 ends in a control",
       {{}, {{"MEM0", cutControl, {}}}},
       "its MEM0 chunk expands to 65533 bytes, short of the 65536 of the memory"},
      {"no memory at all",
       {{}, {{"BRKS", {}, {}}}},
       "it holds neither a plain copy of the memory nor a MEM0 chunk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CpcMemory memoryRead = read(cpcVersion3Bytes(c.file));
    ASSERT_EQ(memoryRead.verdict, CpcMemory::Verdict::Broken);
    EXPECT_EQ(memoryRead.problem,
              std::string("the CPC snapshot's memory cannot be read: ") + c.problem);
  }
}

// A run that would fill far more than the memory stops at the memory's
// end: the output never grows past 64K.
TEST(CpcChunks, ARunPastTheEndIsCaughtBeforeItIsWritten) {
  std::vector<uint8_t> coded;
  // Each triple asks for 255 bytes of 0x11, 76500 in all. After 257 runs 65535 bytes are filled,
  // and the 258th no longer fits.
  for (int i = 0; i < 300; ++i)
    coded.insert(coded.end(), {0xE5, 0xFF, 0x11});
  const CpcMemory memoryRead = read(cpcVersion3Bytes({{}, {{"MEM0", coded, {}}}}));
  ASSERT_EQ(memoryRead.verdict, CpcMemory::Verdict::Broken);
  EXPECT_LE(memoryRead.ram.size(), 0x10000u);
}

// ---- The three programs on such files, beside the fixed-offset file of
// the same game

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so `to` may contain `from`, as withKind needs
  // when it replaces the signature by itself and another line. `from` must not be empty: it would
  // be found again and again without end.
  for (size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Every program's answer on `path`, its path written as PATH.
std::vector<RunResult> runsOf(const std::string& path) {
  const std::string commands = "look\neast\ni\nwest\n";
  // The order matters: expectSameRuns knows the catalogue by its index, 4. The fixed seed makes
  // the player's answers comparable from one file to the next.
  std::vector<RunResult> runs = {
      runDorvane({path}),
      runDorvane({path, "-V"}),
      runChild({.args = {"--seed", "1", path},
                .program = DORVANE_PLAY_BINARY,
                .argv0 = "dorvane-play",
                .input = commands}),
      runChild({.args = {"json", path},
                .program = DORVANE_EXPORT_BINARY,
                .argv0 = "dorvane-export"}),
      runChild({.args = {"catalog", path},
                .program = DORVANE_EXPORT_BINARY,
                .argv0 = "dorvane-export"}),
  };
  // The files compared lie under different paths, which would otherwise make messages that name
  // them differ.
  for (RunResult& run : runs) {
    run.out = replaceAll(run.out, path, "PATH");
    run.err = replaceAll(run.err, path, "PATH");
  }
  return runs;
}

// The memory a fixture snapshot holds, as the file lays it out, and the
// same file's own runs.
struct Original {
  std::vector<uint8_t> memory;
  std::vector<RunResult> runs;
};

Original original(Fixture& f) {
  Original o{f.memory(), runsOf(f.write())};
  return o;
}

// The fixed-offset file's stderr with the kind's line after the
// signature's.
std::string withKind(const std::string& err, const std::string& signature,
                     const std::string& kind) {
  // An empty kind means that no extra line is expected. With "CPC snapshot version 3", the
  // signature's line is followed by "CPC snapshot version 3 read."
  return kind.empty() ? err : replaceAll(err, signature, signature + kind + " read.\n");
}

// Runs the programs on `path` and compares them one by one with the runs on the fixed-offset file,
// allowing for the one line on standard error that names the kind.
void expectSameRuns(const Original& o, const std::string& path,
                    const std::string& signature, const std::string& kind) {
  const std::vector<RunResult> runs = runsOf(path);
  ASSERT_EQ(runs.size(), o.runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE("run " + std::to_string(i));
    EXPECT_EQ(runs[i].out, o.runs[i].out);
    // The catalogue tells no notes; the others tell the kind.
    EXPECT_EQ(runs[i].err,
              i == 4 ? o.runs[i].err : withKind(o.runs[i].err, signature, kind));
    EXPECT_EQ(runs[i].exitCode, o.runs[i].exitCode);
  }
}

TEST(EmulatorSnapshotFiles, ViceFilesOfEveryShapeReadAsTheFixedOffsetFile) {
  Fixture f(Machine::C64);
  const Original o = original(f);
  // Without this check, a game that failed to load from both files in the same way would pass as
  // equal.
  ASSERT_EQ(o.runs[0].exitCode, 0) << o.runs[0].err;
  struct Case {
    const char* name;
    ViceFile file;
    const char* kind;
  };
  const Case cases[] = {
      {"3.x",
       {"C64SC", {{3, 7}}, {cpuModule(75), c64MemModule(o.memory, 9)}, {}},
       "VICE 3.7 snapshot"},
      {"2.x", {"C64", {}, {cpuModule(61), c64MemModule(o.memory)}, {}}, "VICE snapshot"},
      {"oldest",
       {"C64", {}, {cpuModule(53), c64MemModule(o.memory)}, {}},
       "VICE snapshot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectSameRuns(o, writeFile("game.vsf", viceBytes(c.file)),
                   "C64 snapshot signature found.\n", c.kind);
  }
}

TEST(EmulatorSnapshotFiles, CpcVersion3FilesReadAsTheFixedOffsetFile) {
  Fixture f(Machine::Cpc);
  const Original o = original(f);
  ASSERT_EQ(o.runs[0].exitCode, 0) << o.runs[0].err;
  // A plain copy that a MEM0 chunk overrules holds nothing of the game.
  const std::vector<uint8_t> stale(64 * 1024, 0xFF);
  struct Case {
    const char* name;
    CpcVersion3File file;
    const char* kind;
  };
  // The last case expects no extra line: a version 3 file whose memory is a plain copy reads just
  // like the older file.
  const Case cases[] = {
      {"MEM0 alone",
       {{}, {{"MEM0", encodeMem0(o.memory), {}}}},
       "CPC snapshot version 3"},
      {"a plain copy overruled by MEM0",
       {stale, {{"MEM0", encodeMem0(o.memory), {}}}},
       "CPC snapshot version 3"},
      {"a plain copy alone", {o.memory, {{"BRKS", {}, {}}}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectSameRuns(o, writeFile("game.sna", cpcVersion3Bytes(c.file)),
                   "CPC snapshot signature found.\n", c.kind);
  }
}

// A layout that cannot be followed ends the run with exit code 1 and no listing. The signature's
// line still comes first, since the file was recognised before its memory was looked for.
TEST(EmulatorSnapshotFiles, AHostileLayoutIsRefusedWithItsReason) {
  // Zeros hold no game, and none is needed: the layout is refused before a database could be
  // searched for.
  const std::vector<uint8_t> memory(0x10000, 0);
  ViceModule tooLong = cpuModule(53);
  tooLong.sizeField = 4000000;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string err;
  };
  // The 65615 bytes left are counted from the start of the first module: its 53 bytes, then 22 + 4
  // + 65536 for C64MEM.
  const Case cases[] = {
      {"a VICE module past the end",
       viceBytes({"C64", {}, {tooLong, c64MemModule(memory)}, {}}),
       "C64 snapshot signature found.\nPATH: the VICE snapshot's modules cannot be "
       "followed: "
       "module MAINCPU at offset 37 is 4000000 bytes long, but the file has 65615 bytes "
       "left\n"},
      {"a MEM0 that stops short",
       cpcVersion3Bytes({{}, {{"MEM0", encodeMem0(std::vector<uint8_t>(100, 1)), {}}}}),
       "CPC snapshot signature found.\nPATH: the CPC snapshot's memory cannot be read: "
       "its MEM0 "
       "chunk expands to 100 bytes, short of the 65536 of the memory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The name has no extension, so the contents alone must tell the format.
    const std::string path = writeFile("hostile", c.bytes);
    const RunResult r = runDorvane({path});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(replaceAll(r.err, path, "PATH"), c.err);
    EXPECT_EQ(r.exitCode, 1);
  }
}

}  // namespace
