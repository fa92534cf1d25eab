// SPDX-License-Identifier: GPL-3.0-or-later
// Which of libspectrum's formats a file holds.
#ifndef DORVANE_FORMATS_SPECTRUM_IDENTIFY_H_
#define DORVANE_FORMATS_SPECTRUM_IDENTIFY_H_

#include <libspectrum.h>

#include <span>

#include "formats/contents.h"

namespace dorvane::formats {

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

/// Every format we read through the library.
std::span<const SpectrumFormat> spectrumFormats();

/// The format the contents hold, or null when they are to be read as a
/// .SNA, or as the CPC or VICE snapshot their signature names.  Needs the
/// library open.
const SpectrumFormat* identifyFormat(const Contents& contents);

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_SPECTRUM_IDENTIFY_H_
