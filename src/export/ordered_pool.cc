// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ordered_pool.h"

#include <sched.h>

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

// Results not yet passed on, per thread: a catalogue line is some 300
// bytes, and a slow file holds up at most this many behind it per thread
// before the others wait.
const size_t kWindowPerJob = 256;

// The items handed out and their results, in a ring of `window` slots:
// item i goes in slot i % window, which item i - window has left by the
// time item i is handed out.
class Pool {
 public:
  Pool(size_t count, size_t window) : count_(count), slots_(window), done_(window, 0) {}

  // The next item to work on; false when there is none left, or the pool
  // is stopping.
  bool hand(size_t& item) {
    std::unique_lock<std::mutex> hold(lock_);
    ++waiting_;
    room_.wait(hold, [&] {
      return stopping_ || next_ >= count_ || next_ < taken_ + slots_.size();
    });
    --waiting_;
    if (stopping_ || next_ >= count_)
      return false;
    item = next_++;
    return true;
  }

  void complete(size_t item, std::string result) {
    bool awaited;
    {
      std::lock_guard<std::mutex> hold(lock_);
      slots_[item % slots_.size()] = std::move(result);
      done_[item % slots_.size()] = 1;
      awaited = item == taken_;
    }
    if (awaited)
      finished_.notify_one();
  }

  // Waits for item `taken_`'s result and takes it.
  std::string take() {
    std::unique_lock<std::mutex> hold(lock_);
    const size_t slot = taken_ % slots_.size();
    finished_.wait(hold, [&] { return done_[slot] != 0; });
    done_[slot] = 0;
    std::string result = std::move(slots_[slot]);
    ++taken_;
    const bool wake = waiting_ > 0;
    hold.unlock();
    if (wake)
      room_.notify_all();
    return result;
  }

  void stop() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      stopping_ = true;
    }
    room_.notify_all();
  }

 private:
  std::mutex lock_;
  std::condition_variable finished_;  // the item taken next is done
  std::condition_variable room_;      // the window has moved on
  const size_t count_;
  size_t next_ = 0;   // the next item to hand out
  size_t taken_ = 0;  // items passed on so far
  int waiting_ = 0;   // threads waiting for room
  bool stopping_ = false;
  std::vector<std::string> slots_;
  std::vector<char> done_;
};

void worker(Pool& pool, const PoolWork& work) {
  size_t item;
  while (pool.hand(item))
    pool.complete(item, work(item));
}

}  // namespace

void runInOrder(size_t count, unsigned jobs, const PoolWork& work,
                const std::function<void(size_t, std::string&)>& deliver) {
  if (jobs <= 1 || count <= 1) {
    for (size_t i = 0; i < count; ++i) {
      std::string result = work(i);
      deliver(i, result);
    }
    return;
  }
  const size_t n = jobs < count ? jobs : count;
  Pool pool(count, n * kWindowPerJob);
  std::vector<std::thread> threads;
  // Joined however delivery ends, so no thread outlives what it uses.
  struct Joiner {
    Pool& pool;
    std::vector<std::thread>& threads;
    ~Joiner() {
      pool.stop();
      for (std::thread& t : threads)
        t.join();
    }
  } joiner{pool, threads};
  for (size_t t = 0; t < n; ++t)
    threads.emplace_back(worker, std::ref(pool), std::cref(work));
  for (size_t i = 0; i < count; ++i) {
    std::string result = pool.take();
    deliver(i, result);
  }
}

}  // namespace dorvane::exports
