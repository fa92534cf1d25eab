// SPDX-License-Identifier: GPL-3.0-or-later
#include "descriptors.h"
#include "support/layers.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace dorvane::support {

namespace {

void describeDescriptors(const char* what, const std::vector<int>& fds) {
  for (int fd : fds) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    char target[4096];
    // readlink adds no terminator, so one byte is kept back for it; a failed read, -1, prints as
    // an empty target.
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    target[n < 0 ? 0 : n] = '\0';
    fprintf(stderr, "====   %s %d: %s\n", what, fd, target);
  }
}

}  // namespace

std::vector<int> openDescriptors() {
  std::vector<int> open;
  DIR* dir = opendir("/proc/self/fd");
  if (!dir)
    abort();
  // The directory stream holds a descriptor of its own, which the listing shows too; it is left
  // out because closedir ends it before the caller sees the list.
  const int own = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.')
      continue;
    const int fd = atoi(entry->d_name);
    if (fd != own)
      open.push_back(fd);
  }
  closedir(dir);
  // readdir promises no order, while checkDescriptors compares whole lists and set_difference
  // needs sorted ones.
  std::sort(open.begin(), open.end());
  return open;
}

void checkDescriptors(const std::vector<int>& before) {
  const std::vector<int> after = openDescriptors();
  if (after == before)
    return;
  std::vector<int> left, closed;
  // With 0 1 2 5 before and 0 1 2 7 after, left gets 7 and closed gets 5.
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                      std::back_inserter(left));
  std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                      std::back_inserter(closed));
  fprintf(stderr, "==== the run changed the open descriptors\n");
  describeDescriptors("left open", left);
  // A closed descriptor has no link left to read, so its number alone is printed.
  for (int fd : closed)
    fprintf(stderr, "====   closed %d\n", fd);
  abort();
}

}  // namespace dorvane::support
