// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of dorvane-export: a subcommand and its options, in
// getopt_long's conventions, as one record.
#ifndef DORVANE_APPS_EXPORT_COMMAND_LINE_H_
#define DORVANE_APPS_EXPORT_COMMAND_LINE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "quill/open_game.h"

namespace dorvane::apps::exporter {

enum class Subcommand { None, Json, Map, Catalog, Snapshot, Inform, Z5 };

struct ExportCommand {
  Subcommand subcommand = Subcommand::None;
  bool help = false;     // --help: of the subcommand, or of the program
  bool version = false;  // --version
  std::vector<std::string> inputs;  // GAME, or catalog's PATHs
  std::string outputPath;           // -o; empty: standard output
  quill::LayoutChoice layout;       // by default told from the bytes
  int program = 1;
  bool svg = false;   // map --svg
  unsigned jobs = 0;  // catalog --jobs; 0: every core
  bool all = false;   // catalog --all
  uint32_t seed = 1;     // inform and z5 --seed
  bool noWait = false;   // inform and z5 --no-wait
  std::string compiler;  // z5 --inform; empty: inform6 on PATH
};

/// The subcommand's name as the user types it.
const char* subcommandName(Subcommand subcommand);

/// Reads argv.  Stops the run (exit code 1) with a message and a pointer
/// to --help when it is malformed; --help and --version end the reading.
ExportCommand parseExportCommand(int argc, const char* const* argv);

/// The help text of a subcommand, or of the program for None.
std::string helpText(Subcommand subcommand);

}  // namespace dorvane::apps::exporter

#endif  // DORVANE_APPS_EXPORT_COMMAND_LINE_H_
