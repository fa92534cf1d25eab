/*
 * Reports failures on standard error, leaving out the path when it is empty, and ends a run by
 * throwing the exit code.
 */
#include "image/stop.h"

#include <cstring>

const char kUnexpectedEnd[] = "unexpected end of file";

void stopRun(int exitCode) {
  throw RunStop{exitCode};
}

static void report(const char* path, const char* text) {
  if (path[0] == '\0')
    fprintf(stderr, "%s\n", text);
  else
    fprintf(stderr, "%s: %s\n", path, text);
}

void reportSystemError(const char* path, int err) {
  report(path, strerror(err));
}

void reportShortRead(const char* path) {
  report(path, kUnexpectedEnd);
}
