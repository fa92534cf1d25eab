// SPDX-License-Identifier: GPL-3.0-or-later
// The state block each reader keeps: a snapshot's bytes at its machine's
// state address, whatever the file's shape; nothing of a tape or a disk.  The
// Spectrum's lies below the window, which still refuses every read there.
// (The formats read through libspectrum are checked in formats_test.cc,
// over every conversion.)
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/memory.h"
#include "formats/formats.h"
#include "formats/input_file.h"
#include "support/cpc_disk_file.h"
#include "support/emulator_snapshots.h"
#include "support/fixture.h"
#include "support/spectrum_files.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

// A block no reader could get right by reading the wrong place; 200 bytes
// keep the Spectrum's below its stack, whose word the .SNA's PC is.
Fixture patternedFixture(Machine machine) {
  Fixture f(machine, true);
  for (int i = 0; i < 200; ++i)
    f.stateBlock.push_back(static_cast<uint8_t>(i * 7 + 3));
  f.build();
  return f;
}

StateBlock expectedBlock(Fixture& f) {
  StateBlock block;
  std::copy_n(f.memory().begin() + traitsOf(f.machine()).stateAddress, block.size(),
              block.begin());
  return block;
}

LoadedImage loaded(const std::string& name, const std::vector<uint8_t>& bytes) {
  return loadImage(readInputFile(writeFile(name, bytes)));
}

struct SnapshotShape {
  const char* name;
  Machine machine;
  const char* file;
  std::vector<uint8_t> (*make)(Fixture&);
};

const SnapshotShape kShapes[] = {
    {"Sna", Machine::Spectrum, "game.sna", [](Fixture& f) { return f.snapshot(); }},
    {"GzippedSna", Machine::Spectrum, "game.sna.gz",
     [](Fixture& f) { return gzip(f.snapshot()); }},
    {"Cpc", Machine::Cpc, "game.sna", [](Fixture& f) { return f.snapshot(); }},
    {"CpcVersion3", Machine::Cpc, "game.sna",
     [](Fixture& f) {
       return cpcVersion3Bytes({{}, {{"MEM0", encodeMem0(f.memory()), {}}}});
     }},
    {"Vice", Machine::C64, "game.vsf", [](Fixture& f) { return f.snapshot(); }},
    {"ViceModules", Machine::C64, "game.vsf",
     [](Fixture& f) {
       return viceBytes(
           {"C64SC", {{3, 7}}, {cpuModule(75), c64MemModule(f.memory(), 9)}, {}});
     }},
};

TEST(StateBlock, EverySnapshotKeepsItsBytesAtTheStateAddress) {
  for (const SnapshotShape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    Fixture f = patternedFixture(shape.machine);
    const LoadedImage image = loaded(shape.file, shape.make(f));
    ASSERT_EQ(image.machine, shape.machine);
    ASSERT_TRUE(image.stateBlock);
    EXPECT_TRUE(*image.stateBlock == expectedBlock(f));
  }
}

// The listing's bytes depend on the window's edge: the block is kept
// beside the window, never by widening it.
TEST(StateBlock, TheSpectrumsWindowStillRefusesIt) {
  Fixture f = patternedFixture(Machine::Spectrum);
  const LoadedImage image = loaded("game.sna", f.snapshot());
  ASSERT_TRUE(image.stateBlock);
  EXPECT_EQ((*image.stateBlock)[0], 3);
  EXPECT_EQ(image.memory.baseAddress, 0x5C00);
  EXPECT_THROW(image.memory.peekByte(0x5B00), InvalidAddress);
  EXPECT_THROW(image.memory.peekByte(0x5BFF), InvalidAddress);
}

// A tape or a disk holds a program as it loads, not a machine caught in
// play, even when its file loads over the state's place.
TEST(StateBlock, ATapeOrADiskKeepsNone) {
  Fixture spectrum = patternedFixture(Machine::Spectrum);
  LoadedImage image = loaded(
      "game.tap", tapFile(basicLoader() + codeBlock(spectrum.memory(), 0x5B00, 0xA500)));
  EXPECT_EQ(image.format, "TAP tape");
  EXPECT_FALSE(image.stateBlock);

  Fixture cpc = patternedFixture(Machine::Cpc);
  image = loaded("game.dsk", cpcDiskImage({windowFile("GAME", cpc.memory())}));
  EXPECT_EQ(image.format, "CPC disk");
  EXPECT_FALSE(image.stateBlock);
}

}  // namespace
