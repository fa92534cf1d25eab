#include "export/ordered_pool.h"

#include <sched.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

unsigned availableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<unsigned>(CPU_COUNT(&set));
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : n;
}

namespace {

struct Shared {
  std::mutex lock;
  std::condition_variable finished;  // a result is in
  std::vector<std::string> results;
  std::vector<char> done;
  std::atomic<size_t> next{0};
  std::atomic<bool> stopping{false};
};

void worker(Shared& s, size_t count, const std::function<std::string(size_t)>& work) {
  for (;;) {
    if (s.stopping.load(std::memory_order_relaxed))
      return;
    const size_t i = s.next.fetch_add(1, std::memory_order_relaxed);
    if (i >= count)
      return;
    std::string result = work(i);
    {
      std::lock_guard<std::mutex> hold(s.lock);
      s.results[i] = std::move(result);
      s.done[i] = 1;
    }
    s.finished.notify_one();
  }
}

}  // namespace

void runInOrder(size_t count, unsigned jobs,
                const std::function<std::string(size_t)>& work,
                const std::function<void(size_t, std::string&)>& deliver) {
  if (jobs <= 1 || count <= 1) {
    for (size_t i = 0; i < count; ++i) {
      std::string result = work(i);
      deliver(i, result);
    }
    return;
  }
  Shared s;
  s.results.resize(count);
  s.done.assign(count, 0);
  std::vector<std::thread> threads;
  const size_t n = jobs < count ? jobs : count;
  for (size_t t = 0; t < n; ++t)
    threads.emplace_back(worker, std::ref(s), count, std::cref(work));
  // Joined however delivery ends, so no thread outlives what it uses.
  struct Joiner {
    Shared& s;
    std::vector<std::thread>& threads;
    ~Joiner() {
      s.stopping = true;
      for (std::thread& t : threads)
        t.join();
    }
  } joiner{s, threads};
  for (size_t i = 0; i < count; ++i) {
    std::string result;
    {
      std::unique_lock<std::mutex> hold(s.lock);
      s.finished.wait(hold, [&] { return s.done[i] != 0; });
      result = std::move(s.results[i]);
    }
    deliver(i, result);
  }
}
