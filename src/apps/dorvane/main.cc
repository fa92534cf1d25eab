// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/standard_streams.h"
#include "apps/dorvane/driver.h"

// Prepares the standard streams first, then returns one run's exit code.
int main(int argc, char** argv) {
  dorvane::base::prepareStandardStreams();
  return dorvane::apps::lister::runDorvane(argc, argv);
}
