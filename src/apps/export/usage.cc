// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include "apps/common/program.h"
#include "apps/export/command_line.h"

namespace dorvane::apps::exporter {

namespace {

// Carries its own --help line, so helpText adds only the version line after it; the empty line at
// the end sets that line apart.
const char kProgramHelp[] =
    "Usage: dorvane-export SUBCOMMAND [OPTION]... ARGUMENT...\n"
    "Export the Quill database of a snapshot, tape or disk image.\n"
    "\n"
    "Subcommands:\n"
    "  json GAME          the whole database as one JSON document\n"
    "  map GAME           the locations and their exits as a Graphviz graph\n"
    "  catalog PATH...    one JSON line per file or program found under PATHs\n"
    "  snapshot GAME -o OUT  the game's memory as a .z80, .szx or .sna snapshot\n"
    "  inform GAME        an Inform 6 program that plays the game\n"
    "  z5 GAME            that program compiled to a Z-machine story\n"
    "\n"
    "  -h, --help         show this help, or a subcommand's (SUBCOMMAND --help)\n"
    "      --version      show the version\n"
    "\n"
    "GAME is any file dorvane reads. Output goes to standard output unless -o\n"
    "names a file. The exit code is 0 on success and 1 on any failure.\n"
    "\n";

// Shared by json, map, inform and z5. The default of 1 for --program repeats the initial value in
// ExportCommand, so the two must change together.
const char kGameOptions[] =
    "  -o, --output=FILE  write to FILE instead of standard output\n"
    "      --layout=LAYOUT  auto (the default: told from the database), early,\n"
    "                     later or c64\n"
    "      --program=N    program N of a tape or disk that holds several\n"
    "                     (default 1, the first)\n";

// Ends with an empty line because kGameOptions follows directly and starts the list of options.
const char kJsonHelp[] =
    "Usage: dorvane-export json [OPTION]... GAME\n"
    "Write GAME's whole database as one JSON document: header, locations and\n"
    "their connections, objects, messages, system messages, vocabulary, the\n"
    "response and process tables, and the Spectrum's graphics. Texts are\n"
    "Unicode; colour and other controls are listed beside each text. The\n"
    "schema is docs/dorvane-export.schema.json.\n"
    "\n";

// Ends with --svg and no empty line, so that kGameOptions carries on the same list. The empty line
// stands before --svg instead.
const char kMapHelp[] =
    "Usage: dorvane-export map [OPTION]... GAME\n"
    "Write GAME's locations as a Graphviz graph (DOT): a node per location,\n"
    "an edge per connection labelled with its word, and a dashed edge for\n"
    "each GOTO of the response table labelled with the entry's words.\n"
    "\n"
    "      --svg          render it with Graphviz's dot (apt-get install\n"
    "                     graphviz) and write the SVG instead\n";

// Lists its options in full rather than taking kGameOptions: the catalogue covers every program in
// a file, so --program has no place here. The default for --jobs is the 0 in ExportCommand.
const char kCatalogHelp[] =
    "Usage: dorvane-export catalog [OPTION]... PATH...\n"
    "Write one JSON line for every file under the PATHs (directories are\n"
    "walked recursively, in name order) and every program in it: path,\n"
    "program, machine, format, layout, counts and title of a Quill game, or\n"
    "the reason it is none. Under a directory only files of the kinds GAME\n"
    "may be are listed, known by their extension or their content. Links to\n"
    "directories are not followed. Files are read on every core; the order\n"
    "of the lines does not depend on it.\n"
    "\n"
    "  -o, --output=FILE  write to FILE instead of standard output\n"
    "      --layout=LAYOUT  auto (the default), early, later or c64\n"
    "      --all          list every file under a directory, of any kind\n"
    "  -j, --jobs=N       read with N threads (default: one per core)\n";

// Has its own list because -o is required here, its extension choosing the kind, and because
// --layout would do nothing: exportSnapshot writes the loaded image without opening the Quill
// database.
const char kSnapshotHelp[] =
    "Usage: dorvane-export snapshot [OPTION]... GAME -o OUT\n"
    "Write the memory of GAME (of a tape: the program loaded) as a 48K\n"
    "Spectrum snapshot, of the kind OUT's extension names: .z80, .szx or\n"
    ".sna. The machine waits in a loop with interrupts on, so that emulators\n"
    "take it; dorvane lists OUT as it lists GAME. Only Spectrum games.\n"
    "\n"
    "  -o, --output=OUT   the snapshot to write (needed)\n"
    "      --program=N    program N of a tape or disk that holds several\n"
    "                     (default 1, the first)\n";

// The empty line at the end leads into kGameOptions, with kStoryOptions after it.
const char kInformHelp[] =
    "Usage: dorvane-export inform [OPTION]... GAME\n"
    "Write an Inform 6 program, with no library, that plays GAME as\n"
    "dorvane-play --reflow --seed N plays it: the same texts in the same order,\n"
    "each paragraph wrapped by the interpreter. It holds the game's memory and\n"
    "a runtime that reads it as dorvane-play does; SAVE and LOAD are the\n"
    "interpreter's own. Compile it with inform6, or use z5.\n"
    "\n";

// The promise that a failed compilation writes no story rests on exportZ5, which opens the output
// only after compileStory has returned.
const char kZ5Help[] =
    "Usage: dorvane-export z5 [OPTION]... GAME\n"
    "Write the program of 'inform' compiled to a version 5 Z-machine story for\n"
    "any Z-machine interpreter, such as frotz (dfrotz plays scripts). The\n"
    "compiler is inform6 (apt-get install inform6-compiler); its messages go to\n"
    "standard error, and when it fails no story is written.\n"
    "\n";

// Shared by inform and z5, since both make their program through exportInform. The upper limit of
// the seed is the largest value its uint32_t holds, and the default of 1 repeats ExportCommand.
const char kStoryOptions[] =
    "      --seed=N       start the story's random generator from N, 0 to\n"
    "                     4294967295 (default 1), as dorvane-play --seed\n"
    "      --no-wait      for play from a script (dfrotz < commands): no key is\n"
    "                     waited for, no pause made, the screen never cleared,\n"
    "                     as dorvane-play does with its input from a file\n";

// Kept apart from kStoryOptions because only z5 runs a compiler.
const char kCompilerOption[] =
    "      --inform=PATH  the Inform 6 compiler (default: inform6 on PATH)\n";

}  // namespace

// Joins each text from its parts in a fixed order: the introduction, the shared options, the
// subcommand's further options, then the --help line.
std::string helpText(Subcommand subcommand) {
  // Being a std::string, it also lets the cases below join it to a plain character array with +.
  const std::string help = "  -h, --help         show this help\n";
  switch (subcommand) {
    // The conversion is needed because C++ cannot add two character arrays; once one operand is a
    // std::string, the rest of the chain appends to it.
    case Subcommand::Json: return kJsonHelp + std::string(kGameOptions) + help;
    case Subcommand::Map: return kMapHelp + std::string(kGameOptions) + help;
    case Subcommand::Catalog: return kCatalogHelp + help;
    case Subcommand::Snapshot: return kSnapshotHelp + help;
    case Subcommand::Inform:
      // The + runs from left to right, so converting kGameOptions is enough for kStoryOptions
      // after it to be appended as well.
      return kInformHelp + std::string(kGameOptions) + kStoryOptions + help;
    case Subcommand::Z5:
      return kZ5Help + std::string(kGameOptions) + kStoryOptions + kCompilerOption + help;
    // Leaves the switch for the program's own help, which run also prints for a --help given
    // without a subcommand.
    case Subcommand::None: break;
  }
  // The version line ends it.
  return kProgramHelp + versionLine(kExporter);
}

}  // namespace dorvane::apps::exporter
