// SPDX-License-Identifier: GPL-3.0-or-later
// How fast the catalogue reads an archive, and how much memory it takes:
// archives of files as preservation archives hold them are written to a
// temporary directory, and the program itself (dorvane-export catalog
// --jobs N) catalogues each with 1, 2, 4 and 8 jobs, pinned to as many
// cores (0 to N-1).  Each count runs several times after a warming run;
// the median counts, in files per second, with the run's peak RSS from
// wait4 (through paired_runs.cc).  scripts/bench runs it; the figures are kept in
// docs/performance.md.
//
//   The library archive: 40 % .z80 (version 1 packed and not, version 3),
//   30 % .tzx (one game, two games), 20 % .tap (half of one game, half of
//   three programs), 10 % .szx: every file one of libspectrum's formats.
//   The mixed archive: half the machines' own snapshots (.sna early and
//   later, CPC, VICE), half the library archive's kinds in its shares.
//   The mixed archive with disks: the same with 5 % CPC disks of two games
//   in the place of as many library files.  libdsk reads one disk at a
//   time (cpc_disk.cc), some 0.8 ms each, which bounds what more jobs
//   can do for an archive of many disks.
//
//   dorvane_catalog_bench --program PATH --runner PATH [--files N] [--runs R]
//                         [--only NAME]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/cpc_disk_file.h"
#include "support/fixture.h"
#include "support/spectrum_files.h"

using namespace dorvane::support;

