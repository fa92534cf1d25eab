#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "driver/driver.h"
#include "driver/options.h"
#include "image/stop.h"
#include "text/output_stream.h"

namespace {

// Opening the output empties it, and that comes before the snapshot is
// read: an -O path naming the snapshot itself would destroy it.
bool namesInputFile(const std::string& path) {
  struct stat input, output;
  return stat(options.inputPath.c_str(), &input) == 0 && S_ISREG(input.st_mode) &&
         stat(path.c_str(), &output) == 0 && input.st_dev == output.st_dev &&
         input.st_ino == output.st_ino;
}

}  // namespace

void openOutput() {
  if (options.hasOutputPath) {
    if (namesInputFile(options.outputPath)) {
      fprintf(stderr, "%s: -O%s is the input file; it is left as it is\n",
              options.programName.c_str(), options.outputPath.c_str());
      stopRun(1);
    }
    const char* how = options.mode == '5' ? "wb" : "w";
    FILE* file = fopen(options.outputPath.c_str(), how);
    if (!file) {
      reportSystemError(options.outputPath.c_str(), errno);
      stopRun(1);
    }
    setOutputStream(file);
    return;
  }
  setOutputStream(stdout);
  if (options.mode == '5' && options.forceStdout == 0) {
    fprintf(stderr,
            "%s: Z-Code files are not written to standard output. If this is really\n"
            "what you want to do, use the -C option.\n\n",
            options.programName.c_str());
    stopRun(0);
  }
}

void closeFiles(FILE* input) {
  if (fclose(input) != 0) {
    reportSystemError(options.inputPath.c_str(), errno);
    stopRun(1);
  }
  if (options.hasOutputPath) {
    FILE* file = out;
    out = stdout;  // nothing may be written to the closed file
    // A write lost earlier counts even if the final flush succeeds.
    const bool lostWrite = ferror(file) != 0;
    errno = EIO;
    if (fclose(file) != 0 || lostWrite) {
      reportSystemError(options.outputPath.c_str(), errno);
      stopRun(1);
    }
  }
}
