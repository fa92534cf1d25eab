// SPDX-License-Identifier: GPL-3.0-or-later
// The folders of src/ form layers: a file may include its own folder and
// the layers below it, never a layer above or a neighbour on its own
// layer.  Checked on the sources themselves, so that a new include that
// breaks the order fails here rather than in review.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/layers.h"

using namespace dorvane::support;

namespace {

namespace fs = std::filesystem;

// Bottom up.  Folders on one line are neighbours: each stands on the
// layers below and knows nothing of the others.
const std::vector<std::vector<std::string>> kLayers = {
    {"base"},
    {"formats"},
    {"quill"},
    {"text"},
    {"listing", "walkthrough", "engine"},
    {"export"},
    {"apps/common"},
    {"apps/dorvane", "apps/play", "apps/export"},
};

int layerOf(const std::string& folder) {
  for (size_t i = 0; i < kLayers.size(); ++i)
    for (const std::string& name : kLayers[i])
      if (name == folder)
        return static_cast<int>(i);
  return -1;
}

struct Include {
  std::string file;
  int line;
  std::string target;  // the folder it names
};

// The folder of a line's '#include "folder/..."', or "" for any other line.
std::string includedFolder(const std::string& text) {
  size_t i = text.find_first_not_of(" \t");
  if (i == std::string::npos || text[i] != '#')
    return "";
  i = text.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || text.compare(i, 7, "include") != 0)
    return "";
  i = text.find_first_not_of(" \t", i + 7);
  if (i == std::string::npos || text[i] != '"')
    return "";
  const size_t close = text.find('"', i + 1);
  size_t slash = text.find('/', i);
  if (slash == std::string::npos || slash > close)
    return "";
  // A program's folder is two deep: apps/play/.
  if (text.compare(i + 1, 5, "apps/") == 0) {
    slash = text.find('/', slash + 1);
    if (slash == std::string::npos || slash > close)
      return "";
  }
  return text.substr(i + 1, slash - i - 1);
}

std::vector<Include> includesOf(const fs::path& file) {
  std::vector<Include> found;
  std::ifstream in(file);
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    const std::string folder = includedFolder(text);
    if (!folder.empty())
      found.push_back({file.string(), line, folder});
  }
  return found;
}

TEST(Layering, EveryFolderOfTheSourcesHasItsLayer) {
  const fs::path src = fs::path(DORVANE_SOURCE_DIR) / "src";
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (entry.is_regular_file()) {
      const std::string folder = entry.path().parent_path().lexically_relative(src).string();
      EXPECT_GE(layerOf(folder), 0) << entry.path() << " is in no layer of this test";
    }
  }
}

TEST(Layering, IncludesPointOnlyDownOrWithinTheFolder) {
  const fs::path src = fs::path(DORVANE_SOURCE_DIR) / "src";
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cc")
      continue;
    const std::string folder = entry.path().parent_path().lexically_relative(src).string();
    const int own = layerOf(folder);
    for (const Include& include : includesOf(entry.path())) {
      ++checked;
      const int target = layerOf(include.target);
      if (target < 0)
        continue;  // a header of a library, such as <libspectrum.h>'s kin
      const bool down = target < own;
      const bool same = include.target == folder;
      EXPECT_TRUE(down || same)
          << include.file << ":" << include.line << " (" << folder
          << ") includes " << include.target << "/, which is "
          << (target == own ? "a neighbour on its layer" : "a layer above");
    }
  }
  EXPECT_GT(checked, 0) << "no includes found under " << src;
}

// The check itself: an include upward is caught.
TEST(Layering, AnUpwardIncludeIsFound) {
  const fs::path dir = fs::temp_directory_path() / "dorvane-layering-test";
  fs::create_directories(dir / "text");
  const fs::path file = dir / "text" / "bad.cc";
  std::ofstream(file) << "#include \"base/stop.h\"\n  #include \"listing/listing.h\"\n";
  const std::vector<Include> found = includesOf(file);
  fs::remove_all(dir);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[1].target, "listing");
  EXPECT_EQ(found[1].line, 2);
  EXPECT_GT(layerOf(found[1].target), layerOf("text"));
}

}  // namespace
