// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/dorvane/driver.h"

#include <cstdio>

#include "apps/common/load_notes.h"
#include "apps/common/program.h"
#include "apps/common/story_export.h"
#include "apps/dorvane/faults.h"
#include "apps/dorvane/options.h"
#include "base/stop.h"
#include "formats/formats.h"
#include "listing/listing.h"
#include "quill/open_game.h"
#include "story/story.h"
#include "text/output_file.h"
#include "text/output_stream.h"
#include "walkthrough/walkthrough.h"

namespace dorvane::apps::lister {

namespace {

// The listing or the game's text: standard output, or the -O file, opened
// before the input is read, so that an unwritable path fails first.  The
// file is not emptied until its first byte is written, or the run ends
// well having written none: a run that stops before then leaves yesterday's
// listing as it was.
void openOutput(const Options& o, const RunStreams& streams, text::OutputFile& output) {
  if (o.hasOutputPath) {
    // Emptied at its first byte, a path naming the snapshot itself would
    // destroy it.
    if (text::sameFile(o.inputPath, o.outputPath))
      base::stopRun(kExitFailure, o.programName + ": " +
                                      text::inputFileRefusal("-O" + o.outputPath) + "\n");
    output.open(o.outputPath, text::Emptying::AtFirstByte);
    return;
  }
  output.openStandard(streams.output);
  if (o.mode == '5' && o.forceStdout == 0)
    base::stopRun(kExitSuccess,
                  o.programName +
                      ": Z-Code files are not written to standard output. If "
                      "this is really\nwhat you want to do, use the -C option.\n\n");
}

void walkThroughGame(const quill::Game& game, text::OutputStream& stream, FILE* input) {
  walkthrough::WalkThrough walk(game, stream, input);
  walk.random.state = 1;
  walkthrough::resetGame(walk);
  walkthrough::runGame(walk);
}

// The story is the one dorvane-export z5 writes for the game.  Written
// through the -O file like a listing, so that a failure leaves an existing
// file as it was, and a link or FIFO is written through.
void writeStory(const Options& o, const quill::Game& game, text::OutputStream& stream,
                const std::string& compiler, FILE* err) {
  const std::string program = informProgram(game, {.gamePath = o.inputPath}, kLister);
  if (o.mode == 'I') {
    stream.write(program.data(), program.size());
    return;
  }
  const std::vector<uint8_t> bytes = story::compileStory(kLister, program, compiler, err);
  stream.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void runWithGame(const Options& o, const quill::Game& game, text::OutputStream& stream,
                 const RunStreams& streams, const std::string& compiler) {
  switch (o.mode) {
    case 'R': walkThroughGame(game, stream, streams.input); break;
    case 'T':
    case 'Z': {
      const listing::RenderMode mode =
          o.mode == 'Z' ? listing::RenderMode::Zxml : listing::RenderMode::Plain;
      listing::Listing listing(game, stream, mode, o.listing, streams.errors);
      listing::listDatabase(listing);
      break;
    }
    case 'I':
    case '5': writeStory(o, game, stream, compiler, streams.errors); break;
  }
}

// --help and --version, on standard output.
void answerStandardRequest(StandardRequest request, const char* programName,
                           const RunStreams& streams, text::OutputFile& output) {
  output.openStandard(streams.output);
  const std::string text =
      request == StandardRequest::Help ? usageText(programName) : versionLine(kLister);
  output.stream()->write(text.data(), text.size());
  output.close();
}

void runToEnd(int argc, const char* const* argv, const RunStreams& streams,
              text::OutputFile& output) {
  FILE* err = streams.errors;
  const char* programName = argc > 0 ? argv[0] : kLister;
  if (const StandardRequest request = standardRequest(argc, argv);
      request != StandardRequest::None) {
    answerStandardRequest(request, programName, streams, output);
    return;
  }
  if (usageRequested(argc, argv))
    showUsage(programName, err);
  const Options o = parseCommandLine(argc, argv, err);
  openOutput(o, streams, output);
  // Without the compiler there is no story to make: said before the
  // snapshot is read.
  const std::string compiler =
      o.mode == '5' ? informCompilerOnPath(o.programName + ": -T5", "") : "";
  const formats::LoadedImage image = apps::loadProgram(o.inputPath, {}, err);
  const quill::GameVerdict verdict =
      quill::openGame(image, quill::LayoutChoice::byMachine(o.later));
  if (verdict.fault == quill::GameFault::NoDatabase)
    base::stopRun(kExitFailure, noDatabaseReport(o.inputPath, o.programName, image));
  if (image.machine == formats::Machine::Spectrum)
    fputs("Quill signature found.\n", err);
  if (verdict.earlyLeftMemory)
    fprintf(err, "%s: read in the later layout (-L): the early one does not fit.\n",
            o.inputPath.c_str());
  // The machine's rule forces no layout and checks nothing: what is left
  // is a header outside memory.
  if (!verdict.game)
    base::stopRun(kExitFailure, invalidAddressReport(image.machine, verdict.outside));
  const quill::Game& game = *verdict.game;
  try {
    runWithGame(o, game, *output.stream(), streams, compiler);
  } catch (const base::InvalidAddress& fault) {
    base::stopRun(
        kExitFailure,
        invalidAddressReport(image.machine, quill::OutsideRead{.address = fault.address,
                                                               .layout = game.layout}));
  }
  output.close();
}

}  // namespace

int runDorvane(int argc, const char* const* argv, const RunStreams& streams) {
  text::OutputFile output;
  return runProgram(output, streams.errors,
                    [&] { runToEnd(argc, argv, streams, output); });
}

}  // namespace dorvane::apps::lister
