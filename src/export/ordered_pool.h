// SPDX-License-Identifier: GPL-3.0-or-later
// Work on every core with results in a fixed order: items are handed to a
// fixed pool of threads as they come free, and each result is passed on
// in item order as soon as it and all before it are done.  So the output
// never depends on which thread was quicker, and it starts before the
// last item is done.  An item is handed out only within a window of those
// not yet passed on, so the results held while one slow item is awaited
// stay a few per thread, however many items there are.
#ifndef DORVANE_EXPORT_ORDERED_POOL_H_
#define DORVANE_EXPORT_ORDERED_POOL_H_

#include <cstddef>
#include <functional>
#include <string>

namespace dorvane::exports {

/// The cores this process may run on.
unsigned availableCores();

using PoolWork = std::function<std::string(size_t)>;

/// Calls work(i) for i from 0 to count - 1 on `jobs` threads (1: on the
/// calling thread alone) and deliver(i, result) on the calling thread, in
/// order of i.  `work` must not throw; `deliver` may, and then the pool
/// stops handing out items and waits for those under way.
void runInOrder(size_t count, unsigned jobs, const PoolWork& work,
                const std::function<void(size_t, std::string&)>& deliver);

}  // namespace dorvane::exports

#endif  // DORVANE_EXPORT_ORDERED_POOL_H_