namespace {

namespace fs = std::filesystem;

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

Fixture game(Machine machine, bool later, const char* first) {
  Fixture f(machine, later);
  f.locations[0] = first;
  f.build();
  return f;
}

Bytes z80Version3(const Bytes& memory) {
  Bytes file = z80Header();
  append(file, z80Pages48k(memory));
  return file;
}

// Shares of 100 for the library archive, of 50 or 45 in a mixed one.
std::vector<Kind> libraryKinds(int of = 100) {
  Fixture early = game(Machine::Spectrum, false, "You are on a beach.");
  Fixture later = game(Machine::Spectrum, true, "You are on a windy moor.");
  const Bytes a = early.memory(), b = later.memory();
  const std::vector<TapeBlock> one = basicLoader("alpha") + codeBlock(a, 0x5C00, 0xA400);
  const std::vector<TapeBlock> two = basicLoader("beta") + codeBlock(b, 0x5C00, 0xA400);
  std::vector<Kind> kinds = {
      {"v1.z80", 14, z80Version1(a, true)},
      {"v1-unpacked.z80", 6, z80Version1(b, false)},
      {"v3.z80", 20, z80Version3(b)},
      {"one.tzx", 18, tzxFile(one)},
      {"two.tzx", 12, tzxFile(one + two)},
      {"one.tap", 10, tapFile(two)},
      {"three.tap", 10, tapFile(one + basicLoader("gamma") + two)},
      {"game.szx", 10, szxFile(a)},
  };
  const int fifty[] = {7, 3, 10, 9, 6, 5, 5, 5};
  const int fortyFive[] = {6, 3, 9, 8, 5, 5, 4, 5};
  if (of != 100)
    for (size_t i = 0; i < kinds.size(); ++i)
      kinds[i].share = of == 50 ? fifty[i] : fortyFive[i];
  return kinds;
}

std::vector<Kind> mixedKinds(bool disks) {
  Fixture early = game(Machine::Spectrum, false, "You are on a beach.");
  Fixture later = game(Machine::Spectrum, true, "You are in a dark hall.");
  Fixture cpc = game(Machine::Cpc, true, "You are in a keep.");
  Fixture c64 = game(Machine::C64, false, "you are in a wood.");
  std::vector<Kind> kinds = {
      {"early.sna", 15, early.snapshot()},
      {"later.sna", 15, later.snapshot()},
      {"cpc.sna", 10, cpc.snapshot()},
      {"c64.vsf", 10, c64.snapshot()},
  };
  if (disks)
    kinds.push_back({"games.dsk", 5,
                     cpcDiskImage({windowFile("FIRST", cpc.memory()),
                                   windowFile("SECOND", cpc.memory())})});
  for (Kind& kind : libraryKinds(disks ? 45 : 50))
    kinds.push_back(std::move(kind));
  return kinds;
}

// `count` files in directories of 500, the kinds interleaved.
uint64_t generate(const fs::path& root, const std::vector<Kind>& mix, size_t count) {
  uint64_t bytes = 0;
  for (size_t i = 0; i < count;) {
    const fs::path dir = root / ("d" + std::to_string(i / 500));
    fs::create_directories(dir);
    for (const Kind& kind : mix)
      for (int k = 0; k < kind.share && i < count; ++k, ++i) {
        writeBytes(dir / (std::to_string(i) + "-" + kind.name), kind.bytes);
        bytes += kind.bytes.size();
      }
  }
  return bytes;
}

struct Timing {
  double seconds;
  double peakKib;
};

// The program with `jobs` jobs on cores 0 to jobs-1, `runs` times, its
// output to /dev/null, through the small runner (paired_runs.cc), whose
// children's peak RSS is their own: the median of each.
Timing catalogue(const std::string& runner, const std::string& program,
                 const fs::path& root, unsigned jobs, int runs) {
  const std::string command =
      runner + " --alone " + std::to_string(runs) + " " + std::to_string(jobs) + " -- " +
      program + " catalog --jobs=" + std::to_string(jobs) + " " + root.string();
  FILE* out = popen(command.c_str(), "r");
  Timing t{0, 0};
  if (!out || fscanf(out, "%lf %lf", &t.seconds, &t.peakKib) != 2 || pclose(out) != 0) {
    fprintf(stderr, "cannot run: %s\n", command.c_str());
    exit(1);
  }
  return t;
}

void measure(const std::string& runner, const std::string& program, const char* name,
             const std::vector<Kind>& mix, size_t files, int runs) {
  const fs::path root =
      fs::temp_directory_path() / ("dorvane-catalog-bench-" + std::to_string(getpid()));
  fs::remove_all(root);
  const uint64_t bytes = generate(root, mix, files);
  printf("%s archive: %zu files, %.0f MB\n", name, files, bytes / 1e6);
  catalogue(runner, program, root, 8, 1);  // warms the page cache
  double one = 0;
  for (unsigned jobs : {1u, 2u, 4u, 8u}) {
    const Timing t = catalogue(runner, program, root, jobs, runs);
    const double rate = files / t.seconds;
    if (jobs == 1)
      one = rate;
    printf(
        "  jobs %u: %7.0f files/s  (%.3f s, median of %d)  %.2fx of 1 job  peak RSS %.1f "
        "MB\n",
        jobs, rate, t.seconds, runs, rate / one, t.peakKib / 1024);
    fflush(stdout);
  }
  fs::remove_all(root);
}

}  // namespace

int main(int argc, char** argv) {
  std::string program, runner;
  size_t files = 10000;
  int runs = 5;
  std::string only;  // one kind of the mixed archive alone, to look at it
  for (int i = 1; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "--program") == 0)
      program = argv[i + 1];
    else if (strcmp(argv[i], "--runner") == 0)
      runner = argv[i + 1];
    else if (strcmp(argv[i], "--files") == 0)
      files = strtoul(argv[i + 1], nullptr, 10);
    else if (strcmp(argv[i], "--runs") == 0)
      runs = atoi(argv[i + 1]);
    else if (strcmp(argv[i], "--only") == 0)
      only = argv[i + 1];
  }
  if (program.empty()) {
    fprintf(stderr,
            "usage: dorvane_catalog_bench --program PATH [--files N] [--runs R]\n");
    return 2;
  }
  if (!only.empty()) {
    for (Kind& kind : mixedKinds(true))
      if (kind.name == only)
        measure(runner, program, kind.name, {{kind.name, 1, std::move(kind.bytes)}},
                files, runs);
    return 0;
  }
  measure(runner, program, "Library", libraryKinds(), files, runs);
  measure(runner, program, "Mixed", mixedKinds(false), files, runs);
  measure(runner, program, "Mixed with disks", mixedKinds(true), files, runs);
  return 0;
}
