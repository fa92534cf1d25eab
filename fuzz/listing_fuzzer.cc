// SPDX-License-Identifier: GPL-3.0-or-later
// The whole listing road on an arbitrary file, as the command line runs it:
// the options parsed, the file written and read back, loaded, its database
// found and listed.  Input byte 0 picks the options, byte 1 the file name's
// suffix (some formats are known only by it), and the rest is the file.
//
// The road is walked here step by step, as runDorvane walks it
// (src/apps/dorvane/driver.cc), rather than through runDorvane itself: the work
// budget must hold the game's memory, which lies out of reach inside a
// whole run.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "apps/common/load_notes.h"
#include "apps/dorvane/faults.h"
#include "apps/dorvane/options.h"
#include "base/memory.h"
#include "base/stop.h"
#include "descriptors.h"
#include "formats/formats.h"
#include "formats/input_file.h"
#include "listing/listing.h"
#include "private_directory.h"
#include "quill/open_game.h"
#include "quill/read_through.h"
#include "support/layers.h"
#include "text/output_stream.h"
#include "text/text_budget.h"
#include "work_budget.h"

using namespace dorvane::support;

namespace {

const char* const kSuffixes[] = {
    "",     ".sna", ".z80", ".snp",    ".sp",       ".szx",
    ".zxs", ".tap", ".tzx", ".z80.gz", ".tap.bz2", ".SNA",
    ".dsk", ".zip", ".dsk.gz"};
const size_t kSuffixCount = sizeof kSuffixes / sizeof kSuffixes[0];

// What the listing's texts may expand to together: four times the bound
// of an export, four times a real game's longest listing (920 KB, a later
// database listed in the early layout), and some 2 s under the sanitizers.
const uint64_t kListingTextLength = 4 * kMaxRunTextLength;

// What a listing the target follows may write: conditions that many
// entries share can make one of a hundred megabytes from a 48K database,
// streamed as the lister streams everything, in a fraction of a second;
// under the sanitizers that is the work budget spent, on work that writes.
const rlim_t kListingOutputBytes = 16 << 20;

std::string directory;
// A file in memory, emptied before each run, which may grow to
// kListingOutputBytes: a write beyond fails as a full disk does.
int output = -1;
// The program's diagnostics: /dev/null, unless DORVANE_FUZZ_STDERR is set.
// The fuzzer's own reports and the sanitizers' keep the real standard
// error either way.
FILE* diagnostics = nullptr;

// One bit per option that changes what the road reads or how it renders.
// The skip switches let a run get past a section that fails early.
std::vector<std::string> optionsFor(uint8_t bits) {
  const char* const kByBit[8][2] = {
      {"-V"},  {"-TZ"},        {"-L"},         {"-SC"},
      {"-SO"}, {"-SL", "-SM"}, {"-SN", "-SV"}, {"-SS"}};
  std::vector<std::string> chosen;
  for (int bit = 0; bit < 8; ++bit)
    if (bits & (1u << bit))
      for (const char* option : kByBit[bit])
        if (option)
          chosen.push_back(option);
  return chosen;
}

std::string writeSnapshot(uint8_t suffix, const uint8_t* data, size_t size) {
  std::string path = directory + "/snapshot" + kSuffixes[suffix % kSuffixCount];
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0)
    abort();
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, data + done, size - done);
    if (n <= 0)
      abort();
    done += static_cast<size_t>(n);
  }
  close(fd);
  return path;
}

bool skipsNothing(const ListingOptions& o) {
  return !o.skipConditions && !o.skipObjects && !o.skipMessages && !o.skipConnections &&
         !o.skipLocations && !o.skipVocabulary && !o.skipSystemMessages &&
         !o.skipGraphics;
}

// What runDorvane does for a listing, from the command line on; the
// messages that would stop the program go to the diagnostics.  The
// reading that chooses a Spectrum game's layout must end where the plain
// listing ends, at the same read outside memory or at none: a listing
// that differs stops the fuzzer.
void listAsTheProgramDoes(const std::vector<const char*>& argv) {
  try {
    const Options o = parseCommandLine(static_cast<int>(argv.size()) - 1,
                                       argv.data(), diagnostics);
    const LoadedImage image = loadProgram(o.inputPath, {}, diagnostics);
    if (o.mode != 'T' && o.mode != 'Z')
      return;
    const GameVerdict verdict = openGame(image, LayoutChoice::byMachine(o.later));
    if (verdict.fault == GameFault::NoDatabase)
      return;
    if (!verdict.game) {
      fputs(invalidAddressReport(image.machine, verdict.outside).c_str(), diagnostics);
      return;
    }
    Game game = *verdict.game;
    const bool plain = o.mode == 'T' && !o.listing.verbose && skipsNothing(o.listing);
    const Reading reading = plain ? readThrough(game) : Reading{.finished = false};
    std::optional<uint16_t> listed;
    bool followed = true;  // to the listing's end
    try {
      OutputStream stream(output, "stdout");
      Listing listing(game, stream, o.mode == 'Z' ? RenderMode::Zxml : RenderMode::Plain,
                      o.listing, diagnostics);
      // The lister streams a text however far it expands, and a listing
      // may be gigabytes (a long token throughout a long text): what a
      // listing writes is bounded by nothing but the disk.  The target
      // follows it only to bounds on its texts, as the programs that build
      // whole texts have, four times higher for the run; so that a spent
      // work budget is work that writes nothing.
      TextBudget texts{.eachText = kMaxTextLength, .left = kListingTextLength};
      listing.printer.renderer.budget = &texts;
      {
        WorkBudgetScope budget(kRunBudget, game.memory);
        listDatabase(listing);
      }
      stream.finish();
    } catch (const TextTooLong&) {
      // As far as the target follows a listing.
      followed = false;
    } catch (const InvalidAddress& fault) {
      listed = fault.address;
      fputs(invalidAddressReport(image.machine, OutsideRead{.address = fault.address,
                                                            .layout = game.layout})
                .c_str(),
            diagnostics);
    }
    // An emptied image is the work budget's stop, not the listing's own.
    if (followed && reading.finished && game.memory.length != 0 &&
        reading.outside != listed)
      abort();
  } catch (const RunStop& stop) {
    fputs(stop.message.c_str(), diagnostics);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  directory = makePrivateDirectory();
  output = memfd_create("listing", MFD_CLOEXEC);
  rlimit size;
  if (getrlimit(RLIMIT_FSIZE, &size) != 0)
    abort();
  size.rlim_cur = kListingOutputBytes;
  if (setrlimit(RLIMIT_FSIZE, &size) != 0)
    abort();
  diagnostics = getenv("DORVANE_FUZZ_STDERR") ? stderr : fopen("/dev/null", "w");
  if (output < 0 || !diagnostics)
    abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2)
    return 0;
  std::vector<std::string> words = {"dorvane",
                                    writeSnapshot(data[1], data + 2, size - 2)};
  for (const std::string& option : optionsFor(data[0]))
    words.push_back(option);
  std::vector<const char*> argv;
  for (const std::string& word : words)
    argv.push_back(word.c_str());
  argv.push_back(nullptr);
  // libFuzzer sets its own handler after the target's initialisation.
  static const bool fileSizeIgnored = signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
  if (!fileSizeIgnored || ftruncate(output, 0) != 0 || lseek(output, 0, SEEK_SET) != 0)
    abort();
  const std::vector<int> before = openDescriptors();
  listAsTheProgramDoes(argv);
  checkDescriptors(before);
  return 0;
}
