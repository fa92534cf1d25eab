// SPDX-License-Identifier: GPL-3.0-or-later
// Every example of the README and the man pages, run as a reader would run
// it, and its output compared with the one the page shows, so that no
// example goes stale.
//
// An example is a terminal session: "$ command" lines, each followed by
// what the terminal shows, standard output and standard error as they
// come.  In the README it is a ```console block (the quick start's ```sh
// block builds the project and is the one block not run), in a man page an
// .EX block.  A command ending in "\" goes on to the next line.  A shown
// line "..." stands for any lines, none included; a shown line ending in
// "..." for a line that begins with what comes before it.  Blanks at the
// ends of lines do not count.
//
// The examples of one page run one after another in a fresh directory, so
// that one may use a file another wrote: the README's with build/ holding
// the programs and the sample as a build leaves them, the man pages' with
// the programs on PATH and the sample where the install puts it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/program_path.h"
#include "base/version.h"
#include "support/child_process.h"
#include "support/story_play.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

namespace fs = std::filesystem;

struct Example {
  std::string command;
  std::vector<std::string> shown;
  int line;  // of the page, where the command begins
};

std::vector<std::string> linesOfFile(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

std::string trimmedRight(std::string line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
    line.pop_back();
  return line;
}

// The commands of one block and the lines each shows.
void readSession(const std::vector<std::string>& block, int firstLine,
                 std::vector<Example>& examples) {
  for (size_t i = 0; i < block.size(); ++i) {
    const std::string& line = block[i];
    if (line.starts_with("$ ")) {
      Example e{line.substr(2), {}, firstLine + static_cast<int>(i)};
      while (e.command.ends_with("\\") && i + 1 < block.size())
        e.command += "\n" + block[++i];
      examples.push_back(e);
    } else if (examples.empty() || examples.back().line < firstLine) {
      ADD_FAILURE() << "line " << firstLine + static_cast<int>(i)
                    << " comes before any command: " << line;
    } else {
      examples.back().shown.push_back(trimmedRight(line));
    }
  }
}

// The README's console blocks; its one sh block is the quick start.
std::vector<Example> readmeExamples(const fs::path& path) {
  const std::vector<std::string> lines = linesOfFile(path);
  std::vector<Example> examples;
  int shBlocks = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].starts_with("```") || lines[i] == "```")
      continue;
    const std::string kind = lines[i].substr(3);
    std::vector<std::string> block;
    const int first = static_cast<int>(i) + 2;
    while (++i < lines.size() && lines[i] != "```")
      block.push_back(lines[i]);
    if (kind == "console") {
      const size_t before = examples.size();
      readSession(block, first, examples);
      EXPECT_GT(examples.size(), before)
          << "the block at line " << first << " runs nothing";
    } else {
      EXPECT_EQ(kind, "sh") << "line " << first - 1 << ": a block of another kind";
      ++shBlocks;
      EXPECT_NE(block.end(), std::find_if(block.begin(), block.end(),
                                          [](const auto& l) {
                                            return l.starts_with("cmake -S . -B build");
                                          }))
          << "the sh block at line " << first << " is not the quick start";
    }
  }
  EXPECT_EQ(shBlocks, 1);
  return examples;
}

// Roff as the man pages' examples write it, back to the characters a
// terminal shows; `values` replaces the build's @NAME@ placeholders.
std::string unescaped(const std::string& line, int number,
                      const std::vector<std::pair<std::string, std::string>>& values) {
  std::string text = line;
  for (const auto& [name, value] : values)
    for (size_t at; (at = text.find(name)) != std::string::npos;)
      text.replace(at, name.size(), value);
  const std::pair<const char*, const char*> kEscapes[] = {
      {"\\-", "-"}, {"\\e", "\\"}, {"\\(aq", "'"}, {"\\&", ""}, {"\\(co", "\u00a9"}};
  std::string plain;
  for (size_t i = 0; i < text.size();) {
    bool known = text[i] != '\\';
    if (!known) {
      for (const auto& [escape, character] : kEscapes)
        if (text.compare(i, strlen(escape), escape) == 0) {
          plain += character;
          i += strlen(escape);
          known = true;
          break;
        }
      EXPECT_TRUE(known) << "line " << number
                         << ": an escape the test does not know: " << text.substr(i);
      if (!known)
        plain += text[i++];
      continue;
    }
    plain += text[i++];
  }
  return plain;
}

std::vector<Example> manPageExamples(
    const fs::path& path,
    const std::vector<std::pair<std::string, std::string>>& values) {
  const std::vector<std::string> lines = linesOfFile(path);
  std::vector<Example> examples;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != ".EX")
      continue;
    std::vector<std::string> block;
    const int first = static_cast<int>(i) + 2;
    while (++i < lines.size() && lines[i] != ".EE") {
      EXPECT_FALSE(lines[i].starts_with(".") || lines[i].starts_with("'"))
          << path.filename() << ":" << i + 1 << " is a request inside an example";
      block.push_back(unescaped(lines[i], static_cast<int>(i) + 1, values));
    }
    const size_t before = examples.size();
    readSession(block, first, examples);
    EXPECT_GT(examples.size(), before)
        << path.filename() << ": the example at line " << first << " runs nothing";
  }
  return examples;
}

