// SPDX-License-Identifier: GPL-3.0-or-later
// A program's output file: when an existing file is emptied, what a stop
// before the first byte leaves, and which paths name one file.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/stop.h"
#include "support/layers.h"
#include "support/temp_files.h"
#include "text/output_file.h"

using namespace dorvane::support;

namespace {

std::string holding(const std::string& name, const std::string& text) {
  return writeFile(name, {text.begin(), text.end()});
}

struct EmptyingCase {
  Emptying emptying;
  bool writes;
  const char* left;  // in a file that held "yesterday"
};

TEST(TextOutputFile, EmptiesAtOpenOrAtTheFirstByte) {
  const EmptyingCase cases[] = {
      {Emptying::AtOpen, true, "new"},
      {Emptying::AtOpen, false, ""},
      {Emptying::AtFirstByte, true, "new"},
      {Emptying::AtFirstByte, false, ""},
  };
  for (const EmptyingCase& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.emptying)) +
                 (c.writes ? " writes" : ""));
    const std::string path = holding("out.txt", "yesterday");
    OutputFile file;
    file.open(path, c.emptying);
    EXPECT_GE(file.fileDescriptor(), 0);
    if (c.emptying == Emptying::AtOpen)
      EXPECT_EQ(readFile(path), "");
    else
      EXPECT_EQ(readFile(path), "yesterday");
    if (c.writes)
      file.stream()->puts("new");
    file.close();
    EXPECT_EQ(readFile(path), c.left);
    EXPECT_EQ(file.fileDescriptor(), -1);
  }
}

// A run that stops before its first byte never closes the file itself: it
// is left as it was, and the descriptor is not leaked.
TEST(TextOutputFile, ARunStoppedBeforeWritingLeavesTheFile) {
  const std::string path = holding("kept.txt", "yesterday");
  int fd = -1;
  {
    OutputFile file;
    file.open(path, Emptying::AtFirstByte);
    fd = file.fileDescriptor();
  }
  EXPECT_EQ(readFile(path), "yesterday");
  struct stat status;
  EXPECT_NE(fstat(fd, &status), 0) << "the descriptor was left open";
}

TEST(TextOutputFile, AMissingFileIsCreatedAndAnUnopenableOneStops) {
  const std::string path = tempPath("created.txt");
  OutputFile file;
  file.open(path, Emptying::AtFirstByte);
  file.close();
  EXPECT_EQ(readFile(path), "");

  const std::string nowhere = tempPath("nowhere") + "/out.txt";
  OutputFile missing;
  try {
    missing.open(nowhere, Emptying::AtOpen);
    ADD_FAILURE() << "opened " << nowhere;
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.exitCode, 1);
    EXPECT_EQ(stop.message, nowhere + ": No such file or directory\n");
  }
  EXPECT_EQ(missing.stream(), nullptr);
}

// A file that loses its last name while it is written (its folder
// removed) has lost the output: the close stops the run with that.  dorvane
// -O and every export close their file here.
TEST(TextOutputFile, AFileRemovedWhileItIsWrittenStopsAtTheClose) {
  for (bool writes : {true, false}) {
    SCOPED_TRACE(writes ? "written" : "empty");
    const std::string folder = tempPath("removed");
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/out.txt";
    OutputFile file;
    file.open(path, Emptying::AtFirstByte);
    std::filesystem::remove_all(folder);
    if (writes)
      file.stream()->puts("lost");
    try {
      file.close();
      ADD_FAILURE() << "closed without a word";
    } catch (const RunStop& stop) {
      EXPECT_EQ(stop.exitCode, 1);
      EXPECT_EQ(
          stop.message,
          path + ": the file was removed while it was written; the output is lost\n");
    }
    EXPECT_EQ(file.fileDescriptor(), -1);
  }
  // A file that keeps another name (a hard link) has kept the output.
  const std::string path = tempPath("named.txt"), other = tempPath("other.txt");
  OutputFile file;
  file.open(path, Emptying::AtOpen);
  ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
  ASSERT_EQ(unlink(path.c_str()), 0);
  file.stream()->puts("kept");
  file.close();
  EXPECT_EQ(readFile(other), "kept");
}

TEST(TextOutputFile, StandardOutputIsNamedStdoutAndNotClosed) {
  OutputFile file;
  EXPECT_EQ(file.stream(), nullptr);
  const int fd = dup(1);
  ASSERT_GE(fd, 0);
  file.openStandard(fd);
  EXPECT_EQ(file.stream()->name(), "stdout");
  EXPECT_EQ(file.fileDescriptor(), -1);
  file.close();
  struct stat status;
  EXPECT_EQ(fstat(fd, &status), 0);
  close(fd);
}

TEST(SameFile, OneRegularFileByAnyPath) {
  const std::string file = holding("game.sna", "x");
  const std::string other = holding("other.sna", "x");
  const std::string link = tempPath("link.sna");
  ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
  const std::filesystem::path p(file);
  const std::string dotted = p.parent_path().string() + "/./" + p.filename().string();
  const std::string directory = p.parent_path().string();
  EXPECT_TRUE(sameFile(file, file));
  EXPECT_TRUE(sameFile(file, link));
  EXPECT_TRUE(sameFile(link, dotted));
  EXPECT_FALSE(sameFile(file, other));
  EXPECT_FALSE(sameFile(file, tempPath("missing")));
  EXPECT_FALSE(sameFile(tempPath("missing"), tempPath("missing")));
  // Only a regular file can be lost by writing over it.
  EXPECT_FALSE(sameFile(directory, directory));
  EXPECT_FALSE(sameFile("/dev/null", "/dev/null"));
}

}  // namespace
