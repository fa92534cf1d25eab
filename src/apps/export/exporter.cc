// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/export/exporter.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/common/game_report.h"
#include "apps/common/load_notes.h"
#include "apps/common/program.h"
#include "apps/common/story_export.h"
#include "apps/export/command_line.h"
#include "base/memory.h"
#include "base/program_path.h"
#include "base/stop.h"
#include "export/export.h"
#include "formats/formats.h"
#include "quill/open_game.h"
#include "story/story.h"
#include "text/output_file.h"
#include "text/text_budget.h"

namespace dorvane::apps::exporter {

namespace {

// The name the messages of the lower layers begin with.
const std::string kProgramName = kExporter;

// Standard output, or the -o file.  Every export but the catalogue opens
// it only once the export is made (the story too, compiled elsewhere), so
// that a failed run leaves an existing file as it was; the catalogue
// writes as it goes.
void openDestination(const ExportCommand& c, const ExportStreams& streams,
                     text::OutputFile& output) {
  // Both branches leave output open and ready to write. An empty outputPath selects the descriptor
  // in streams.output, which is 1 unless the caller gave another.
  if (c.outputPath.empty())
    output.openStandard(streams.output);
  else
    output.open(c.outputPath, text::Emptying::AtOpen);
}

// Takes the whole export as one string, so everything that makes the bytes has already succeeded
// when the destination is opened.
void writeAll(const ExportCommand& c, const ExportStreams& streams,
              text::OutputFile& output, const std::string& bytes) {
  openDestination(c, streams, output);
  // The size is passed along because snapshots and Z-machine stories travel in the same string
  // type as text and may hold zero bytes.
  output.stream()->write(bytes.data(), bytes.size());
  output.close();
}

// Writing an export over its own game would lose the game; a catalogue
// has a game in each file it is given.
void refuseOutputOverInput(const ExportCommand& c) {
  if (c.outputPath.empty())
    return;
  // Only the PATHs themselves are compared, not the files beneath a directory; for those,
  // exportCatalog hands the output's device and inode to writeCatalog.
  for (const std::string& input : c.inputs)
    if (text::sameFile(input, c.outputPath))
      base::stopRun(
          kExitFailure,
          kProgramName + ": " + text::inputFileRefusal("-o " + c.outputPath) + "\n");
}

// Keeps the image together with the path it came from, since the messages and several exports need
// both.
struct Input {
  std::string path;
  formats::LoadedImage image;
  std::string place() const { return placeOf(image, path); }
};

// Takes inputs[0] unchecked, so the command must hold at least one input. Loading notes go to the
// given stream, never into the export.
Input loadInput(const ExportCommand& c, FILE* notes) {
  return {c.inputs[0], apps::loadProgram(c.inputs[0], formats::LoadChoice{c.program},
                                         notes, kProgramName)};
}

// Applies the --layout choice to the loaded image. A refused image ends the run here, so callers
// receive a usable game and need no check of their own.
quill::Game openInputGame(const Input& input, const ExportCommand& c) {
  quill::GameVerdict verdict = quill::openGame(input.image, c.layout);
  if (!verdict.game)
    base::stopRun(kExitFailure, gameFaultReport(verdict, input.place()) + "\n");
  // Reached only when the verdict holds a game; it is moved out because the verdict is a local
  // about to go.
  return std::move(*verdict.game);
}

// A read outside the image part way through an export.
[[noreturn]] void stopOutside(const Input& input, const quill::Game& game,
                              uint16_t address) {
  // The layout goes with the address because the description is made from both.
  const quill::OutsideRead read{.address = address, .layout = game.layout};
  base::stopRun(kExitFailure, input.place() + ": " + describe(read) + "\n");
}

// Ends the run with the input's place before the fault. As it never returns, the catch blocks that
// call it need no return value.
[[noreturn]] void stopTooLong(const Input& input, const text::TextTooLong& fault) {
  base::stopRun(kExitFailure, input.place() + ": " + text::describe(fault) + "\n");
}

// The document as JSON text: indented, UTF-8 as it is, and a file name
// that is no UTF-8 with its bad bytes replaced rather than refused.
std::string jsonText(const nlohmann::ordered_json& document) {
  return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
         "\n";
}

// The input and the game are made outside the try block because the handlers need them to say
// where the fault lies. A fault ends the run before anything is written.
std::string exportJson(const ExportCommand& c, FILE* notes) {
  const Input input = loadInput(c, notes);
  const quill::Game game = openInputGame(input, c);
  try {
    return jsonText(exports::databaseDocument(game, {input.path, input.image.format, c.program}));
  } catch (const base::InvalidAddress& fault) {
    stopOutside(input, game, fault.address);
  } catch (const text::TextTooLong& fault) {
    stopTooLong(input, fault);
  }
}

std::string exportMap(const ExportCommand& c, FILE* notes) {
  const Input input = loadInput(c, notes);
  const quill::Game game = openInputGame(input, c);
  // Declared outside the try block so that rendering, which comes after it, is not covered by
  // these handlers.
  std::string graph;
  try {
    graph = exports::mapGraph(game);
  } catch (const base::InvalidAddress& fault) {
    stopOutside(input, game, fault.address);
  } catch (const text::TextTooLong& fault) {
    stopTooLong(input, fault);
  }
  if (!c.svg)
    return graph;
  // The search for dot comes after the graph is made, so a game that cannot be exported is
  // reported before a missing dot. Without --svg, dot is not needed at all.
  const std::string dot = base::findOnPath("dot", getenv("PATH"));
  if (dot.empty())
    base::stopRun(1,
                  "dorvane-export: --svg needs Graphviz's dot, which is not on "
                  "PATH; install it with: apt-get install graphviz\n");
  return exports::renderSvg(kProgramName, dot, graph);
}

std::string exportSnapshot(const ExportCommand& c, FILE* notes) {
  // The kind is settled from the output name before the game is loaded, so a wrong extension is
  // refused without reading the input.
  const std::optional<exports::SnapshotKind> kind = exports::snapshotKindOf(c.outputPath);
  if (!kind)
    base::stopRun(kExitFailure,
                  std::string(kExporter) + ": " + c.outputPath +
                      ": the snapshot's kind comes from its extension: .z80, "
                      ".szx or .sna\n");
  const Input input = loadInput(c, notes);
  const std::vector<uint8_t> bytes = exports::writeSnapshot(input.image, *kind, input.path);
  // Copies byte for byte, zero bytes included, to fit the string that run hands to writeAll.
  return std::string(bytes.begin(), bytes.end());
}

// A database that reads outside memory still makes a story: it stops
// there in play, as dorvane-play does.
std::string exportInform(const ExportCommand& c, FILE* notes) {
  // Serves both inform and z5, which compiles the text returned here.
  const Input input = loadInput(c, notes);
  const quill::Game game = openInputGame(input, c);
  // This is a warning only: it goes to the notes and the program is still made.
  if (const std::optional<uint16_t> entry = exports::endlessFrameEntry(game))
    fprintf(notes,
            "%s: warning: %s: the process table's entry at %s describes the location "
            "whatever the state; the story loops without asking for input, as the game "
            "does on its machine\n",
            kExporter, input.place().c_str(), base::hexAddress(*entry).c_str());
  try {
    return informProgram(game, {.gamePath = input.path, .seed = c.seed, .noWait = c.noWait},
                         kProgramName);
  } catch (const text::TextTooLong& fault) {
    stopTooLong(input, fault);
  }
}

// The compiler is looked for first: without it there is nothing to do.
std::string compilerFor(const ExportCommand& c) {
  // Without --inform the default compiler is looked for; the two strings passed are the start of
  // the message and a hint about the option.
  if (c.compiler.empty())
    return informCompilerOnPath(kProgramName + ": z5",
                                " (or name it with --inform PATH)");
  // An empty result means that the compiler named by the user was not found, which ends the run
  // rather than falling back to the default one.
  const std::string compiler = story::findInformCompiler(c.compiler, getenv("PATH"));
  if (compiler.empty())
    base::stopRun(1, "dorvane-export: --inform " + c.compiler + ": not found on PATH\n");
  return compiler;
}

// Writes its own output instead of returning bytes. The order matters: the destination is opened
// by writeAll only after the compiler has been found, the source made and the story compiled.
void exportZ5(const ExportCommand& c, const ExportStreams& streams,
              text::OutputFile& output, FILE* notes) {
  const std::string compiler = compilerFor(c);
  const std::string source = exportInform(c, notes);
  const std::vector<uint8_t> story =
      story::compileStory(kProgramName, source, compiler, streams.errors);
  writeAll(c, streams, output, std::string(story.begin(), story.end()));
}

void exportCatalog(const ExportCommand& c, const ExportStreams& streams,
                   text::OutputFile& output) {
  openDestination(c, streams, output);
  exports::CatalogOptions options;
  options.layout = c.layout;
  options.jobs = c.jobs;
  options.all = c.all;
  struct stat file;
  // Device and inode identify the output whatever path leads to it. This also covers standard
  // output redirected into a file under one of the PATHs, which refuseOutputOverInput cannot see
  // because outputPath is empty. If there is no descriptor or fstat fails, skip stays unset.
  if (output.fileDescriptor() >= 0 && fstat(output.fileDescriptor(), &file) == 0)
    options.skip = std::make_pair(file.st_dev, file.st_ino);
  exports::writeCatalog(c.inputs, options, *output.stream());
  output.close();
}

void run(int argc, const char* const* argv, const ExportStreams& streams,
         text::OutputFile& output) {
  const ExportCommand c = parseExportCommand(argc, argv);
  // Tested before the subcommand because --help and --version end the reading of argv, so the rest
  // of the record may be incomplete. With both set, the version wins.
  if (c.help || c.version) {
    const std::string text = c.version ? versionLine(kExporter) : helpText(c.subcommand);
    // The default ExportCommand has no outputPath, so this text goes to standard output even when
    // -o was read.
    writeAll(ExportCommand{}, streams, output, text);
    return;
  }
  if (c.subcommand == Subcommand::None)
    return;
  // Must come before any export, above all the catalogue, which opens and empties its output
  // before reading its inputs.
  refuseOutputOverInput(c);
  // The catalogue writes as it goes.
  if (c.subcommand == Subcommand::Catalog) {
    exportCatalog(c, streams, output);
    return;
  }
  FILE* notes = streams.errors;
  std::string bytes;
  // Each case that breaks leaves its whole export in bytes for the writeAll below.
  switch (c.subcommand) {
    case Subcommand::Json: bytes = exportJson(c, notes); break;
    case Subcommand::Map: bytes = exportMap(c, notes); break;
    case Subcommand::Snapshot: bytes = exportSnapshot(c, notes); break;
    case Subcommand::Inform: bytes = exportInform(c, notes); break;
    // Returns instead of breaking: the story is already written, and the writeAll below would open
    // the output again with empty bytes.
    case Subcommand::Z5: exportZ5(c, streams, output, notes); return;
    case Subcommand::Catalog:  // above
    case Subcommand::None: return;
  }
  writeAll(c, streams, output, bytes);
}

}  // namespace

// The OutputFile lives here so that runProgram and run work on the same one. It starts unopened,
// as run learns the destination only from the command line.
int runExporter(int argc, const char* const* argv, const ExportStreams& streams) {
  text::OutputFile output;
  return runProgram(
      output, streams.errors, [&] { run(argc, argv, streams, output); }, kProgramName);
}

}  // namespace dorvane::apps::exporter
