// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/standard_streams.h"
#include "exporter/exporter.h"

// Prepares the standard streams first, then runs the exporter on them.
int main(int argc, char** argv) {
  prepareStandardStreams();
  return runExporter(argc, argv);
}
