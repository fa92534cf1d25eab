// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/export/exporter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "apps/common/load_notes.h"
#include "apps/export/command_line.h"
#include "base/stop.h"
#include "base/version.h"
#include "export/export.h"
#include "formats/formats.h"
#include "text/output_stream.h"

namespace dorvane::apps::exporter {

namespace {

// The name the messages of the lower layers begin with.
const std::string kProgramName = "dorvane-export";

// Standard output, or the -o file.  json, map and snapshot open it only
// once the export is made, so that a failed run leaves an existing file
// as it was; the catalogue writes as it goes.
struct Destination {
  std::unique_ptr<text::OutputStream> stream;
  int ownedFd = -1;
  std::string path;
  ~Destination() {
    if (ownedFd >= 0)
      close(ownedFd);
  }
};

void openDestination(const ExportCommand& c, const ExportStreams& streams,
                     Destination& d) {
  if (c.outputPath.empty()) {
    d.stream = std::make_unique<text::OutputStream>(streams.output, "stdout");
    return;
  }
  const int fd = open(c.outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0)
    base::stopRun(1, base::systemErrorReport(c.outputPath, errno));
  d.ownedFd = fd;
  d.path = c.outputPath;
  d.stream = std::make_unique<text::OutputStream>(fd, c.outputPath);
}

// Closed here, so that a failure to close is reported.
void closeDestination(Destination& d) {
  d.stream->finish();
  if (d.ownedFd >= 0) {
    const int fd = d.ownedFd;
    d.ownedFd = -1;
    if (close(fd) != 0)
      base::stopRun(1, base::systemErrorReport(d.path, errno));
  }
}

void writeAll(const ExportCommand& c, const ExportStreams& streams,
              Destination& d, const std::string& bytes) {
  openDestination(c, streams, d);
  d.stream->write(bytes.data(), bytes.size());
  closeDestination(d);
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  return stat(a.c_str(), &first) == 0 && S_ISREG(first.st_mode) &&
         stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// Writing an export over its own game would lose the game.
void refuseOutputOverInput(const ExportCommand& c) {
  if (!c.outputPath.empty() && sameFile(c.inputs[0], c.outputPath))
    base::stopRun(1, "dorvane-export: -o " + c.outputPath +
                   " is the input file; it is left as it is\n");
}

struct Input {
  std::string path;
  formats::LoadedImage image;
};

Input loadInput(const ExportCommand& c, FILE* notes) {
  return {c.inputs[0],
          apps::loadProgram(c.inputs[0], formats::LoadChoice{c.program}, notes)};
}

// The document as JSON text: indented, UTF-8 as it is, and a file name
// that is no UTF-8 with its bad bytes replaced rather than refused.
std::string jsonText(const nlohmann::ordered_json& document) {
  return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
         "\n";
}

std::string exportJson(const ExportCommand& c, FILE* notes) {
  const Input input = loadInput(c, notes);
  const quill::Game game = exports::openExportGame(input.image, input.path, c.layout);
  try {
    return jsonText(exports::databaseDocument(game, {input.path, input.image.format, c.program}));
  } catch (const base::InvalidAddress& fault) {
    base::stopRun(1, exports::outsideMemoryReport(input.path, game, fault.address));
  }
}

std::string exportMap(const ExportCommand& c, FILE* notes) {
  const Input input = loadInput(c, notes);
  const quill::Game game = exports::openExportGame(input.image, input.path, c.layout);
  std::string graph;
  try {
    graph = exports::mapGraph(game);
  } catch (const base::InvalidAddress& fault) {
    base::stopRun(1, exports::outsideMemoryReport(input.path, game, fault.address));
  }
  if (!c.svg)
    return graph;
  const std::string dot = exports::findOnPath("dot", getenv("PATH"));
  if (dot.empty())
    base::stopRun(1,
                  "dorvane-export: --svg needs Graphviz's dot, which is not on "
                  "PATH; install it with: apt-get install graphviz\n");
  return exports::renderSvg(kProgramName, dot, graph);
}

std::string exportSnapshot(const ExportCommand& c, FILE* notes) {
  const std::optional<exports::SnapshotKind> kind = exports::snapshotKindOf(c.outputPath);
  if (!kind)
    base::stopRun(1, "dorvane-export: " + c.outputPath +
                   ": the snapshot's kind comes from its extension: .z80, "
                   ".szx or .sna\n");
  const Input input = loadInput(c, notes);
  const std::vector<uint8_t> bytes = exports::writeSnapshot(input.image, *kind, input.path);
  return std::string(bytes.begin(), bytes.end());
}

// A database that reads outside memory still makes a story: it stops
// there in play, as dorvane-play does.
std::string exportInform(const ExportCommand& c, FILE* notes) {
  const Input input = loadInput(c, notes);
  const quill::Game game = exports::openExportGame(input.image, input.path, c.layout);
  const std::string play = "dorvane-play --reflow --seed " + std::to_string(c.seed);
  return exports::informSource(game,
                               {.seed = c.seed,
                                .scripted = c.noWait,
                                .sourceName = input.path,
                                .writtenBy = kProgramName + " " DORVANE_VERSION,
                                .playCommand = play + (c.noWait ? " --no-wait" : "")});
}

// The compiler is looked for first: without it there is nothing to do.
void exportZ5(const ExportCommand& c, const ExportStreams& streams, Destination& d,
              FILE* notes) {
  const std::string compiler = exports::findInformCompiler(c.compiler, getenv("PATH"));
  if (compiler.empty() && !c.compiler.empty())
    base::stopRun(1, "dorvane-export: --inform " + c.compiler + ": not found on PATH\n");
  if (compiler.empty())
    base::stopRun(
        1,
        "dorvane-export: z5 needs the Inform 6 compiler, inform6, which is not "
        "on PATH; install it with: apt-get install inform6-compiler (or name it "
        "with --inform PATH)\n");
  const std::string source = exportInform(c, notes);
  const std::vector<uint8_t> story =
      exports::compileStory(kProgramName, source, c.outputPath, compiler, streams.errors);
  if (c.outputPath.empty())
    writeAll(c, streams, d, std::string(story.begin(), story.end()));
}

void exportCatalog(const ExportCommand& c, const ExportStreams& streams,
                   Destination& d) {
  openDestination(c, streams, d);
  exports::CatalogOptions options;
  options.layout = c.layout;
  options.jobs = c.jobs;
  struct stat output;
  if (d.ownedFd >= 0 && fstat(d.ownedFd, &output) == 0)
    options.skip = std::make_pair(output.st_dev, output.st_ino);
  exports::writeCatalog(c.inputs, options, *d.stream);
  closeDestination(d);
}

void run(int argc, const char* const* argv, const ExportStreams& streams,
         Destination& d) {
  const ExportCommand c = parseExportCommand(argc, argv);
  if (c.help || c.version) {
    const std::string text = c.version ? "dorvane-export " DORVANE_VERSION "\n"
                                       : helpText(c.subcommand);
    ExportCommand toStdout;
    writeAll(toStdout, streams, d, text);
    return;
  }
  FILE* notes = streams.errors;
  switch (c.subcommand) {
    case Subcommand::Json:
      refuseOutputOverInput(c);
      writeAll(c, streams, d, exportJson(c, notes));
      return;
    case Subcommand::Map:
      refuseOutputOverInput(c);
      writeAll(c, streams, d, exportMap(c, notes));
      return;
    case Subcommand::Snapshot:
      refuseOutputOverInput(c);
      writeAll(c, streams, d, exportSnapshot(c, notes));
      return;
    case Subcommand::Catalog:
      exportCatalog(c, streams, d);
      return;
    case Subcommand::Inform:
      refuseOutputOverInput(c);
      writeAll(c, streams, d, exportInform(c, notes));
      return;
    case Subcommand::Z5:
      refuseOutputOverInput(c);
      exportZ5(c, streams, d, notes);
      return;
    case Subcommand::None:
      return;
  }
}

}  // namespace

int runExporter(int argc, const char* const* argv, const ExportStreams& streams) {
  Destination d;
  try {
    run(argc, argv, streams, d);
    return 0;
  } catch (const base::RunStop& stop) {
    return text::endStoppedRun(stop, d.stream.get(), streams.errors);
  }
}

}  // namespace dorvane::apps::exporter
