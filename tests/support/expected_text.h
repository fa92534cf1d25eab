// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers for writing expected listings, notes and command lines by
// hand.
#ifndef DORVANE_TESTS_SUPPORT_EXPECTED_TEXT_H_
#define DORVANE_TESTS_SUPPORT_EXPECTED_TEXT_H_

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/machine.h"
#include "support/layers.h"

namespace dorvane::support {

/// An address as the listing prints it, "%4x".
inline std::string hex4(unsigned address) {
  char text[8];
  snprintf(text, sizeof text, "%4x", address & 0xFFFF);
  return text;
}

/// printf into a string, for short expected lines.
inline std::string format(const char* pattern, ...) {
  char buffer[256];
  va_list args;
  va_start(args, pattern);
  vsnprintf(buffer, sizeof buffer, pattern, args);
  va_end(args);
  return buffer;
}

inline std::string spaces(size_t n) {
  return std::string(n, ' ');
}

using Args = std::vector<std::string>;

inline Args cat(Args a, const Args& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

/// The four ways of running dorvane on a game that a file format must not
/// change: the listing, -V, ZXML, and a short walk with -TR.
struct ListingMode {
  const char* name;
  Args options;
  std::string input;
};

inline const ListingMode kListingModes[] = {
    {"plain", {}, ""},
    {"verbose", {"-V"}, ""},
    {"zxml", {"-TZ"}, ""},
    {"game", {"-TR"}, "LOOK\nGET LAMP\nEAST\nSOUTH\nNORTH\nWEST\n"},
};

/// What a run that loads its file cleanly announces on standard error
/// before anything else.  The CPC and the C64 are known by their snapshot's own
/// signature, the Spectrum by the database's; a Spectrum file that
/// libspectrum reads names its `format` ("Z80 snapshot", "TAP tape") in a
/// line of its own first.
inline std::string announcement(Machine machine, const std::string& format = "") {
  const std::string read = format.empty() ? "" : format + " read.\n";
  switch (machine) {
    case Machine::Cpc:
      return read + "CPC snapshot signature found.\n";
    case Machine::C64:
      return read + "C64 snapshot signature found.\n";
    case Machine::Spectrum:
      break;
  }
  return read + "Quill signature found.\n";
}

/// Every skip switch: a listing of the header line alone.
inline const Args kSkipAll = {"-SC", "-SO", "-SM", "-SN", "-SL", "-SV", "-SS", "-SU"};

}  // namespace dorvane::support

#endif  // DORVANE_TESTS_SUPPORT_EXPECTED_TEXT_H_
