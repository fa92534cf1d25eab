// The command line as one record, read by every subsystem.
#ifndef DORVANE_DRIVER_OPTIONS_H_
#define DORVANE_DRIVER_OPTIONS_H_

#include <cstdint>
#include <string>

/// 'T' text listing, 'Z' ZXML listing, 'R' play, 'I' and '5' accepted but
/// silent.  Always upper case.
typedef char OutputMode;

struct Options {
  std::string programName;
  std::string inputPath;
  OutputMode mode = 'T';
  bool running = false;
  bool hasOutputPath = false;
  std::string outputPath;
  uint8_t forceStdout = 0;
  bool verbose = false;
  bool skipConditions = false;
  bool skipObjects = false;
  bool skipMessages = false;
  bool skipConnections = false;
  bool skipLocations = false;
  bool skipVocabulary = false;
  bool skipSystemMessages = false;
  bool skipGraphics = false;
};

extern Options options;

#endif  // DORVANE_DRIVER_OPTIONS_H_
