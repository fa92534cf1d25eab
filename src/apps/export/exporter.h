// SPDX-License-Identifier: GPL-3.0-or-later
// The dorvane-export program: from the command line to the exit code.
//   command_line.cc  the subcommands and their options; usage.cc  --help
//   exporter.cc      the road of a run: the input, the export, the output
#ifndef DORVANE_APPS_EXPORT_EXPORTER_H_
#define DORVANE_APPS_EXPORT_EXPORTER_H_

#include <cstdio>

namespace dorvane::apps::exporter {

/// Where a run writes: the process's own streams, or what a test gives.
struct ExportStreams {
  int output = 1;         // the export, unless -o names a file
  FILE* errors = stderr;  // diagnostics and loading notes
};

/// The whole run; returns the exit code.  Keeps no state between runs.
int runExporter(int argc, const char* const* argv, const ExportStreams& streams = {});

}  // namespace dorvane::apps::exporter

#endif  // DORVANE_APPS_EXPORT_EXPORTER_H_