// Whether `actual` is what `shown` shows: "..." lines for any lines, a
// line ending in "..." for any line that begins so.
bool showsAs(const std::vector<std::string>& shown, size_t s,
             const std::vector<std::string>& actual, size_t a) {
  if (s == shown.size())
    return a == actual.size();
  if (shown[s] == "...") {
    for (size_t skip = a; skip <= actual.size(); ++skip)
      if (showsAs(shown, s + 1, actual, skip))
        return true;
    return false;
  }
  if (a == actual.size())
    return false;
  const std::string& line = shown[s];
  const bool same = line.ends_with("...")
                        ? actual[a].starts_with(line.substr(0, line.size() - 3))
                        : actual[a] == line;
  return same && showsAs(shown, s + 1, actual, a + 1);
}

std::vector<std::string> outputLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(trimmedRight(line));
  return lines;
}

void copyInto(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from))
    fs::copy_file(entry.path(), to / entry.path().filename());
}

// Runs the examples one after another in `dir`, standard input empty,
// standard error in with standard output.
void runExamples(const std::string& page, const std::vector<Example>& examples,
                 const fs::path& dir, const std::string& path) {
  ASSERT_FALSE(examples.empty()) << page << " shows no example";
  for (const Example& e : examples) {
    SCOPED_TRACE(page + ":" + std::to_string(e.line) + ": " + e.command);
    const std::string script =
        "cd '" + dir.string() + "' && exec 2>&1\n" + e.command + "\n";
    const RunResult r = runChild({.args = {"PATH=" + path, "/bin/sh", "-c", script},
                                  .program = "/usr/bin/env",
                                  .inputPath = "/dev/null",
                                  .timeLimit = 60});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::vector<std::string> actual = outputLines(r.out);
    EXPECT_TRUE(showsAs(e.shown, 0, actual, 0))
        << "shown:\n"
        << testing::PrintToString(e.shown) << "\nwritten:\n"
        << r.out;
  }
}

// The tools the examples use besides Dorvane's own.
std::optional<std::string> toolsMissing() {
  if (findOnPath("dot", getenv("PATH")).empty())
    return "Graphviz's dot is not installed (apt-get install graphviz)";
  return storyToolsMissing();
}

// A fresh directory for a page's examples.
fs::path pageDirectory(const std::string& name) {
  const fs::path dir = tempPath(name);
  fs::create_directories(dir);
  return dir;
}

// The three programs of this build, under their own names in `dir`.
void linkPrograms(const fs::path& dir) {
  fs::create_directories(dir);
  const struct {
    const char* binary;
    const char* name;
  } programs[] = {{DORVANE_BINARY, "dorvane"},
                  {DORVANE_PLAY_BINARY, "dorvane-play"},
                  {DORVANE_EXPORT_BINARY, "dorvane-export"}};
  for (const auto& p : programs)
    fs::create_symlink(p.binary, dir / p.name);
}

const fs::path kSource = DORVANE_SOURCE_DIR;

TEST(DocumentExamples, TheReadmesShowWhatTheyWrite) {
  if (std::optional<std::string> missing = toolsMissing())
    GTEST_SKIP() << *missing;
  const fs::path dir = pageDirectory("readme");
  const fs::path build = dir / "build";
  linkPrograms(build);
  copyInto(DORVANE_SAMPLE_DIR, build / "sample");
  runExamples("README.md", readmeExamples(kSource / "README.md"), dir, getenv("PATH"));
}

class ManPageExamples : public testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(DocumentExamples, ManPageExamples,
                         testing::Values("dorvane", "dorvane-play", "dorvane-export"),
                         [](const auto& info) {
                           std::string name = info.param;
                           name.erase(0, name.find('-') + 1);
                           return name == "dorvane" ? std::string("lister") : name;
                         });

TEST_P(ManPageExamples, ShowWhatTheyWrite) {
  if (std::optional<std::string> missing = toolsMissing())
    GTEST_SKIP() << *missing;
  const fs::path dir = pageDirectory(std::string(GetParam()) + "-page");
  const fs::path bin = dir / "bin";
  linkPrograms(bin);
  fs::create_directories(dir / "work");
  const fs::path installed = dir / "share" / "dorvane";
  copyInto(DORVANE_SAMPLE_DIR, installed);
  const std::vector<std::pair<std::string, std::string>> values = {
      {"@DORVANE_SAMPLE_INSTALL_DIR@", installed.string()},
      {"@PROJECT_VERSION@", DORVANE_VERSION}};
  const std::string page = std::string(GetParam()) + ".1.in";
  runExamples(page, manPageExamples(kSource / "docs" / page, values), dir / "work",
              bin.string() + ":" + getenv("PATH"));
}

// The comparison itself: what "..." stands for, and what it does not.
TEST(DocumentExamples, ShownLinesMatchAsTheyPromise) {
  const std::vector<std::string> actual = {"one", "two three", "four"};
  struct Case {
    std::vector<std::string> shown;
    bool matches;
  };
  const Case cases[] = {
      {{"one", "two three", "four"}, true},
      {{"one", "...", "four"}, true},
      {{"...", "two three", "..."}, true},
      {{"one", "two...", "four"}, true},
      {{"..."}, true},
      {{"one", "two three"}, false},
      {{"one", "...", "five"}, false},
      {{"one", "two", "four"}, false},
      {{"one", "two three", "four", "..."}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(showsAs(c.shown, 0, actual, 0), c.matches)
        << testing::PrintToString(c.shown);
}

}  // namespace
