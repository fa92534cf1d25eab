// SPDX-License-Identifier: GPL-3.0-or-later
// How fast the catalogue reads many files: a directory of generated files
// (fixture games of the four kinds, tapes, snapshots that hold no game,
// junk) catalogued in-process with 1, 2, 4 and every core, in files per
// second.  Each count runs several times after a warming run, and the
// best run counts: interference only adds time.  scripts/bench runs it;
// the figures are kept in docs/performance.md.
//
//   dorvane_catalog_bench [--files N] [--runs R] [--keep DIR]
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/stop.h"
#include "export/catalog.h"
#include "export/ordered_pool.h"
#include "support/fixture.h"
#include "support/tap_file.h"
#include "text/output_stream.h"

using namespace dorvane::support;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

void writeBytes(const fs::path& path, const Bytes& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f || (!bytes.empty() && fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) ||
      fclose(f) != 0) {
    fprintf(stderr, "cannot write %s\n", path.c_str());
    exit(1);
  }
}

struct Kind {
  const char* name;
  int share;  // of every 100 files
  Bytes bytes;
};

Bytes junk(uint32_t seed, size_t size) {
  Bytes bytes(size);
  for (uint8_t& b : bytes) {
    seed = seed * 1103515245 + 12345;
    b = static_cast<uint8_t>(seed >> 16);
  }
  return bytes;
}

Bytes withoutSignature(Fixture f) {
  const FixtureLayout l = f.build();
  f.poke(l.signature, 0);
  return f.snapshot();
}

Bytes cpcWithoutGame() {
  Fixture f(Machine::Cpc);
  f.build();
  for (uint16_t a = 0x1BD1; a < 0x1C40; ++a)
    f.poke(a, static_cast<uint8_t>(a * 13));
  return f.snapshot();
}

// The mix: half games, a fifth snapshots of something else, the rest
// junk of the sizes an archive holds (text, screens, odd binaries).
std::vector<Kind> kinds() {
  Fixture early(Machine::Spectrum), later(Machine::Spectrum, true), cpc(Machine::Cpc),
      c64(Machine::C64);
  return {
      {"early.sna", 14, early.snapshot()},
      {"later.sna", 14, later.snapshot()},
      {"cpc.sna", 10, cpc.snapshot()},
      {"c64.vsf", 10, c64.snapshot()},
      {"game.tap", 2, windowTape(early.memory())},
      {"other.sna", 12, withoutSignature(Fixture(Machine::Spectrum))},
      {"other-cpc.sna", 8, cpcWithoutGame()},
      {"notes.txt", 10, Bytes(1500, 'a')},
      {"screen.scr", 10, junk(7, 6912)},
      {"data.bin", 10, junk(11, 300)},
  };
}

// N files in directories of 500; returns how many games it wrote.
size_t generate(const fs::path& root, size_t count) {
  const std::vector<Kind> mix = kinds();
  size_t games = 0;
  for (size_t i = 0; i < count;) {
    const fs::path dir = root / ("d" + std::to_string(i / 500));
    fs::create_directories(dir);
    for (const Kind& kind : mix) {
      for (int k = 0; k < kind.share && i < count; ++k, ++i) {
        writeBytes(dir / (std::to_string(i) + "-" + kind.name), kind.bytes);
        if (strstr(kind.name, "other") == nullptr && kind.name[0] != 'n' &&
            kind.name[0] != 's' && kind.name[0] != 'd')
          ++games;
      }
    }
  }
  return games;
}

double catalogSeconds(const fs::path& root, unsigned jobs, int outputFd) {
  OutputStream out(outputFd, "/dev/null");
  CatalogOptions options;
  options.jobs = jobs;
  const auto start = std::chrono::steady_clock::now();
  writeCatalog({root.string()}, options, out);
  out.finish();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  size_t files = 12000;
  int runs = 5;
  std::string keep;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "--files") == 0)
      files = strtoul(argv[i + 1], nullptr, 10);
    else if (strcmp(argv[i], "--runs") == 0)
      runs = atoi(argv[i + 1]);
    else if (strcmp(argv[i], "--keep") == 0)
      keep = argv[i + 1];
  }
  const fs::path root = keep.empty() ? fs::temp_directory_path() /
                                           ("dorvane-catalog-bench-" + std::to_string(getpid()))
                                     : fs::path(keep);
  fs::remove_all(root);
  const size_t games = generate(root, files);
  printf("%zu files (%zu games) in %s\n", files, games, root.c_str());

  const int sink = open("/dev/null", O_WRONLY);
  try {
    catalogSeconds(root, availableCores(), sink);  // warms the page cache
    std::vector<unsigned> counts = {1, 2, 4};
    if (availableCores() > 4)
      counts.push_back(availableCores());
    for (unsigned jobs : counts) {
      double best = 1e9;
      for (int r = 0; r < runs; ++r)
        best = std::min(best, catalogSeconds(root, jobs, sink));
      printf("jobs %2u: %8.0f files/s  (%.1f ms for %zu files, best of %d)\n", jobs,
             files / best, best * 1000, files, runs);
    }
  } catch (const RunStop& stop) {
    fputs(stop.message.c_str(), stderr);
    return 1;
  }
  if (keep.empty())
    fs::remove_all(root);
  return 0;
}
