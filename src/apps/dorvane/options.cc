// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/dorvane/options.h"

#include <cctype>

#include "apps/common/program.h"
#include "base/stop.h"

namespace dorvane::apps::lister {

namespace {

// Turns the arguments into one Options record, taking them from left to right so that a later -T
// can replace an earlier one. selectMode and setOutputPath share the mode, running and
// hasOutputPath fields to keep play and an output file apart. An option that is not recognised
// stops the run, so a returned record came from a command line read to its end.
bool isIntroducer(char c) {
  return c == '-' || c == '/' || c == '[';
}

void warnIgnoringRun(const Options& o, FILE* err) {
  fprintf(err, "%s: -O present. Ignoring -TR\n", o.programName.c_str());
}

void selectMode(Options& o, const char* arg, FILE* err) {
  // The cast keeps toupper defined for bytes above 127. A bare "-T" has the terminator at arg[2],
  // matches no case and ends in the refusal below.
  switch (toupper(static_cast<unsigned char>(arg[2]))) {
    case '5':
      o.mode = '5';
      return;
    case 'I':
      o.mode = 'I';
      return;
    case 'Z':
      o.mode = 'Z';
      return;
    case 'R':
      // -O and a game exclude each other; the first one given wins.
      if (o.hasOutputPath) {
        warnIgnoringRun(o, err);
        return;
      }
      o.mode = 'R';
      o.running = true;
      return;
  }
  const std::string& program = o.programName;
  base::stopRun(kExitFailure,
                program + ": Incorrect -T option. Type " + program + " -H for help \n");
}

void selectSkip(Options& o, const char* arg) {
  listing::ListingOptions& l = o.listing;
  // Only one letter is read, so each section needs its own option: "-SC -SO" skips conditions and
  // objects, "-SCO" conditions alone.
  switch (toupper(static_cast<unsigned char>(arg[2]))) {
    case 'C': l.skipConditions = true; return;
    case 'O': l.skipObjects = true; return;
    case 'M': l.skipMessages = true; return;
    case 'N': l.skipConnections = true; return;
    case 'L': l.skipLocations = true; return;
    case 'V': l.skipVocabulary = true; return;
    case 'S': l.skipSystemMessages = true; return;
    case 'U': l.skipGraphics = true; return;
  }
  base::stopRun(kExitFailure,
                o.programName + ": Syntax error. -S only takes C,O,M,N,L,V,S,U\n");
}

void setOutputPath(Options& o, const char* arg, FILE* err) {
  // The other half of the check in selectMode: a -TR already accepted is undone and the mode
  // returns to the text listing, so -O wins in either order.
  if (o.running) {
    warnIgnoringRun(o, err);
    o.running = false;
    o.mode = 'T';
  }
  o.hasOutputPath = true;
  // The path is joined to the letter: "-Oout.txt" gives "out.txt".
  o.outputPath = arg + 2;
}

}  // namespace

Options parseCommandLine(int argc, const char* const* argv, FILE* err) {
  Options o;
  // Reads argv[0] and argv[1] unchecked, so usageRequested must have ruled out a missing argument
  // first.
  o.programName = argv[0];
  o.inputPath = argv[1];
  for (int i = 2; i < argc; ++i) {
    const char* arg = argv[i];
    // An argument that starts with no introducer is passed over without a warning.
    if (!isIntroducer(arg[0]))
      continue;
    switch (toupper(static_cast<unsigned char>(arg[1]))) {
      case 'C': ++o.forceStdout; break;
      case 'G': break;
      case 'L': o.later = true; break;
      case 'M': break;
      case 'O': setOutputPath(o, arg, err); break;
      case 'Q': break;
      case 'S': selectSkip(o, arg); break;
      case 'T': selectMode(o, arg, err); break;
      case 'V': o.listing.verbose = true; break;
      default:
        base::stopRun(kExitFailure, o.programName + ": Invalid option: " + arg + "\n");
    }
  }
  return o;
}

}  // namespace dorvane::apps::lister
