// SPDX-License-Identifier: GPL-3.0-or-later
// The buffered output: its own printf against the C library's for the
// listing's formats, and what happens to a file when a write fails or a
// run writes nothing.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/stop.h"
#include "support/temp_files.h"
#include "text/output_stream.h"

using namespace dorvane::support;

namespace {

std::string viaLibrary(const char* format, long value) {
  char text[128];
  snprintf(text, sizeof text, format, static_cast<int>(value));
  return text;
}

template <typename... Args>
std::string viaStream(const char* format, Args... args) {
  OutputStream s;
  s.printf(format, args...);
  return s.text();
}

// Every integer format the listing and the games use, and the edges of
// printf's rules that they touch: widths, precision as least digits, the
// 0 and - flags, negative numbers.
TEST(OutputStreamPrintf, IntegersAsTheCLibraryFormatsThem) {
  const char* const kFormats[] = {"%d",   "%4d ", "%3d",   "%4x",  "%4.4x", "%2.2x",
                                  "%3.3d", "%x",  "%05d",  "%-5d|", "%.0d",  "%u",
                                  "%%%x;", "0x%2.2x", " F%3.3d:%3.3d "};
  const long kValues[] = {0, 1, 7, 9, 10, 99, 100, 255, 256, 4095, 0x5C00, 0xFFFF, -1, -42};
  for (const char* format : kFormats) {
    for (long value : kValues) {
      SCOPED_TRACE(std::string(format) + " of " + std::to_string(value));
      if (std::string(format).find('x') != std::string::npos ||
          std::string(format).find('u') != std::string::npos) {
        if (value < 0)
          continue;  // the program prints no negative address
      }
      char expected[128];
      snprintf(expected, sizeof expected, format, static_cast<int>(value),
               static_cast<int>(value));
      EXPECT_EQ(viaStream(format, static_cast<int>(value), static_cast<int>(value)),
                expected);
    }
  }
}

TEST(OutputStreamPrintf, StringsAndCharacters) {
  EXPECT_EQ(viaStream("\n%4x: %s %d:\n      ", 0x1bd1, "Message", 3),
            "\n1bd1: Message 3:\n      ");
  EXPECT_EQ(viaStream("\nThere are %d %ss.\n", 0, "System message"),
            "\nThere are 0 System messages.\n");
  EXPECT_EQ(viaStream("[%5s|%-5s|%.2s]", "ab", "cd", "efgh"), "[   ab|cd   |ef]");
  EXPECT_EQ(viaStream("%c%c", 'o', 'k'), "ok");
  EXPECT_EQ(viaStream("%zu", size_t{123456789}), "123456789");
  EXPECT_EQ(viaLibrary("%4d", 5), viaStream("%4d", 5));
}

// Longer than the buffer, so that it is written out in parts.
TEST(OutputStream, KeepsEverythingPastTheBuffer) {
  OutputStream s;
  std::string expected;
  for (int i = 0; i < 100000; ++i) {
    s.printf("%4x:", i & 0xFFFF);
    s.put('\n');
    expected += viaLibrary("%4x:", i & 0xFFFF) + "\n";
  }
  EXPECT_EQ(s.text(), expected);
}

// The first write that fails stops the run with the system's words for it,
// and nothing more is written.
TEST(OutputStream, AFailedWriteStops) {
  const int fd = open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  OutputStream s(fd, "stdout");
  s.puts("lost");
  try {
    s.flush();
    ADD_FAILURE() << "the write to /dev/full succeeded";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.exitCode, 1);
    EXPECT_EQ(stop.message, "stdout: No space left on device\n");
  }
  EXPECT_TRUE(s.failed());
  s.puts("more");
  EXPECT_NO_THROW(s.flush());
  close(fd);
}

// A file waiting for its first byte keeps what it held until then; it is
// emptied by the first write, or at the end of a run that wrote nothing.
TEST(OutputStream, EmptiesAFileOnlyWhenItsFirstByteComes) {
  const struct {
    const char* name;
    std::string written;  // before the end
    bool finished;        // the run ended well
    std::string after;
  } cases[] = {
      {.name = "written", .written = "new", .finished = true, .after = "new"},
      {.name = "nothing written", .written = "", .finished = true, .after = ""},
      {.name = "stopped before writing", .written = "", .finished = false,
       .after = "yesterday's listing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = writeFile("out.txt", {'y', 'e', 's', 't', 'e', 'r', 'd', 'a', 'y',
                                                   '\'', 's', ' ', 'l', 'i', 's', 't', 'i',
                                                   'n', 'g'});
    const int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    {
      OutputStream s(fd, path);
      s.emptyBeforeFirstWrite();
      s.puts(c.written.c_str());
      if (c.finished)
        s.finish();
    }
    close(fd);
    EXPECT_EQ(readFile(path), c.after);
  }
}

}  // namespace
