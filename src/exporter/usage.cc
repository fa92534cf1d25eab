#include <string>

#include "base/version.h"
#include "exporter/command_line.h"

namespace {

const char kProgramHelp[] =
    "Usage: dorvane-export SUBCOMMAND [OPTION]... ARGUMENT...\n"
    "Export the Quill database of a snapshot, tape or disk image.\n"
    "\n"
    "Subcommands:\n"
    "  json GAME          the whole database as one JSON document\n"
    "  map GAME           the locations and their exits as a Graphviz graph\n"
    "  catalog PATH...    one JSON line per file or program found under PATHs\n"
    "  snapshot GAME -o OUT  the game's memory as a .z80, .szx or .sna snapshot\n"
    "\n"
    "  -h, --help         show this help, or a subcommand's (SUBCOMMAND --help)\n"
    "      --version      show the version\n"
    "\n"
    "GAME is any file dorvane reads. Output goes to standard output unless -o\n"
    "names a file. The exit code is 0 on success and 1 on any failure.\n";

// Shared by json, map, inform and z5, whose option rows all take these three. Catalog has no
// --program and snapshot no --layout, so those two spell out their own lists. The default of 1 is
// ExportCommand::program's.
const char kGameOptions[] =
    "  -o, --output=FILE  write to FILE instead of standard output\n"
    "      --layout=LAYOUT  auto (the default: told from the database), early,\n"
    "                     later or c64\n"
    "      --program=N    program N of a tape or disk that holds several\n"
    "                     (default 1, the first)\n";

// The closing blank line sets the description apart from the option list that helpText puts
// straight after it.
const char kJsonHelp[] =
    "Usage: dorvane-export json [OPTION]... GAME\n"
    "Write GAME's whole database as one JSON document: header, locations and\n"
    "their connections, objects, messages, system messages, vocabulary, the\n"
    "response and process tables, and the Spectrum's graphics. Texts are\n"
    "Unicode; colour and other controls are listed beside each text. The\n"
    "schema is docs/dorvane-export.schema.json.\n"
    "\n";

// Ends on an option line instead of a blank one, so that --svg and the shared options read as one
// list.
const char kMapHelp[] =
    "Usage: dorvane-export map [OPTION]... GAME\n"
    "Write GAME's locations as a Graphviz graph (DOT): a node per location,\n"
    "an edge per connection labelled with its word, and a dashed edge for\n"
    "each GOTO of the response table labelled with the entry's words.\n"
    "\n"
    "      --svg          render it with Graphviz's dot (apt-get install\n"
    "                     graphviz) and write the SVG instead\n";

// Carries its whole option list, so helpText adds only the --help line. "One per core" is what
// jobs = 0 stands for in ExportCommand; the parser takes 1 to 1024 from the user.
const char kCatalogHelp[] =
    "Usage: dorvane-export catalog [OPTION]... PATH...\n"
    "Write one JSON line for every file under the PATHs (directories are\n"
    "walked recursively, in name order) and every program in it: path,\n"
    "program, machine, format, layout, counts and title of a Quill game, or\n"
    "the reason it is none. Links to directories are not followed. Files\n"
    "are read on every core; the order of the lines does not depend on it.\n"
    "\n"
    "  -o, --output=FILE  write to FILE instead of standard output\n"
    "      --layout=LAYOUT  auto (the default), early, later or c64\n"
    "  -j, --jobs=N       read with N threads (default: one per core)\n";

// Has its own wording for -o because the parser refuses a snapshot without it, whereas the shared
// block offers standard output. The three extensions are also named in exportSnapshot's message,
// so keep the two in step.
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

}  // namespace

std::string helpText(Subcommand subcommand) {
  const std::string help = "  -h, --help         show this help\n";
  switch (subcommand) {
    case Subcommand::Json: return kJsonHelp + std::string(kGameOptions) + help;
    case Subcommand::Map: return kMapHelp + std::string(kGameOptions) + help;
    case Subcommand::Catalog: return kCatalogHelp + help;
    case Subcommand::Snapshot: return kSnapshotHelp + help;
    case Subcommand::None: break;
  }
  return std::string(kProgramHelp) + "\ndorvane-export " DORVANE_VERSION "\n";
}
