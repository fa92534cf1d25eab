// SPDX-License-Identifier: GPL-3.0-or-later
// What loading tells besides the memory it fills: the notes that come back
// with a loaded image, and the failure that ends a load.  Both are data:
// the programs word them, and the catalogue takes a failure's reason as it
// is, so that nothing is printed here and nothing parsed back.
#ifndef DORVANE_FORMATS_NOTES_H_
#define DORVANE_FORMATS_NOTES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dorvane::formats {

/// One thing found while loading that the user is told of.
struct LoadNote {
  enum class Kind : uint8_t {
    Signature,  // `what` was told by its signature: "CPC snapshot"
    Read,       // the file was read as `what`, no machine's own snapshot
    Short,      // `what` ("tape block 3", a disk file) holds `held` bytes where
                // its header announces `announced`; what there is was loaded
    Checksum,   // `what` fails its checksum, and was loaded all the same
    Guessed,    // no reader knew the file, which was read as `what` ("48K
                // .SNA") though it is not of that size, or not a file
  };
  Kind kind;
  std::string what;
  size_t held = 0;
  size_t announced = 0;

  bool operator==(const LoadNote&) const = default;
};

/// In the order found.
using LoadNotes = std::vector<LoadNote>;

/// Thrown when a file cannot be loaded: the file and the reason apart, so
/// that each caller words them as it needs.
struct LoadFailure {
  std::string subject;  // the file's path
  // Without the subject and without a final newline; a list of programs
  // runs on over further lines.
  std::string reason;
  LoadNotes notes;  // what loading had found before it failed
  // No reader knew the file, and it is no 48K .SNA either (Catalogue).
  bool guessed = false;
};

[[noreturn]] void failLoading(const std::string& subject, std::string reason);

/// For the system error `err` (an errno): its text is the reason.
[[noreturn]] void failLoadingWith(const std::string& subject, int err);

}  // namespace dorvane::formats

#endif  // DORVANE_FORMATS_NOTES_H_
