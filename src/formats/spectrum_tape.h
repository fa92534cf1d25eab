// SPDX-License-Identifier: GPL-3.0-or-later
// A Spectrum tape read once through libspectrum, its programs loaded one
// at a time: a catalogue of a tape of thousands of programs reads the tape
// once, not once for each.
#ifndef DORVANE_FORMATS_SPECTRUM_TAPE_H_
#define DORVANE_FORMATS_SPECTRUM_TAPE_H_

#include <libspectrum.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/contents.h"
#include "formats/formats.h"
#include "formats/spectrum_identify.h"
#include "formats/spectrum_native.h"

namespace dorvane::formats {

/// The 17 bytes a ROM header block carries behind its flag.
struct TapeHeader {
  uint8_t type;  // 0 program, 1 and 2 arrays, 3 bytes (CODE)
  std::string name;
  uint16_t length;
  uint16_t param1;  // CODE: the start address
  uint16_t param2;  // program: its length without the variables
};

/// The tape as LOAD sees it: its standard files, in tape order, grouped by
/// program.  Read through libspectrum, it needs a library session
/// (spectrum_library.h) for as long as it lives, since the blocks stay the
/// library's; read without it, its blocks point into the contents.
class SpectrumTape {
 public:
  /// Fails for a tape that is too large or cannot be read.
  SpectrumTape(const Contents& input, const SpectrumFormat& format);
  /// The tape of blocks read without the library (spectrum_native.h).
  SpectrumTape(const Contents& input, const std::vector<RawTapeBlock>& blocks);

  std::vector<ProgramEntry> programs() const;

  /// Program `number` (checked by the caller) loaded as LOAD "" and LOAD
  /// ""CODE would load it over a freshly started machine, into the 64K
  /// `memory`; damaged blocks are noted in `notes`.  Fails when the
  /// program holds no standard CODE block.
  void load(int number, LoadNotes& notes, uint8_t* memory) const;

 private:
  // A standard header, and the data block behind it when the ROM would
  // load one: the next ROM block, with the data flag, and no custom block
  // between.
  struct StandardFile {
    TapeHeader header;
    int dataNumber = 0;  // the data's block number; 0 for none
    const uint8_t* data = nullptr;
    size_t length = 0;
  };
  // One program's files: [first, end) of the tape's.
  struct Program {
    ProgramEntry entry;
    size_t first, end;
  };
  struct Free {
    void operator()(libspectrum_tape* tape) const;
  };

  void findFiles(const std::vector<RawTapeBlock>& blocks);
  void groupPrograms();

  std::string path_;
  std::unique_ptr<libspectrum_tape, Free> tape_;
  std::vector<StandardFile> files_;
  std::vector<Program> programs_;
};

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_SPECTRUM_TAPE_H_
