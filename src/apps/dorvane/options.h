// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of dorvane as one record.
#ifndef DORVANE_APPS_DORVANE_OPTIONS_H_
#define DORVANE_APPS_DORVANE_OPTIONS_H_

#include <cstdint>
#include <cstdio>
#include <string>

#include "listing/listing.h"

namespace dorvane::apps::lister {

/// 'T' text listing, 'Z' ZXML listing, 'R' play, 'I' the Inform 6 program,
/// '5' the Z5 story.  Always upper case.
typedef char OutputMode;

struct Options {
  std::string programName;
  std::string inputPath;
  OutputMode mode = 'T';
  bool running = false;
  bool hasOutputPath = false;
  std::string outputPath;
  uint8_t forceStdout = 0;
  bool later = false;  // -L: a Spectrum database in the later layout
  listing::ListingOptions listing;
};

/// True when argument 1 is missing or asks for help: "-h", "/?", "[/", a
/// lone "-" and the like.  One that begins with '/' and names an existing
/// regular file is the input path instead.
bool usageRequested(int argc, const char* const* argv);

/// Writes the usage text to `err`, waiting for a key half-way, and stops
/// the run with exit code 1.
[[noreturn]] void showUsage(const char* programName, FILE* err);

/// What a first argument of exactly --help or --version asks for, when
/// no file of that name is there to be read instead.
enum class StandardRequest : uint8_t { None, Help, Version };
StandardRequest standardRequest(int argc, const char* const* argv);

/// The usage text whole, with no pause: what --help writes.
std::string usageText(const char* programName);

/// The options of arguments 2 onward.  Warnings go to `err`; a malformed
/// option stops the run.
Options parseCommandLine(int argc, const char* const* argv, FILE* err);

}  // namespace dorvane::apps::lister

#endif  // DORVANE_APPS_DORVANE_OPTIONS_H_
