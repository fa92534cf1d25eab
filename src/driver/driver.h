// The program driver: from the command line to the exit code.
#ifndef DORVANE_DRIVER_DRIVER_H_
#define DORVANE_DRIVER_DRIVER_H_

#include <cstdio>

// usage.cc
/// True when argument 1 is missing or asks for help.
bool usageRequested(int argc, const char* const* argv);
[[noreturn]] void showUsage(const char* programName);

// options.cc
void parseCommandLine(int argc, const char* const* argv);

// files.cc
void openOutput();
void closeFiles(FILE* input);

// listing_road.cc
void listDatabase();

// play.cc
[[noreturn]] void playGame();

// driver.cc
/// Puts every module-level record back to its state at start-up, so that
/// one process can run several times (tests, fuzzing).
void resetRunState();

/// The whole run; returns the exit code.  main() is a thin wrapper.
int runDorvane(int argc, const char* const* argv);

#endif  // DORVANE_DRIVER_DRIVER_H_
