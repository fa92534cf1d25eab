// SPDX-License-Identifier: GPL-3.0-or-later
// Spectrum snapshot and tape files other than the 48K .SNA (.z80, .szx,
// .snp, .zxs, 128K .sna, .tap, .tzx), read through libspectrum into the
// same 48K view that a .SNA gives.
#ifndef DORVANE_FORMATS_SPECTRUM_FORMATS_H_
#define DORVANE_FORMATS_SPECTRUM_FORMATS_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/contents.h"
#include "formats/formats.h"

namespace dorvane::formats {

/// When `contents` hold one of the formats above, fills `loaded` with the
/// chosen program (the 64K behind it as a Spectrum image), writes a line
/// naming the format to `notes`, and the programs when there are several,
/// and returns true.  Otherwise (a CPC or VICE snapshot, a plain 48K .SNA,
/// anything unknown) returns false, and the file is read as a .SNA.  Stops
/// the run when the file is of such a format but unreadable.
bool loadSpectrumFormat(const Contents& contents, FILE* notes,
                        const LoadChoice& choice, LoadedImage& loaded);

/// The same test, filling `catalogue` instead.
bool catalogueSpectrumFormat(const Contents& contents, Catalogue& catalogue);

/// Every program of the formats above, as loadEachProgram (image.h) gives
/// them, the file read once; false as for loadSpectrumFormat.
bool loadEachSpectrumProgram(const Contents& contents, FILE* notes,
                             const ProgramVisit& visit);

// spectrum_snapshot.cc, given what libspectrum reads (spectrum_identify.h):
// fills the 64K `memory`.
struct SpectrumFormat;
void readSpectrumSnapshot(const Contents& input, const SpectrumFormat& format,
                          uint8_t* memory);

/// Stops the run for a file libspectrum could not read.
[[noreturn]] void failSpectrumRead(const std::string& path,
                                   const SpectrumFormat& format, int error);

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_SPECTRUM_FORMATS_H_
