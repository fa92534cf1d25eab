// SPDX-License-Identifier: GPL-3.0-or-later
// The folders of src/ form layers: a file may include its own folder and
// the layers below it, never a layer above or a neighbour on its own
// layer, and neither the exports nor the story the engine.  CMake's
// libraries link in the same order, and only the programs' folders speak
// for a program.  Checked on the sources themselves, so that a break of
// the order fails here rather than in review.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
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
    {"listing", "walkthrough", "engine", "story"},
    {"export"},
    {"apps/common"},
    {"apps/dorvane", "apps/play", "apps/export"},
};

// Below the including folder, and still out of bounds: the exports write
// a game's texts and tables, and never play it; the story plays it by
// rules of its own, in Inform.
const std::vector<std::pair<std::string, std::string>> kNeverIncludes = {
    {"export", "engine"},
    {"story", "engine"},
};

bool forbidden(const std::string& folder, const std::string& target) {
  return std::find(kNeverIncludes.begin(), kNeverIncludes.end(),
                   std::make_pair(folder, target)) != kNeverIncludes.end();
}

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
      const std::string folder =
          entry.path().parent_path().lexically_relative(src).string();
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
    const std::string folder =
        entry.path().parent_path().lexically_relative(src).string();
    const int own = layerOf(folder);
    for (const Include& include : includesOf(entry.path())) {
      ++checked;
      const int target = layerOf(include.target);
      if (target < 0)
        continue;  // a header of a library, such as <libspectrum.h>'s kin
      const bool down = target < own;
      const bool same = include.target == folder;
      EXPECT_TRUE(down || same)
          << include.file << ":" << include.line << " (" << folder << ") includes "
          << include.target << "/, which is "
          << (target == own ? "a neighbour on its layer" : "a layer above");
      EXPECT_FALSE(forbidden(folder, include.target))
          << include.file << ":" << include.line << " (" << folder << ") includes "
          << include.target << "/, which it never may";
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

// ---- The libraries CMake builds, one per folder

std::string fileText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// cmake/layers.cmake's rows: a folder's library ("app_play" for
// apps/play) and the libraries it links.
std::map<std::string, std::vector<std::string>> libraryUses() {
  const std::string text =
      fileText(fs::path(DORVANE_SOURCE_DIR) / "cmake" / "layers.cmake");
  std::map<std::string, std::vector<std::string>> uses;
  const std::string start = "set(DORVANE_", end = "_USES";
  for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) {
    const size_t name = at + start.size();
    const size_t close = text.find(')', name);
    const size_t words = text.find_first_of(" )", name);
    if (words < end.size() || text.compare(words - end.size(), end.size(), end) != 0)
      continue;  // another variable: the sources, the outside libraries
    std::string library = text.substr(name, words - end.size() - name);
    std::transform(library.begin(), library.end(), library.begin(), ::tolower);
    std::istringstream list(text.substr(words, close - words));
    std::vector<std::string>& used = uses[library];
    for (std::string word; list >> word;)
      used.push_back(word);
  }
  return uses;
}

std::string folderOfLibrary(std::string library) {
  if (library.compare(0, 4, "app_") == 0)
    library = "apps/" + library.substr(4);
  return library;
}

TEST(Layering, EachFolderIsALibraryThatLinksOnlyDownward) {
  const std::map<std::string, std::vector<std::string>> uses = libraryUses();
  std::set<std::string> folders;
  for (const std::vector<std::string>& layer : kLayers)
    folders.insert(layer.begin(), layer.end());
  std::set<std::string> libraries;
  for (const auto& [library, used] : uses) {
    const std::string folder = folderOfLibrary(library);
    libraries.insert(folder);
    ASSERT_GE(layerOf(folder), 0) << "cmake/layers.cmake builds " << library
                                  << ", which is in no layer of this test";
    for (const std::string& lower : used) {
      const std::string target = folderOfLibrary(lower);
      EXPECT_LT(layerOf(target), layerOf(folder)) << library << " links " << lower;
      EXPECT_FALSE(forbidden(folder, target)) << library << " links " << lower;
    }
  }
  EXPECT_EQ(libraries, folders) << "one library per folder of src/";
}

// ---- What only the programs may say

