// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/golden_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace dorvane::support {

namespace {

const std::string kGoldenDir = DORVANE_SOURCE_DIR "/tests/golden/";

}  // namespace

bool updatingGolden() {
  const char* value = std::getenv("DORVANE_UPDATE_GOLDEN");
  // Only the exact value "1" turns rewriting on; unset, empty or "0" leaves the files alone.
  return value != nullptr && std::string(value) == "1";
}

std::string firstDifference(const std::string& expected, const std::string& actual) {
  size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
    ++at;
  // Searching back from at - 1 keeps a difference that falls on a newline in the line it ends.
  // With "ab\ncd" against "ab\nce", at is 4, the newline is found at 2 and the line starts at 3.
  // At 0 there is nothing before to search, and at - 1 would wrap.
  size_t lineStart = at == 0 ? 0 : expected.rfind('\n', at - 1);
  lineStart = lineStart == std::string::npos || at == 0 ? 0 : lineStart + 1;
  size_t line = 1;
  for (size_t i = 0; i < lineStart; ++i)
    line += expected[i] == '\n';
  // Both texts agree before the difference, so one line start serves for both.
  auto lineAt = [lineStart](const std::string& text) {
    if (lineStart >= text.size())
      return std::string("<end of output>");
    const size_t end = text.find('\n', lineStart);
    return testing::PrintToString(text.substr(lineStart, end - lineStart));
  };
  std::ostringstream note;
  note << "first difference in line " << line << " (byte " << at << ")\n"
       << "  expected: " << lineAt(expected) << "\n"
       << "  actual:   " << lineAt(actual) << "\n"
       << "  sizes: expected " << expected.size() << ", actual " << actual.size();
  return note.str();
}

void expectGolden(const std::string& name, const std::string& actual) {
  const std::string path = kGoldenDir + name;
  // The stream closes with this block, so the comparison below reads back what was just written.
  if (updatingGolden()) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << actual;
    if (!out)
      ADD_FAILURE() << "cannot write " << path;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "missing golden file " << path;
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const std::string expected = text.str();
  // Comparing inside EXPECT_TRUE keeps both whole texts out of the failure message.
  EXPECT_TRUE(expected == actual) << name << ": " << firstDifference(expected, actual);
}

}  // namespace dorvane::support
