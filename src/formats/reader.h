// SPDX-License-Identifier: GPL-3.0-or-later
// A reader of one kind of file, as a row of the reader table (load.cc):
// what it recognises, and for a file it recognises the catalogue of its
// programs and each program loaded on demand.  Recognising and loading
// share what was read (a tape's blocks, a disk's directory, a library
// session), so recognising opens the file, and the opened file serves
// the rest for as long as it lives.
#ifndef DORVANE_FORMATS_READER_H_
#define DORVANE_FORMATS_READER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory.h"
#include "formats/contents.h"
#include "formats/formats.h"
#include "formats/input_file.h"
#include "formats/machine.h"
#include "formats/notes.h"

namespace dorvane::formats {

/// A file as the readers see it, in the order they are asked: as read,
/// and as unpacked, once, when a reader first asks for its contents.
class Source {
 public:
  explicit Source(const InputFile& file) : file_(file) {}
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  const InputFile& file() const { return file_; }

  /// The plain bytes (contents.h); null for a file of the 48K .SNA's size
  /// that only looks packed.  Fails for any other packed file that cannot
  /// be unpacked.
  const Contents* contents();

 private:
  const InputFile& file_;
  bool unpacked_ = false;
  std::optional<Contents> contents_;
};

/// A file its reader has recognised.
class RecognisedFile {
 public:
  virtual ~RecognisedFile() = default;

  /// The memory of program `number`, one of the catalogue's, into
  /// `image`: its window, and a snapshot's state block.  Written in
  /// place, since an image is 42K.  Notes of loading it go to `notes`;
  /// failures are thrown.
  virtual void load(int number, LoadNotes& notes, LoadedImage& image) = 0;

  Catalogue catalogue;  // told when it was recognised
};

struct Reader {
  // The names of the files it reads, by their ending in lower case: a zip
  // archive's first file with one of these names is the one read.
  std::vector<std::string> (*extensions)();
  // The file opened, when it is of this reader's kind, with the notes of
  // how it was told; null leaves it to the next reader.  Throws
  // LoadFailure for a file of its kind that cannot be read.  A file the
  // first reader leaves always has contents.
  std::unique_ptr<RecognisedFile> (*recognise)(Source& source, LoadNotes& notes);
};

/// The extensions of every reader of the table.
const std::vector<std::string>& readableExtensions();

/// The window of `machine` filled from the 64K `memory`.
void fillWindow(Machine machine, const uint8_t* memory, base::MemoryImage& window);

/// The window and the state block of a snapshot of `machine` whose 64K
/// are `memory`.
void fillSnapshotMemory(Machine machine, const uint8_t* memory, LoadedImage& image);

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_READER_H_
