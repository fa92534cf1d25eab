// What the fuzz targets do around a run of the program's own code.
#ifndef DORVANE_FUZZ_OPEN_FILES_H_
#define DORVANE_FUZZ_OPEN_FILES_H_

/// Sends the program's diagnostics to /dev/null, unless the environment
/// sets DORVANE_FUZZ_STDERR.  The fuzzer's own reports and the sanitizers'
/// keep the real standard error.
void silenceDiagnostics();

/// Starts noting the files that the program opens and closes.
void watchOpenFiles();

/// Aborts, as a finding, when a file opened since watchOpenFiles() is still
/// open: one process may run many times, and every run must close what it
/// opened, however it ends.  Stops noting.
void checkNoFileLeftOpen();

#endif  // DORVANE_FUZZ_OPEN_FILES_H_
