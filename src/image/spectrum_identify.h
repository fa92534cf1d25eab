// Which of libspectrum's formats a file holds, and its bytes as
// libspectrum reads them (unpacked, with a margin).
#ifndef DORVANE_IMAGE_SPECTRUM_IDENTIFY_H_
#define DORVANE_IMAGE_SPECTRUM_IDENTIFY_H_

#include <libspectrum.h>

#include <cstdint>
#include <string>
#include <vector>

#include "image/input_file.h"

struct SpectrumFormat {
  libspectrum_id_t id;
  const char* extension;
  // Formats with a signature are taken whatever the file is called; the
  // others only under their own extension, since libspectrum guesses them
  // from the size too (it takes a 48K .SNA named "game" for a .z80).
  bool signature;
  bool tape;
  const char* name;
};

/// What libspectrum reads: the file's bytes, or what was unpacked from
/// them, followed by kInputMargin zeros (its .z80 reader reads past short
/// files), with the name that tells their format.
struct SpectrumInput {
  std::vector<uint8_t> bytes;
  size_t size = 0;  // without the margin
  std::string name;
  bool packed = false;
  const uint8_t* data() const { return bytes.data(); }
};

const size_t kInputMargin = 1024;

/// True when the file is certainly no format of libspectrum's that we
/// read: a CPC or VICE snapshot, or a plain 48K .SNA, told without the
/// library.
bool leftToNativeReader(const InputFile& file);

/// The file's bytes with the margin, under the file's name.
SpectrumInput inputOf(const InputFile& file);

/// True when the bytes are bzip2, which is unpacked here (unpack.h): the
/// library's own unpacking can hang on truncated streams.
bool isBzip2(const SpectrumInput& input);

/// A 48K .SNA whose first bytes happen to look packed stays a .SNA.
bool mayBeSna(const SpectrumInput& input);

/// The name a packed file had, as libspectrum derives it.
std::string unpackedName(const std::string& path);

/// The format `input` holds, or null when it is to be read as a .SNA.
/// gzip and zip are recognised here and unpacked by libspectrum as it
/// reads; stops the run when they cannot be.
const SpectrumFormat* identifyFormat(const std::string& path,
                                     SpectrumInput& input);

#endif  // DORVANE_IMAGE_SPECTRUM_IDENTIFY_H_
