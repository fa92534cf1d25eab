// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "apps/common/program.h"
#include "apps/dorvane/options.h"
#include "base/raw_key.h"
#include "base/stop.h"
#include "base/version.h"

namespace dorvane::apps::lister {

namespace {

bool isRegularFile(const char* path) {
  struct stat status;
  return stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

// One key, no echo, no Enter.  Only someone who reads the text on a
// terminal and types at one can be waiting: with the text going into a
// pager or a file, or the keys coming from a script, the pause would hold
// things up for a key nobody knows is wanted.
void waitForKey(FILE* err) {
  if (!isatty(STDIN_FILENO) || !isatty(fileno(err)))
    return;
  base::readRawKey(STDIN_FILENO, -1);
}

}  // namespace

bool usageRequested(int argc, const char* const* argv) {
  if (argc < 2)
    return true;
  const char* arg = argv[1];
  const bool introducer = arg[0] == '-' || arg[0] == '/' || arg[0] == '[';
  if (!introducer)
    return false;
  switch (arg[1]) {
    case '\0':  // '-', '/' or '[' alone
    case 'h':
    case 'H':
    case '/':
    case '?':
      // "/home/..." and "//srv/..." are ordinary absolute paths: a file
      // that exists is read, and only a path that names none asks for help.
      return arg[0] != '/' || !isRegularFile(arg);
  }
  return false;
}

StandardRequest standardRequest(int argc, const char* const* argv) {
  if (argc < 2)
    return StandardRequest::None;
  const std::string arg = argv[1];
  const StandardRequest request = arg == "--help"      ? StandardRequest::Help
                                  : arg == "--version" ? StandardRequest::Version
                                                       : StandardRequest::None;
  struct stat status;
  if (request != StandardRequest::None && stat(argv[1], &status) == 0)
    return StandardRequest::None;
  return request;
}

namespace {

// The text before the pause, and after it.
std::string usageHead(const char* programName) {
  // The version and the date come from the build.
  return std::string("Dorvane v" DORVANE_VERSION
                     ", a lister and player for Quill adventure databases, "
                     "released " DORVANE_RELEASE_DATE
                     "\n"
                     "Console version for Linux and Win32, " DORVANE_RELEASE_DATE
                     "\n\n"
                     "Command format is ") +
         programName +
         " input-file {-Ooutput-file} {-opt -opt ... }\n\n"
         "  Decompiles .SNA snapshots of Quilled games to text.\n"
         "Options are:\n"
         "-TR: Run the game!\n"
         "-TI: Output a source file for Inform\n"
         "-T5: Output a Z5 file for Z-code interpreters\n"
         "-TZ: Outputs text in ZXML (converts Spectrum colour/\n"
         "     flash controls to HTML-style <ATTR> commands).\n";
}

const char kUsageTail[] =
    "-C  : Force output of Z-code to standard output\n"
    "-G  : Make the Z-code file use graphical drawing characters\n"
    "-M  : Make the Z-code file not use colours\n"
    "-L  : Attempt to interpret as a 'later' type Quill file.\n"
    "-O  : Redirect output to a file. If this option is not\n"
    "     present, stdout is used.\n"
    "-Sx : Skip section x. x can be one of:\n"
    "     C - condition tables\n"
    "     O - object texts\n"
    "     M - message texts\n"
    "     N - coNNections\n"
    "     L - location texts\n"
    "     V - vocabulary tables\n"
    "     S - system messages\n"
    "     U - User-defined graphics\n"
    "-V : Verbose. Annotate condition and connection tables\n"
    "    with message, object and location texts.\n"
    "-Q : Quiet (no beeping)\n"
    "Please mail problem reports to dorvane-bugs@example.org\n";

}  // namespace

std::string usageText(const char* programName) {
  return usageHead(programName) + kUsageTail;
}

void showUsage(const char* programName, FILE* err) {
  fputs(usageHead(programName).c_str(), err);
  fputs("[more]", err);
  fflush(err);
  waitForKey(err);
  fputs("\n", err);
  fputs(kUsageTail, err);
  base::stopRun(kExitFailure);
}

}  // namespace dorvane::apps::lister
