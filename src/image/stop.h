// How the run ends early.  Code that a test calls in-process never exits:
// it writes its message and throws, and main() turns the throw into the
// exit code after flushing what was already written.
#ifndef DORVANE_IMAGE_STOP_H_
#define DORVANE_IMAGE_STOP_H_

#include <cstdio>

struct RunStop {
  int exitCode;
};

[[noreturn]] void stopRun(int exitCode);

/// Writes "path: text\n" for the error `err` to standard error (only the
/// text when the path is empty).
void reportSystemError(const char* path, int err);

/// The text for a read that came up short because the file simply ended.
extern const char kUnexpectedEnd[];

/// Writes "path: unexpected end of file\n" to standard error.
void reportShortRead(const char* path);

#endif  // DORVANE_IMAGE_STOP_H_
