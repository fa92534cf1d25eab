// SPDX-License-Identifier: GPL-3.0-or-later
// scripts/check builds in a directory of its own, so that the quick
// start's Release build in build/ is never turned into a test build: run
// here with cmake and ctest that only write down what they were asked,
// and without clang, so that no fuzzing starts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

namespace fs = std::filesystem;

void writeScript(const std::string& path, const std::string& body) {
  FILE* file = fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr) << path;
  fputs(("#!/bin/sh\n" + body).c_str(), file);
  fclose(file);
  ASSERT_EQ(chmod(path.c_str(), 0755), 0);
}

// A PATH of the tools the script needs and nothing else: cmake and ctest
// write their arguments to `log`, g++ is only looked for, and there are
// three cores.
std::string toolsDirectory(const std::string& log) {
  const std::string dir = tempPath("tools");
  fs::create_directories(dir);
  for (const char* tool : {"bash", "dirname", "ls", "pkg-config", "env"})
    fs::create_symlink(std::string("/usr/bin/") + tool, dir + "/" + tool);
  writeScript(dir + "/cmake", "echo cmake \"$@\" >> '" + log + "'\n");
  writeScript(dir + "/ctest", "echo ctest \"$@\" >> '" + log + "'\n");
  writeScript(dir + "/g++", "exit 0\n");
  writeScript(dir + "/nproc", "echo 3\n");
  return dir;
}

TEST(CheckScript, BuildsInADirectoryOfItsOwn) {
  if (!fs::exists("/usr/include/gtest/gtest.h"))
    GTEST_SKIP() << "the script wants the test packages first";
  struct Case {
    std::vector<std::string> environment;
    std::string directory;
  };
  const std::string elsewhere = tempPath("check-build");
  const Case cases[] = {{{}, "build-check"},
                        {{"DORVANE_BUILD_DIR=" + elsewhere}, elsewhere}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory);
    const std::string log = tempPath("log");
    const std::string tools = toolsDirectory(log);
    // The case without the variable is without it, whatever this run's.
    std::vector<std::string> args = {"-u", "DORVANE_BUILD_DIR", "PATH=" + tools};
    args.insert(args.end(), c.environment.begin(), c.environment.end());
    args.push_back(DORVANE_SOURCE_DIR "/scripts/check");
    const RunResult r = runChild({.args = args, .program = "/usr/bin/env"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string d = c.directory;
    EXPECT_EQ(
        readFile(log),
        "cmake -S . -B " + d +
            " -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORVANE_WERROR=ON -DDORVANE_TESTS=ON "
            "-DDORVANE_SANITIZED_TESTS=ON\n"
            "cmake --build " +
            d + " -j 3\nctest --test-dir " + d + " -j 3 --output-on-failure\n");
    EXPECT_NE(r.out.find("the fuzzing smoke run is skipped"), std::string::npos) << r.out;
  }
}

}  // namespace
