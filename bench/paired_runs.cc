// SPDX-License-Identifier: GPL-3.0-or-later
// Two commands timed against each other as whole processes: N pairs, the
// order alternating (A B, then B A) so that neither always runs first,
// each run started with posix_spawn and timed to its wait4, with no shell
// between, its output to /dev/null.  A round of warming pairs comes first.
// It prints each side's median, the ratio of the medians, the median of
// the pairs' own ratios with its quartiles, and each side's median peak
// RSS.  The pairs' ratios are the figure to quote: a change in the
// machine's load hits both runs of a pair alike, where the best of each
// side taken apart can even make the slower one seem faster.
//
//   dorvane_paired_runs N [-i INPUT] -- A ARGS... -- B ARGS...
//
// Or one command alone, R times on cores 0 to C-1, printing the median
// seconds and the median peak RSS in KiB on one line:
//
//   dorvane_paired_runs --alone R C -- A ARGS...
//
// A child's peak RSS counts the memory of the process that started it, up
// to its exec: that is why the runs are started from this small program,
// linked without the shared libstdc++, and why a run's peak is never
// reported below this program's own (some 1 MB).
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
  double seconds;
  double peakMb;
};

Run runOnce(const std::vector<char*>& argv, const char* input) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    perror(argv[0]);
    exit(2);
  }
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  return {seconds, usage.ru_maxrss / 1024.0};
}

double quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  const double at = q * static_cast<double>(values.size() - 1);
  const size_t i = static_cast<size_t>(at);
  const double f = at - static_cast<double>(i);
  return i + 1 < values.size() ? values[i] * (1 - f) + values[i + 1] * f : values[i];
}

[[noreturn]] void usage() {
  fprintf(stderr,
          "usage: dorvane_paired_runs N [-i INPUT] -- A ARGS... -- B ARGS...\n"
          "       dorvane_paired_runs --alone R C -- A ARGS...\n");
  exit(2);
}

int alone(int argc, char** argv) {
  if (argc < 6 || strcmp(argv[4], "--") != 0)
    usage();
  const int runs = atoi(argv[2]);
  const int cores = atoi(argv[3]);
  if (runs < 1 || cores < 1)
    usage();
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int c = 0; c < cores; ++c)
    CPU_SET(c, &set);
  // Children inherit the cores.
  if (sched_setaffinity(0, sizeof set, &set) != 0) {
    perror("sched_setaffinity");
    return 2;
  }
  std::vector<char*> a(argv + 5, argv + argc);
  a.push_back(nullptr);
  std::vector<double> seconds, peaks;
  for (int r = 0; r < runs; ++r) {
    const Run run = runOnce(a, "/dev/null");
    seconds.push_back(run.seconds);
    peaks.push_back(run.peakMb * 1024);
  }
  printf("%.6f %.0f\n", quantile(seconds, 0.5), quantile(peaks, 0.5));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && strcmp(argv[1], "--alone") == 0)
    return alone(argc, argv);
  if (argc < 5)
    usage();
  const int pairs = atoi(argv[1]);
  int at = 2;
  const char* input = "/dev/null";
  if (strcmp(argv[at], "-i") == 0 && at + 1 < argc) {
    input = argv[at + 1];
    at += 2;
  }
  if (pairs < 1 || at >= argc || strcmp(argv[at], "--") != 0)
    usage();
  std::vector<char*> a, b;
  std::vector<char*>* side = &a;
  for (++at; at < argc; ++at) {
    if (strcmp(argv[at], "--") == 0 && side == &a) {
      side = &b;
      continue;
    }
    side->push_back(argv[at]);
  }
  if (a.empty() || b.empty())
    usage();
  a.push_back(nullptr);
  b.push_back(nullptr);

  for (int k = 0; k < 20; ++k) {  // the page cache and the loader warmed
    runOnce(a, input);
    runOnce(b, input);
  }
  std::vector<double> ta, tb, ratio, ra, rb;
  for (int k = 0; k < pairs; ++k) {
    Run x, y;
    if (k & 1) {
      y = runOnce(b, input);
      x = runOnce(a, input);
    } else {
      x = runOnce(a, input);
      y = runOnce(b, input);
    }
    ta.push_back(x.seconds);
    tb.push_back(y.seconds);
    ratio.push_back(x.seconds / y.seconds);
    ra.push_back(x.peakMb);
    rb.push_back(y.peakMb);
  }
  const double ma = quantile(ta, 0.5), mb = quantile(tb, 0.5);
  printf(
      "A %8.1f us  B %8.1f us  ratio of medians %.2f  pairs' ratio %.2f [%.2f-%.2f]"
      "  (%d pairs)  peak RSS A %.1f MB  B %.1f MB\n",
      ma * 1e6, mb * 1e6, ma / mb, quantile(ratio, 0.5), quantile(ratio, 0.25),
      quantile(ratio, 0.75), pairs, quantile(ra, 0.5), quantile(rb, 0.5));
  return 0;
}
