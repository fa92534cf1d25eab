// SPDX-License-Identifier: GPL-3.0-or-later
// dorvane-export's inputs: arbitrary files through the json and map
// exports with --layout auto, as src/apps/export runs them (the procedures of
// src/export, the text written to /dev/null), through the game's words
// that --reflow and the stories judge the screen's edge by, and through
// the catalogue, which looks at every program of the file.  Input byte 0
// picks the program (bits 0 and 1: program 1 to 4), byte 1 the file name's
// suffix (some formats are known only by it), and the rest is the file.
//
// Beyond crashes and leaks a run checks what the exports promise: the
// document is JSON that reads back as itself, its texts are UTF-8 as they
// come (only a file's name may need its bad bytes replaced, and here it
// has none), and the catalogue gives the file one line per program, in
// order, or one line when the file cannot be read.
#include <fcntl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "apps/common/load_notes.h"
#include "base/memory.h"
#include "base/stop.h"
#include "descriptors.h"
#include "export/export.h"
#include "formats/formats.h"
#include "formats/input_file.h"
#include "private_directory.h"
#include "quill/open_game.h"
#include "support/layers.h"
#include "text/game_words.h"
#include "text/output_stream.h"
#include "text/text_budget.h"
#include "work_budget.h"

using namespace dorvane::support;

namespace {

// The image target's, so that the two share their seeds.
const char* const kSuffixes[] = {"",        ".tap",    ".tzx",     ".dsk",
                                 ".tap.gz", ".tzx.bz2", ".zip",    ".z80",
                                 ".sna",    ".szx",    ".dsk.gz", ".TZX"};
const size_t kSuffixCount = sizeof kSuffixes / sizeof kSuffixes[0];

std::string directory;
int devNull = -1;
// Notes and diagnostics: /dev/null, unless DORVANE_FUZZ_STDERR is set.
FILE* notes = nullptr;

[[noreturn]] void finding(const char* what) {
  fprintf(stderr, "==== %s\n", what);
  abort();
}

void report(const std::string& message) {
  fputs(message.c_str(), notes);
}

void writeWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = fopen(path.c_str(), "wb");
  if (!file || (!bytes.empty() && fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) ||
      fclose(file) != 0)
    abort();
}

std::string outsideReport(const std::string& path, const Game& game, uint16_t address) {
  return path + ": " + describe(OutsideRead{.address = address, .layout = game.layout}) +
         "\n";
}

void writeOut(const std::string& text) {
  OutputStream stream(devNull, "stdout");
  stream.write(text.data(), text.size());
  stream.finish();
}

// `json` and `map` of one program, and its words, each on a copy of the
// game that its work budget may empty.
void exportProgram(const InputFile& file, int program) {
  const LoadedImage image = loadProgram(file, LoadChoice{program}, notes);
  GameVerdict verdict = openGame(image, LayoutChoice::detect());
  if (!verdict.game) {
    report(file.path + ": " + describe(verdict) + "\n");
    return;
  }
  const Game game = std::move(*verdict.game);
  try {
    Game copy = game;
    std::string text;
    {
      WorkBudgetScope budget(kRunBudget, copy.memory);
      const nlohmann::ordered_json document =
          databaseDocument(copy, {file.path, image.format, program});
      try {
        text = document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
      } catch (const nlohmann::json::type_error&) {
        finding("the document holds a text that is no UTF-8");
      }
      if (nlohmann::ordered_json::parse(text) != document)
        finding("the document does not read back as itself");
    }
    writeOut(text + "\n");
  } catch (const InvalidAddress& fault) {
    report(outsideReport(file.path, game, fault.address));
  } catch (const TextTooLong& fault) {
    report(file.path + ": " + describe(fault) + "\n");
  }
  try {
    Game copy = game;
    std::string graph;
    {
      WorkBudgetScope budget(kRunBudget, copy.memory);
      graph = mapGraph(copy);
    }
    writeOut(graph);
  } catch (const InvalidAddress& fault) {
    report(outsideReport(file.path, game, fault.address));
  } catch (const TextTooLong& fault) {
    report(file.path + ": " + describe(fault) + "\n");
  }
  // Gathered whatever the texts hold: a text outside memory adds no words.
  Game copy = game;
  WorkBudgetScope budget(kRunBudget, copy.memory);
  gameWords(copy);
}

// The catalogue of the file, written where the catalogue reads it: one
// line per program, in order, or one for a file that cannot be read.
void catalogue(const InputFile& file, const std::string& path) {
  OutputStream lines;
  CatalogOptions options;
  options.jobs = 1;
  writeCatalog({path}, options, lines);
  std::vector<nlohmann::json> read;
  const std::string text = lines.text();
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos)
      finding("a catalogue line without its newline");
    read.push_back(nlohmann::json::parse(text.substr(start, end - start)));
    start = end + 1;
  }
  if (read.empty())
    finding("no catalogue line for a file");
  for (const nlohmann::json& line : read)
    if (line["path"] != path)
      finding("a catalogue line names another file");
  if (read.size() == 1 && read[0]["program"].is_null())
    return;  // the file could not be read, or its one program loaded
  Catalogue programs;
  try {
    programs = catalogueOf(file);
  } catch (const LoadFailure&) {
    return;
  }
  if (read.size() != programs.programs.size())
    finding("the catalogue has not one line per program");
  for (size_t i = 0; i < read.size(); ++i)
    if (read[i]["program"] != programs.programs[i].number)
      finding("the catalogue's lines are not the programs in order");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  directory = makePrivateDirectory();
  devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  notes = getenv("DORVANE_FUZZ_STDERR") ? stderr : fopen("/dev/null", "w");
  if (devNull < 0 || !notes)
    abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2)
    return 0;
  const std::string path = directory + "/fuzz" + kSuffixes[data[1] % kSuffixCount];
  const std::vector<uint8_t> bytes(data + 2, data + size);
  const InputFile file = inputFromBytes(path, bytes);
  const std::vector<int> before = openDescriptors();
  try {
    exportProgram(file, 1 + (data[0] & 3));
  } catch (const RunStop& stop) {
    if (stop.exitCode != 1)
      finding("a failed export ends with an exit code other than 1");
    report(stop.message);
  }
  writeWhole(path, bytes);
  catalogue(file, path);
  checkDescriptors(before);
  return 0;
}
