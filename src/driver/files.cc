#include <cerrno>
#include <cstdio>

#include "driver/driver.h"
#include "driver/options.h"
#include "image/stop.h"
#include "text/output_stream.h"

void openOutput() {
  if (options.hasOutputPath) {
    const char* how = options.mode == '5' ? "wb" : "w";
    out = fopen(options.outputPath.c_str(), how);
    if (!out) {
      out = stdout;
      reportSystemError(options.outputPath.c_str(), errno);
      stopRun(1);
    }
    return;
  }
  out = stdout;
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
