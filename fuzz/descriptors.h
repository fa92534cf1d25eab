// SPDX-License-Identifier: GPL-3.0-or-later
// A run must end with the descriptors it started with, however it ends:
// one fuzzing process runs many times, and a descriptor left open by each
// run (a file, a disk image handed to libdsk) brings the day nearer when
// none can be opened at all.
#ifndef DORVANE_FUZZ_DESCRIPTORS_H_
#define DORVANE_FUZZ_DESCRIPTORS_H_

#include <vector>

#include "support/layers.h"

namespace dorvane::support {

/// The descriptors open in the process, in order.
std::vector<int> openDescriptors();

/// Aborts, as a finding, when the run left a descriptor open or closed one
/// that was not its own.
void checkDescriptors(const std::vector<int>& before);

}  // namespace dorvane::support

#endif  // DORVANE_FUZZ_DESCRIPTORS_H_
