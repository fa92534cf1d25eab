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

int runToEnd(int argc, const char* const* argv) {
  if (usageRequested(argc, argv))
    showUsage(argc > 0 ? argv[0] : "dorvane");
  parseCommandLine(argc, argv);
  openOutput();
  FILE* input = loadSnapshot(options.inputPath.c_str());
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
  closeFiles(input);
  return 0;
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
    // What was written before the stop stays written.
    fflush(out);
    exitCode = stop.exitCode;
  }
  return checkStandardOutput(exitCode);
}
