// Small helpers for writing expected listings and command lines by hand.
#ifndef DORVANE_TESTS_SUPPORT_EXPECTED_TEXT_H_
#define DORVANE_TESTS_SUPPORT_EXPECTED_TEXT_H_

#include <cstdio>
#include <string>
#include <vector>

/// An address as the listing prints it, "%4x".
inline std::string hex4(unsigned address) {
  char text[8];
  snprintf(text, sizeof text, "%4x", address & 0xFFFF);
  return text;
}

inline std::string spaces(size_t n) {
  return std::string(n, ' ');
}

using Args = std::vector<std::string>;

inline Args cat(Args a, const Args& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

/// Every skip switch: a listing of the header line alone.
inline const Args kSkipAll = {"-SC", "-SO", "-SM", "-SN", "-SL", "-SV", "-SS", "-SU"};

#endif  // DORVANE_TESTS_SUPPORT_EXPECTED_TEXT_H_
