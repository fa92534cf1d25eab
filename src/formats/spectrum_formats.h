// SPDX-License-Identifier: GPL-3.0-or-later
// Spectrum snapshot and tape files other than the 48K .SNA (.z80, .szx,
// .snp, .zxs, 128K .sna, .tap, .tzx), read through libspectrum into the
// same 48K view that a .SNA gives: a row of the reader table.
#ifndef DORVANE_FORMATS_SPECTRUM_FORMATS_H_
#define DORVANE_FORMATS_SPECTRUM_FORMATS_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/contents.h"
#include "formats/input_file.h"
#include "formats/reader.h"

namespace dorvane::formats {

std::vector<std::string> spectrumFormatExtensions();

/// The file when its contents hold one of the formats above, read as far
/// as its programs: a tape whole, a snapshot not yet.  Null otherwise (a
/// CPC or VICE snapshot, a plain 48K .SNA, anything unknown).  Fails when
/// libspectrum cannot be opened, and for a file of such a format that
/// cannot be read.
std::unique_ptr<RecognisedFile> recogniseSpectrumFormat(Source& source, LoadNotes& notes);

/// The two ways recogniseSpectrumFormat tries, in its order: without the
/// library (spectrum_native.h), null for a file that is not wholly one of
/// the simplest formats, and failing never; then through the library, as
/// above.  For a file the first takes, both give the same catalogue and
/// the same programs.
std::unique_ptr<RecognisedFile> recogniseSpectrumNatively(const Contents& contents);
std::unique_ptr<RecognisedFile> recogniseSpectrumThroughLibrary(const Contents& contents);

/// True when the file is certainly no format of libspectrum's that we
/// read, nor packed: a CPC or VICE snapshot, a plain 48K .SNA, or a file
/// that cannot be read twice, told without the library.
bool leftToNativeReader(const InputFile& file);

// spectrum_snapshot.cc, given what libspectrum reads (spectrum_identify.h):
// fills the 64K `memory`.
struct SpectrumFormat;
void readSpectrumSnapshot(const Contents& input, const SpectrumFormat& format,
                          uint8_t* memory);

/// Fails for a file libspectrum could not read.
[[noreturn]] void failSpectrumRead(const std::string& path, const SpectrumFormat& format,
                                   int error);

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_SPECTRUM_FORMATS_H_
