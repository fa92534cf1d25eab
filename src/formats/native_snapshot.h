// SPDX-License-Identifier: GPL-3.0-or-later
// The machines' own snapshots: the 48K .SNA, the CPC's and VICE's, each a
// header and the memory as it lies (or, from today's emulators, where their
// VICE module chain or CPC version 3 chunks put it).  Two rows of the reader table: the
// first takes the snapshots told by a signature, and a plain 48K .SNA,
// before any other reader looks; the last takes whatever no reader took,
// as a 48K .SNA, so that anything at all gets the Spectrum's diagnostics.
#ifndef DORVANE_FORMATS_NATIVE_SNAPSHOT_H_
#define DORVANE_FORMATS_NATIVE_SNAPSHOT_H_

#include <memory>
#include <string>
#include <vector>

#include "formats/reader.h"

namespace dorvane::formats {

std::vector<std::string> ownSnapshotExtensions();

/// Notes the signature found.
std::unique_ptr<RecognisedFile> recogniseOwnSnapshot(Source& source, LoadNotes& notes);

/// Never null: what the file holds, or what it unpacked to, read as the
/// machine its signature names, or as a .SNA.
std::unique_ptr<RecognisedFile> readAsSna(Source& source, LoadNotes& notes);

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_NATIVE_SNAPSHOT_H_
