// SPDX-License-Identifier: GPL-3.0-or-later
// A loaded Spectrum image written back out as a 48K snapshot, through
// libspectrum.  The image keeps RAM from 0x5C00 up, where every game
// lives; below it the snapshot gets a blank screen (black on white) and,
// in the printer buffer, a loop the machine waits in with interrupts on
// (IM 1): SP points into the buffer at the loop's address, so a .sna,
// which keeps PC on the stack, and the other kinds start alike.
#ifndef DORVANE_EXPORT_SNAPSHOT_H_
#define DORVANE_EXPORT_SNAPSHOT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/formats.h"

namespace dorvane::exports {

enum class SnapshotKind { Z80, Szx, Sna };

/// The kind `path`'s extension names, in either case; nothing for any
/// other.
std::optional<SnapshotKind> snapshotKindOf(const std::string& path);

/// Where the machine waits, and the stack that returns there.
const uint16_t kWaitLoop = 0x5B00;
const uint16_t kWaitStack = 0x5BFE;

/// The 48K memory from 0x4000 to 0xFFFF that the snapshot holds.
std::vector<uint8_t> snapshotMemory(const formats::LoadedImage& image);

/// The snapshot file's bytes.  Stops the run when the image is not a
/// Spectrum's, or libspectrum cannot be opened or fails; `path` names the
/// game in those messages.
std::vector<uint8_t> writeSnapshot(const formats::LoadedImage& image, SnapshotKind kind,
                                   const std::string& path);

}  // namespace dorvane::exports

#endif  // DORVANE_EXPORT_SNAPSHOT_H_
