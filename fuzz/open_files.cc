#include "open_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

// The program's files are opened and closed through these (the link wraps
// fopen and fclose), so that the target knows which ones a run left open.
// Only a run's own files are watched: the fuzzer opens files too.
namespace {

bool watching = false;
FILE* realStderr = stderr;

std::vector<FILE*>& openFiles() {
  static std::vector<FILE*>* files = new std::vector<FILE*>();
  return *files;
}

}  // namespace

extern "C" FILE* __real_fopen(const char* path, const char* mode);
extern "C" int __real_fclose(FILE* file);

extern "C" FILE* __wrap_fopen(const char* path, const char* mode) {
  FILE* file = __real_fopen(path, mode);
  if (file && watching)
    openFiles().push_back(file);
  return file;
}

extern "C" int __wrap_fclose(FILE* file) {
  std::vector<FILE*>& files = openFiles();
  files.erase(std::remove(files.begin(), files.end(), file), files.end());
  return __real_fclose(file);
}

void silenceDiagnostics() {
  // Reproducing a finding, the program's messages help.
  if (getenv("DORVANE_FUZZ_STDERR"))
    return;
  // The fuzzer took its own copy of the stream at start-up, and the
  // sanitizers write to descriptor 2 directly.
  FILE* sink = __real_fopen("/dev/null", "w");
  if (!sink)
    abort();
  realStderr = stderr;
  stderr = sink;
}

void watchOpenFiles() {
  openFiles().clear();
  watching = true;
}

void checkNoFileLeftOpen() {
  watching = false;
  const size_t left = openFiles().size();
  if (left == 0)
    return;
  fprintf(realStderr, "==== the run left %zu file(s) open\n", left);
  abort();
}
