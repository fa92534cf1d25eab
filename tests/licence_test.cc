// SPDX-License-Identifier: GPL-3.0-or-later
// Every source file names its licence in the one line that tools read: as
// the first line of a C++ file, right after the #! line of a script.  A
// new file without it fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/layers.h"

using namespace dorvane::support;

namespace {

namespace fs = std::filesystem;

const std::string kSpdx = "SPDX-License-Identifier: GPL-3.0-or-later";

std::vector<std::string> firstLines(const fs::path& file, int count) {
  std::ifstream stream(file);
  std::vector<std::string> lines;
  std::string line;
  while (static_cast<int>(lines.size()) < count && std::getline(stream, line))
    lines.push_back(line);
  lines.resize(static_cast<size_t>(count));
  return lines;
}

TEST(Licence, EverySourceFileCarriesTheSpdxLine) {
  const fs::path root = DORVANE_SOURCE_DIR;
  EXPECT_TRUE(fs::exists(root / "LICENSE"));
  std::vector<std::string> seen, missing;
  auto check = [&](const fs::path& file, bool ok) {
    const std::string name = fs::relative(file, root).string();
    seen.push_back(name);
    if (!ok)
      missing.push_back(name);
  };
  for (const char* folder : {"src", "tests", "fuzz", "bench"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const fs::path extension = entry.path().extension();
      if (entry.is_regular_file() && (extension == ".cc" || extension == ".h"))
        check(entry.path(), firstLines(entry.path(), 1)[0] == "// " + kSpdx);
    }
  }
  for (const auto& entry : fs::directory_iterator(root / "scripts")) {
    const std::vector<std::string> lines = firstLines(entry.path(), 2);
    check(entry.path(), lines[0].starts_with("#!") && lines[1] == "# " + kSpdx);
  }
  check(root / "fuzz/CMakeLists.txt", firstLines(root / "fuzz/CMakeLists.txt", 1)[0] == "# " + kSpdx);
  EXPECT_NE(std::find(seen.begin(), seen.end(), "src/apps/dorvane/main.cc"), seen.end())
      << "the sources were not found under " << root;
  EXPECT_EQ(missing, std::vector<std::string>{});
}

}  // namespace
