// Spectrum snapshot and tape files other than the 48K .SNA (.z80, .szx,
// .snp, .zxs, 128K .sna, .tap, .tzx, also gzip or bzip2 packed), read
// through libspectrum into the same 48K view that a .SNA gives.
#ifndef DORVANE_IMAGE_SPECTRUM_FORMATS_H_
#define DORVANE_IMAGE_SPECTRUM_FORMATS_H_

#include <cstdio>

/// Called by loadSnapshot right after opening `path`.  When the file is one
/// of the formats above, fills `image` as for a Spectrum .SNA, writes one
/// line naming the format to standard error and returns true.  Otherwise
/// (a CPC or VICE snapshot, a plain 48K .SNA, anything unknown) returns
/// false with `file` rewound, and loading goes on as for a .SNA.  Stops the
/// run with a diagnostic when the file is of such a format but unreadable.
bool loadSpectrumFormat(const char* path, FILE* file);

/// Loads libspectrum and sets it up, once per process, with the allocators
/// that keep its reads inside their buffers; stops the run when it cannot
/// be loaded.  Whatever else in the process uses
/// libspectrum (tests writing files) calls this instead of libspectrum_init.
void initSpectrumLibrary();

#endif  // DORVANE_IMAGE_SPECTRUM_FORMATS_H_
