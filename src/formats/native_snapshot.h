// SPDX-License-Identifier: GPL-3.0-or-later
// The machines' own snapshots: the 48K .SNA, the CPC's and VICE's.  A
// file that no other reader takes is read as a 48K .SNA, so that anything
// at all gets the Spectrum's diagnostics.
#ifndef DORVANE_FORMATS_NATIVE_SNAPSHOT_H_
#define DORVANE_FORMATS_NATIVE_SNAPSHOT_H_

#include <cstdio>

#include "formats/formats.h"
#include "formats/input_file.h"
#include "formats/unpack.h"

namespace dorvane::formats {

/// `file` holds the snapshot itself, or what a file packed with
/// `unpackedFrom` unpacked to.  Writes the signature found to `notes`.
LoadedImage loadNativeSnapshot(const InputFile& file, Packing unpackedFrom,
                               FILE* notes, const LoadChoice& choice);

Catalogue nativeCatalogue(const InputFile& file, Packing unpackedFrom);

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_NATIVE_SNAPSHOT_H_
