// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/notes.h"

#include <cstring>
#include <utility>

namespace dorvane::formats {

// Ends a load by throwing LoadFailure with no notes and guessed left false; an errno becomes its
// strerror text.
void failLoading(const std::string& subject, std::string reason) {
  throw LoadFailure{subject, std::move(reason), {}};
}

void failLoadingWith(const std::string& subject, int err) {
  failLoading(subject, strerror(err));
}

}  // namespace dorvane::formats
