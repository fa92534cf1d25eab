// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/dorvane/driver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>

#include "apps/common/load_notes.h"
#include "apps/dorvane/options.h"
#include "base/stop.h"
#include "formats/formats.h"
#include "listing/listing.h"
#include "quill/game.h"
#include "text/output_stream.h"
#include "text/printer.h"
#include "walkthrough/walkthrough.h"

namespace dorvane::apps::lister {

namespace {

// The -O file is opened before the snapshot is read and emptied at its
// first byte: a path naming the snapshot itself would destroy it.
bool namesInputFile(const Options& o) {
  struct stat input, output;
  return stat(o.inputPath.c_str(), &input) == 0 && S_ISREG(input.st_mode) &&
         stat(o.outputPath.c_str(), &output) == 0 &&
         input.st_dev == output.st_dev && input.st_ino == output.st_ino;
}

// The listing or the game's text: standard output, or the -O file, opened
// before the input is read, so that an unwritable path fails first.  The
// file is not emptied until its first byte is written, or the run ends
// well having written none: a run that stops before then leaves yesterday's
// listing as it was.  No temporary file and no rename, so that a path
// naming a symbolic link, a device or a FIFO is written through.
struct Destination {
  std::unique_ptr<text::OutputStream> stream;
  int ownedFd = -1;
  ~Destination() {
    if (ownedFd >= 0)
      close(ownedFd);
  }
};

void openOutput(const Options& o, const RunStreams& streams, Destination& d) {
  if (o.hasOutputPath) {
    if (namesInputFile(o))
      base::stopRun(1, o.programName + ": -O" + o.outputPath +
                     " is the input file; it is left as it is\n");
    const int fd = open(o.outputPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
      base::stopRun(1, base::systemErrorReport(o.outputPath, errno));
    d.ownedFd = fd;
    d.stream = std::make_unique<text::OutputStream>(fd, o.outputPath);
    d.stream->emptyBeforeFirstWrite();
    return;
  }
  d.stream = std::make_unique<text::OutputStream>(streams.output, "stdout");
  if (o.mode == '5' && o.forceStdout == 0)
    base::stopRun(0, o.programName +
                   ": Z-Code files are not written to standard output. If "
                   "this is really\nwhat you want to do, use the -C option.\n\n");
}

// The -O file is closed here, so that a failure to close is reported.
void closeOutput(const Options& o, Destination& d) {
  d.stream->finish();
  if (d.ownedFd >= 0) {
    const int fd = d.ownedFd;
    d.ownedFd = -1;
    if (close(fd) != 0)
      base::stopRun(1, base::systemErrorReport(o.outputPath, errno));
  }
}

void playGame(const quill::Game& game, text::Output& out, FILE* input) {
  text::Printer printer(game, out);
  walkthrough::WalkThrough walk(printer, input);
  walk.random.state = 1;
  walkthrough::resetGame(walk);
  walkthrough::runGame(walk);
}

void runWithGame(const Options& o, const quill::Game& game, text::OutputStream& stream,
                 const RunStreams& streams) {
  // A game renders its text as the plain listing does.
  text::Output out = text::outputFor(game, stream, o.mode == 'R' ? 'T' : o.mode);
  out.running = o.running;
  switch (o.mode) {
    case 'R':
      playGame(game, out, streams.input);
      break;
    case 'T':
    case 'Z': {
      listing::Listing listing(game, out, o.listing, streams.errors);
      listing::listDatabase(listing);
      break;
    }
  }
}

void runToEnd(int argc, const char* const* argv, const RunStreams& streams,
              Destination& destination) {
  FILE* err = streams.errors;
  if (usageRequested(argc, argv))
    showUsage(argc > 0 ? argv[0] : "dorvane", err);
  const Options o = parseCommandLine(argc, argv, err);
  openOutput(o, streams, destination);
  const formats::LoadedImage image = apps::loadProgram(o.inputPath, {}, err);
  const std::optional<uint16_t> header = quill::locateDatabase(image.machine, image.memory);
  if (!header)
    base::stopRun(1, o.inputPath + " does not seem to be a valid Quill .SNA file. If you\n"
                             "know it is, you have found a bug in " +
                   o.programName + ".\n");
  if (image.machine == formats::Machine::Spectrum)
    fputs("Quill signature found.\n", err);
  const quill::Layout layout = quill::chooseLayout(image.machine, o.later);
  try {
    const quill::Game game = quill::openGame(image, layout, *header);
    runWithGame(o, game, *destination.stream, streams);
  } catch (const base::InvalidAddress& fault) {
    base::stopRun(1, quill::invalidAddressReport(image.machine, layout, fault.address));
  }
  closeOutput(o, destination);
}

}  // namespace

int runDorvane(int argc, const char* const* argv, const RunStreams& streams) {
  Destination destination;
  try {
    runToEnd(argc, argv, streams, destination);
    return 0;
  } catch (const base::RunStop& stop) {
    return text::endStoppedRun(stop, destination.stream.get(), streams.errors);
  }
}

}  // namespace dorvane::apps::lister
