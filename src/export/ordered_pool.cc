// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ordered_pool.h"

#include <sched.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace dorvane::exports {

unsigned availableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<unsigned>(CPU_COUNT(&set));
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : n;
}

namespace {

class Results : public Completion {
 public:
  explicit Results(size_t count) : results_(count), done_(count, 0) {}

  void complete(size_t i, std::string result) override {
    bool awaited;
    {
      std::lock_guard<std::mutex> hold(lock_);
      results_[i] = std::move(result);
      done_[i] = 1;
      awaited = i == awaited_;
    }
    if (awaited)
      finished_.notify_one();
  }

  std::string take(size_t i) {
    std::unique_lock<std::mutex> hold(lock_);
    awaited_ = i;
    finished_.wait(hold, [&] { return done_[i] != 0; });
    return std::move(results_[i]);
  }

 private:
  std::mutex lock_;
  std::condition_variable finished_;
  std::vector<std::string> results_;
  std::vector<char> done_;
  // The item the delivering thread waits for: only its result wakes it, so
  // it is not woken once per item to find it must wait on.
  size_t awaited_ = 0;
};

struct Dispenser {
  std::atomic<size_t> next{0};
  std::atomic<bool> stopping{false};
};

void worker(Dispenser& d, Results& results, size_t count, const PoolWork& work) {
  while (!d.stopping.load(std::memory_order_relaxed)) {
    const size_t i = d.next.fetch_add(1, std::memory_order_relaxed);
    if (i >= count)
      return;
    if (std::optional<std::string> result = work(i, results))
      results.complete(i, std::move(*result));
  }
}

}  // namespace

void runInOrder(size_t count, unsigned jobs, const PoolWork& work,
                const std::function<void(size_t, std::string&)>& deliver) {
  Results results(count);
  Dispenser dispenser;
  if (jobs <= 1 || count <= 1) {
    // An item put off is completed by the time the next is handed out, by
    // this same thread.
    for (size_t i = 0; i < count; ++i) {
      if (std::optional<std::string> result = work(i, results))
        results.complete(i, std::move(*result));
      std::string r = results.take(i);
      deliver(i, r);
    }
    return;
  }
  std::vector<std::thread> threads;
  const size_t n = jobs < count ? jobs : count;
  for (size_t t = 0; t < n; ++t)
    threads.emplace_back(worker, std::ref(dispenser), std::ref(results), count,
                         std::cref(work));
  // Joined however delivery ends, so no thread outlives what it uses.
  struct Joiner {
    Dispenser& d;
    std::vector<std::thread>& threads;
    ~Joiner() {
      d.stopping = true;
      for (std::thread& t : threads)
        t.join();
    }
  } joiner{dispenser, threads};
  for (size_t i = 0; i < count; ++i) {
    std::string result = results.take(i);
    deliver(i, result);
  }
}

}  // namespace dorvane::exports
