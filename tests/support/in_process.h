// Running pieces of dorvane inside the test process: a fixture's memory
// loaded straight into the image, and the output stream captured in memory.
#ifndef DORVANE_TESTS_SUPPORT_IN_PROCESS_H_
#define DORVANE_TESTS_SUPPORT_IN_PROCESS_H_

#include <cstdio>
#include <string>

#include "support/fixture.h"

/// Resets every global of the program (options, image, header, column,
/// indent, cpcInverse, the game) to its state at start-up, then fills the
/// image from the fixture's memory as loading its snapshot would, sets
/// dbVersion for its layout, locates the database and reads the header.
/// `mode` is the output mode letter ('T' or 'Z').
void loadFixture(Fixture& fixture, char mode = 'T');

/// Points `out` at a memory stream for as long as it lives.
class OutputCapture {
 public:
  OutputCapture();
  ~OutputCapture();
  /// Everything written so far.
  std::string text();

 private:
  FILE* stream_;
  char* buffer_ = nullptr;
  size_t size_ = 0;
  FILE* saved_;
};

#endif  // DORVANE_TESTS_SUPPORT_IN_PROCESS_H_
