// Spectrum snapshot and tape files other than the 48K .SNA (.z80, .szx,
// .snp, .zxs, 128K .sna, .tap, .tzx, also gzip, bzip2 or zip packed), read
// through libspectrum into the same 48K view that a .SNA gives.
#ifndef DORVANE_IMAGE_SPECTRUM_FORMATS_H_
#define DORVANE_IMAGE_SPECTRUM_FORMATS_H_

#include <cstdint>
#include <cstdio>
#include <string>

#include "image/image.h"
#include "image/input_file.h"

/// When `file` holds one of the formats above, fills `loaded` (the 64K
/// behind it as a Spectrum image), writes one line naming the format to
/// `notes` and returns true.  Otherwise (a CPC or VICE snapshot, a plain
/// 48K .SNA, anything unknown) returns false, and the file is read as a
/// .SNA.  Stops the run when the file is of such a format but unreadable.
bool loadSpectrumFormat(const InputFile& file, FILE* notes,
                        LoadedImage& loaded);

// spectrum_snapshot.cc and spectrum_tape.cc, given what libspectrum reads
// (spectrum_identify.h): each fills the 64K `memory`.
struct SpectrumInput;
struct SpectrumFormat;
void readSpectrumSnapshot(const std::string& path, const SpectrumInput& input,
                          const SpectrumFormat& format, uint8_t* memory);
void readSpectrumTape(const std::string& path, const SpectrumInput& input,
                      const SpectrumFormat& format, FILE* notes,
                      uint8_t* memory);

/// Stops the run for a file libspectrum could not read.
[[noreturn]] void failSpectrumRead(const std::string& path,
                                   const SpectrumFormat& format, int error);

#endif  // DORVANE_IMAGE_SPECTRUM_FORMATS_H_
