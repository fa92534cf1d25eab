#include "driver/driver.h"

#include <cerrno>
#include <cstdio>

#include "driver/options.h"
#include "game/game.h"
#include "image/database_header.h"
#include "image/memory_image.h"
#include "image/stop.h"
#include "listing/listing.h"
#include "text/output_stream.h"
#include "text/render.h"

namespace {

// The open snapshot, so that a stopped run can close it.
FILE* input = nullptr;

int runToEnd(int argc, const char* const* argv) {
  if (usageRequested(argc, argv))
    showUsage(argc > 0 ? argv[0] : "dorvane");
  parseCommandLine(argc, argv);
  openOutput();
  input = loadSnapshot(options.inputPath.c_str());
  locateDatabase(options.inputPath.c_str(), options.programName.c_str());
  readDatabaseHeader();
  switch (options.mode) {
    case 'R':
      playGame();
    case 'T':
    case 'Z':
      listDatabase();
      break;
  }
  FILE* closing = input;
  input = nullptr;  // closed below whatever comes of it
  closeFiles(closing);
  return 0;
}

// A stopped run still releases its files, since one process may run many
// times.  What was written before the stop stays written.
void releaseFiles() {
  fflush(out);
  if (out != stdout) {
    fclose(out);
    out = stdout;
  }
  if (input) {
    fclose(input);
    input = nullptr;
  }
}

// A write to standard output that was lost (a full disk, say) must not end
// as success.
int checkStandardOutput(int exitCode) {
  errno = EIO;
  bool failed = fflush(stdout) != 0;
  failed = ferror(stdout) != 0 || failed;
  if (!failed)
    return exitCode;
  reportSystemError("stdout", errno);
  return 1;
}

}  // namespace

void resetRunState() {
  options = Options();
  image = MemoryImage();
  dbVersion = 0;
  header = DatabaseHeader();
  out = stdout;
  column = 0;
  indent = 0;
  resetRender();
  resetListing();
  resetGameModule();
}

int runDorvane(int argc, const char* const* argv) {
  resetRunState();
  int exitCode;
  try {
    exitCode = runToEnd(argc, argv);
  } catch (const RunStop& stop) {
    releaseFiles();
    exitCode = stop.exitCode;
  }
  return checkStandardOutput(exitCode);
}
