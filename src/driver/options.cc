/*
 * Turns the arguments into the shared `options` record and, for -L, sets `dbVersion`. Argument 1
 * is taken as the input path unexamined; each later one that starts with an introducer is
 * dispatched on its second character, without regard to case, and the rest are skipped. Settings
 * take effect from left to right, but -O prevails over -TR in either order. An unknown letter
 * prints a message and ends the run through stopRun.
 */
#include "driver/options.h"

#include <cctype>
#include <cstdio>

#include "driver/driver.h"
#include "image/database_header.h"
#include "image/stop.h"

Options options;

namespace {

bool isIntroducer(char c) {
  return c == '-' || c == '/' || c == '[';
}

void warnIgnoringRun() {
  fprintf(stderr, "%s: -O present. Ignoring -TR\n", options.programName.c_str());
}

void selectMode(const char* arg) {
  const char* program = options.programName.c_str();
  // A bare -T has the terminating zero here, which matches no case and so ends in the error below.
  switch (toupper(static_cast<unsigned char>(arg[2]))) {
    case '5':
      options.mode = '5';
      return;
    case 'I':
      options.mode = 'I';
      return;
    case 'Z':
      options.mode = 'Z';
      return;
    case 'R':
      // -O and a game exclude each other; the first one given wins.
      if (options.hasOutputPath) {
        warnIgnoringRun();
        return;
      }
      options.mode = 'R';
      options.running = true;
      return;
  }
  fprintf(stderr, "%s: Incorrect -T option. Type %s -H for help \n", program, program);
  stopRun(1);
}

void selectSkip(const char* arg) {
  switch (toupper(static_cast<unsigned char>(arg[2]))) {
    case 'C': options.skipConditions = true; return;
    case 'O': options.skipObjects = true; return;
    case 'M': options.skipMessages = true; return;
    case 'N': options.skipConnections = true; return;
    case 'L': options.skipLocations = true; return;
    case 'V': options.skipVocabulary = true; return;
    case 'S': options.skipSystemMessages = true; return;
    case 'U': options.skipGraphics = true; return;
  }
  fprintf(stderr, "%s: Syntax error. -S only takes C,O,M,N,L,V,S,U\n",
          options.programName.c_str());
  stopRun(1);
}

void setOutputPath(const char* arg) {
  // An earlier -TR is undone: "-TR -Ox" leaves mode 'T' with the path "x".
  if (options.running) {
    warnIgnoringRun();
    options.running = false;
    options.mode = 'T';
  }
  options.hasOutputPath = true;
  options.outputPath = arg + 2;
}

}  // namespace

void parseCommandLine(int argc, const char* const* argv) {
  // Reads argv[1] without a test: the caller must first have ruled out a missing argument, as
  // runToEnd does through usageRequested.
  options.programName = argv[0];
  options.inputPath = argv[1];
  for (int i = 2; i < argc; ++i) {
    const char* arg = argv[i];
    if (!isIntroducer(arg[0]))
      continue;
    switch (toupper(static_cast<unsigned char>(arg[1]))) {
      case 'C': ++options.forceStdout; break;
      case 'G': break;
      case 'L': dbVersion = 10; break;
      case 'M': break;
      case 'O': setOutputPath(arg); break;
      case 'Q': break;
      case 'S': selectSkip(arg); break;
      case 'T': selectMode(arg); break;
      case 'V': options.verbose = true; break;
      default:
        fprintf(stderr, "%s: Invalid option: %s\n", options.programName.c_str(), arg);
        stopRun(1);
    }
  }
}
