// SPDX-License-Identifier: GPL-3.0-or-later
// What libspectrum is given: every block it allocates comes zeroed, with
// its margin behind it.
#include <gtest/gtest.h>
#include <libspectrum.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "formats/spectrum_library.h"
#include "support/layers.h"

using namespace dorvane::support;

namespace {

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
