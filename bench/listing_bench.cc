// SPDX-License-Identifier: GPL-3.0-or-later
// How fast the listing road is: listing a database in-process (bytes of
// listing per second), and the largest listings a 48K image can ask for,
// at growing sizes, to show the cost per output byte stays the same.
// scripts/bench runs this and also times whole runs of the binary against
// cat; the figures are kept in docs/performance.md.
//
//   dorvane_bench [benchmark flags]
//   dorvane_bench --write-snapshots DIR   snapshots for scripts/bench to time
//                                         (a name ending in -later.sna is
//                                         read with -L)
#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "apps/common/load_notes.h"
#include "formats/formats.h"
#include "formats/input_file.h"
#include "fuzz_databases.h"
#include "listing/listing.h"
#include "quill/game.h"
#include "quill/header.h"
#include "support/fixture.h"
#include "support/in_process.h"
#include "text/output_stream.h"

using namespace dorvane::support;

namespace {

FILE* devNull() {
  static FILE* sink = fopen("/dev/null", "w");
  if (!sink)
    abort();
  return sink;
}

int devNullFd() {
  static int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (fd < 0)
    abort();
  return fd;
}

// One run's listing, set up as the program sets it up: a fresh output and
// a fresh listing, so that every run builds the token and word indexes
// afresh.
void listOnce(const Game& game, OutputStream& stream, RenderMode mode,
              const ListingOptions& options) {
  Listing listing(game, stream, mode, options, devNull());
  listDatabase(listing);
  stream.finish();
}

void listRepeatedly(benchmark::State& state, const Game& game, RenderMode mode,
                    bool verbose) {
  ListingOptions options;
  options.verbose = verbose;
  size_t bytes = 0;
  {
    OutputStream memory;
    listOnce(game, memory, mode, options);
    bytes = memory.text().size();
  }
  for (auto _ : state) {
    OutputStream stream(devNullFd(), "stdout");
    listOnce(game, stream, mode, options);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["listing"] = static_cast<double>(bytes);
  state.counters["s/byte"] = benchmark::Counter(
      static_cast<double>(state.iterations() * bytes),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// ---- The sample, or the fuzz databases when it has not been built --------

struct Input {
  std::string name;
  std::string path;    // a snapshot file, or empty for `fixture`
  bool later = false;  // a Spectrum file read with -L
  int fixture = -1;    // index into fuzzDatabases()
};

std::vector<Input> inputs() {
  std::vector<Input> found;
#ifdef DORVANE_SAMPLE_DIR
  const struct {
    const char* file;
    bool later;
  } kSamples[] = {{"sample.sna", false},
                  {"sample-later.sna", true},
                  {"sample-cpc.sna", false},
                  {"sample-c64.vsf", false}};
  for (const auto& sample : kSamples) {
    std::string path = std::string(DORVANE_SAMPLE_DIR) + "/" + sample.file;
    if (std::filesystem::exists(path))
      found.push_back({sample.file, path, sample.later, -1});
  }
#endif
  if (found.empty()) {
    const char* const kNames[] = {"fixture-early", "fixture-later",
                                  "fixture-cpc", "fixture-c64"};
    for (int i = 0; i < 4; ++i)
      found.push_back({kNames[i], "", false, i});
  }
  return found;
}

// The road of a run up to the listing; the notes of loading are no figure.
Game loadFile(const Input& input) {
  try {
    const LoadedImage image = loadImage(readInputFile(input.path));
    const std::optional<uint16_t> header =
        locateDatabase(image.machine, image.memory);
    if (header)
      return readGame(image, chooseLayout(image.machine, input.later), *header);
    fprintf(stderr, "%s: no database found\n", input.path.c_str());
  } catch (const LoadFailure& failure) {
    fputs(failureLine(failure).c_str(), stderr);
  } catch (const InvalidAddress& fault) {
    fprintf(stderr, "%s: header outside the image at %4.4x\n",
            input.path.c_str(), fault.address);
  }
  exit(1);
}

Game loadInput(const Input& input) {
  if (!input.path.empty())
    return loadFile(input);
  std::vector<Fixture> databases = fuzzDatabases();
  return loadFixture(databases[input.fixture]);
}

void listInput(benchmark::State& state, const Input& input, RenderMode mode,
               bool verbose) {
  const Game game = loadInput(input);
  listRepeatedly(state, game, mode, verbose);
}

// ---- The largest listings ---------------------------------------------------

// 91 tokens of 60 letters each: every code from 165 to 255 prints 60
// characters.
std::vector<std::string> longTokens(char letter) {
  std::vector<std::string> tokens = {"##"};
  const std::string pangram =
      "the quick brown fox jumps over the lazy dog, then runs away. ";
  for (int k = 1; k <= 91; ++k)
    tokens.push_back(letter == 0 ? pangram : std::string(60, letter));
  return tokens;
}

// One response entry with `conditions` PRESENT 0, each of which the verbose
// listing annotates with object 0, a text of `codes` token codes.  The
// output grows as conditions x codes x 60; a whole 48K image spent this
// way (a third on conditions, a third on the text, a third on one long
// token) would list some terabytes.
Fixture largestListing(int conditions, int codes, char tokenLetter) {
  Fixture f(Machine::Spectrum, true);
  f.tokens = longTokens(tokenLetter);
  std::string text;
  for (int i = 0; i < codes; ++i)
    text.push_back(static_cast<char>(165 + i % 91));
  f.objects[0] = text;
  std::vector<uint8_t> list;
  for (int i = 0; i < conditions; ++i)
    list.insert(list.end(), {4, 0});
  f.responses = {{20, 22, list, {5}}};
  return f;
}

void BM_LargestListing(benchmark::State& state) {
  Fixture f = largestListing(static_cast<int>(state.range(0)),
                             static_cast<int>(state.range(1)), 0);
  listRepeatedly(state, loadFixture(f), RenderMode::Plain, true);
}
BENCHMARK(BM_LargestListing)
    ->ArgNames({"conditions", "codes"})
    ->Args({16, 100})
    ->Args({128, 100})
    ->Args({1024, 100})
    ->Args({8192, 100})
    ->Args({1024, 10})
    ->Args({1024, 1000})
    ->Args({8192, 1000})
    ->Unit(benchmark::kMillisecond);

// Tokens of codes that print nothing in a plain listing: the work is in
// the codes walked, of which the output shows nothing.
void BM_SilentTokens(benchmark::State& state) {
  const int conditions = static_cast<int>(state.range(0));
  const int codes = 100;
  Fixture f = largestListing(conditions, codes, '\x01');
  listRepeatedly(state, loadFixture(f), RenderMode::Plain, true);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          conditions * codes * 60);
}
BENCHMARK(BM_SilentTokens)
    ->ArgNames({"conditions"})
    ->Arg(128)
    ->Arg(1024)
    ->Arg(8192)
    ->Unit(benchmark::kMillisecond);

void registerInputBenchmarks() {
  const struct {
    const char* name;
    RenderMode mode;
    bool verbose;
  } kModes[] = {{"plain", RenderMode::Plain, false},
                {"verbose", RenderMode::Plain, true},
                {"zxml", RenderMode::Zxml, false},
                {"zxml-verbose", RenderMode::Zxml, true}};
  for (const Input& input : inputs())
    for (const auto& m : kModes)
      benchmark::RegisterBenchmark(
          ("BM_List/" + input.name + "/" + m.name).c_str(),
          [input, m](benchmark::State& state) {
            listInput(state, input, m.mode, m.verbose);
          });
}

void writeSnapshot(const std::string& path, Fixture& f) {
  std::vector<uint8_t> bytes = f.snapshot();
  FILE* file = fopen(path.c_str(), "wb");
  if (!file || fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
      fclose(file) != 0) {
    perror(path.c_str());
    exit(1);
  }
}

// The fuzz databases under the sample's names, for when the sample has not
// been built, and one large listing.
int writeSnapshots(const std::string& dir) {
  const char* const kNames[] = {"sample.sna", "sample-later.sna",
                                "sample-cpc.sna", "sample-c64.vsf"};
  std::vector<Fixture> databases = fuzzDatabases();
  for (size_t i = 0; i < databases.size(); ++i)
    writeSnapshot(dir + "/" + kNames[i], databases[i]);
  Fixture large = largestListing(1024, 100, 0);
  writeSnapshot(dir + "/largest-later.sna", large);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && strcmp(argv[1], "--write-snapshots") == 0)
    return writeSnapshots(argv[2]);
  registerInputBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