// The string literals of a C++ source, escapes left as written.
std::vector<std::string> stringLiterals(const std::string& code) {
  std::vector<std::string> literals;
  for (size_t i = 0; i < code.size(); ++i) {
    if (code.compare(i, 2, "//") == 0) {
      i = code.find('\n', i);
      if (i == std::string::npos)
        break;
    } else if (code.compare(i, 2, "/*") == 0) {
      i = code.find("*/", i + 2);
      if (i == std::string::npos)
        break;
      ++i;
    } else if (code[i] == '\'') {
      for (++i; i < code.size() && code[i] != '\''; ++i)
        if (code[i] == '\\')
          ++i;
    } else if (code.compare(i, 2, "R\"") == 0 &&
               (i == 0 || !(isalnum(static_cast<unsigned char>(code[i - 1])) ||
                            code[i - 1] == '_'))) {
      const size_t open = code.find('(', i);
      const std::string end = ")" + code.substr(i + 2, open - i - 2) + "\"";
      const size_t close = code.find(end, open);
      literals.push_back(code.substr(open + 1, close - open - 1));
      i = close + end.size() - 1;
    } else if (code[i] == '"') {
      std::string literal;
      for (++i; i < code.size() && code[i] != '"'; ++i) {
        if (code[i] == '\\')
          literal += code[i++];
        literal += code[i];
      }
      literals.push_back(literal);
    } else if (code[i] == '#' && (i == 0 || code[i - 1] == '\n')) {
      // #include "..." names a header, not a program
      const size_t end = code.find('\n', i);
      if (code.compare(code.find_first_not_of(" \t#", i), 7, "include") == 0) {
        if (end == std::string::npos)
          break;
        i = end;
      }
    }
  }
  return literals;
}

// The programs' names, and every option of theirs, as a user types them.
const char* const kProgramWords[] = {
    "dorvane", "dorvane-play", "dorvane-export",
    // dorvane
    "-L", "-O", "-V", "-S", "-T", "-TR", "-TZ", "-TI", "-T5", "-C",
    // dorvane-play and dorvane-export
    "--layout", "--seed", "--transcript", "--restore", "--width", "--reflow", "--screen",
    "--ascii", "--no-wait", "--program", "--help", "--version", "--output", "--svg",
    "--jobs", "--inform", "--all", "-o", "-l", "-s", "-t", "-r", "-w", "-p", "-j", "-h"};

bool wordChar(char c) {
  return isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

// The program's word that `literal` holds standing alone, or "".
std::string programWordIn(const std::string& literal) {
  for (const char* word : kProgramWords) {
    const std::string w = word;
    for (size_t at = literal.find(w); at != std::string::npos;
         at = literal.find(w, at + 1)) {
      const bool before = at == 0 || !wordChar(literal[at - 1]) || literal[at - 1] == '-';
      const size_t after = at + w.size();
      // "-L" in "\n-L" stands alone; the escape's letter does not start a word.
      const bool escaped = at > 0 && literal[at - 1] == '\\';
      if (before && !escaped && (after == literal.size() || !wordChar(literal[after])))
        if (w[0] != '-' || at == 0 || literal[at - 1] != '-')
          return w;
    }
  }
  return "";
}

TEST(Layering, OnlyTheProgramsNameAProgramOrAnOption) {
  const fs::path src = fs::path(DORVANE_SOURCE_DIR) / "src";
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    const std::string folder =
        entry.path().parent_path().lexically_relative(src).string();
    if ((ext != ".h" && ext != ".cc") || folder.compare(0, 5, "apps/") == 0)
      continue;
    ++files;
    for (const std::string& literal : stringLiterals(fileText(entry.path()))) {
      const std::string word = programWordIn(literal);
      EXPECT_EQ(word, "") << entry.path() << " says \"" << literal << "\", which names "
                          << word << ": only src/apps/ speaks for a program";
    }
  }
  EXPECT_GT(files, 0);
}

// The check itself: what a lower layer must not say, and what it may.
TEST(Layering, AProgramsWordIsFoundInAString) {
  const std::string code =
      "#include \"apps/play/play.h\"\n"
      "// dorvane-export in a comment is fine\n"
      "const char* a = \"try the -L option\";\n"
      "const char* b = R\"(dorvane-play: no)\";\n"
      "const char c = '\"'; const char* d = \"a made-up -Lx, x-L and --layouts\";\n"
      "const char* e = \"Dorvane, the package\";\n";
  const std::vector<std::string> literals = stringLiterals(code);
  ASSERT_EQ(literals.size(), 4u);
  EXPECT_EQ(programWordIn(literals[0]), "-L");
  EXPECT_EQ(programWordIn(literals[1]), "dorvane-play");
  EXPECT_EQ(programWordIn(literals[2]), "");
  EXPECT_EQ(programWordIn(literals[3]), "");
}

TEST(Layering, NoTwoFoldersOutsideTheProgramsHoldFilesOfOneBaseName) {
  const fs::path src = fs::path(DORVANE_SOURCE_DIR) / "src";
  std::map<std::string, std::set<std::string>> foldersOf;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string folder =
        entry.path().parent_path().lexically_relative(src).string();
    if (entry.is_regular_file() && folder.compare(0, 5, "apps/") != 0)
      foldersOf[entry.path().stem().string()].insert(folder);
  }
  for (const auto& [name, folders] : foldersOf)
    EXPECT_EQ(folders.size(), 1u)
        << name << " stands in " << folders.size() << " folders";
}

}  // namespace
