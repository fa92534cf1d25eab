// SPDX-License-Identifier: GPL-3.0-or-later
// Running pieces of the program inside the test process: a fixture's
// database as a loaded game, and an output that keeps what is written.
#ifndef DORVANE_TESTS_SUPPORT_IN_PROCESS_H_
#define DORVANE_TESTS_SUPPORT_IN_PROCESS_H_

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "formats/formats.h"
#include "listing/listing.h"
#include "quill/game.h"
#include "support/fixture.h"
#include "text/output_stream.h"
#include "text/printer.h"

namespace dorvane::support {

/// The layout a fixture was built in.
Layout layoutOf(const Fixture& fixture);

/// The fixture's database as loading its snapshot would give it: the
/// machine's window of its memory, its layout, the header read.
Game loadFixture(Fixture& fixture);

/// A fixture's game listed into memory in `mode`: its texts laid out on
/// the game's screen width with the listing's prefixes, or in ZXML.
struct InProcess {
  explicit InProcess(Fixture& fixture, RenderMode mode = RenderMode::Plain);
  explicit InProcess(const Game& game, RenderMode mode = RenderMode::Plain);
  InProcess(const InProcess&) = delete;

  Game game;
  OutputStream stream;
  ListingOptions options;
  Listing listing;
  ListingSink& sink;  // the listing's
  Printer& printer;   // the listing's

  /// What was written since the last call.
  std::string take();

 private:
  size_t taken_ = 0;
};

/// The listing of the database in `image`, read in `layout`, as the
/// program writes it (-V with `verbose`); warnings go nowhere.  Throws
/// InvalidAddress for a read outside the image, and logic_error when the
/// image holds no database.
std::string listingOf(const LoadedImage& image, Layout layout,
                      bool verbose = false);

/// The notes of loading (or any other FILE* output), kept in memory.
class Notes {
 public:
  Notes() : file_(open_memstream(&buffer_, &size_)) {}
  ~Notes() {
    fclose(file_);
    free(buffer_);
  }
  Notes(const Notes&) = delete;
  Notes& operator=(const Notes&) = delete;

  FILE* file() const { return file_; }
  std::string text() {
    fflush(file_);
    return std::string(buffer_, size_);
  }

 private:
  char* buffer_ = nullptr;
  size_t size_ = 0;
  FILE* file_;
};

/// The address of the read outside the image that `work` ends with, or
/// nothing when it ends without one.
std::optional<uint16_t> invalidAddressOf(const std::function<void()>& work);

}  // namespace dorvane::support

#endif  // DORVANE_TESTS_SUPPORT_IN_PROCESS_H_
