// The one way the suite spreads work over the cores: a parallel loop over a count of independent
// items. The threads take the items from a shared counter, so which thread runs an item never
// changes what the item computes; results go into per-item slots and do not depend on the number of
// threads.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace tessel {

// The number of threads to use when `requested` of them were asked for: 0 or less means one per
// core (at least one).
inline int threadsFor(int requested) {
    if (requested > 0) return requested;
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Runs work(i, worker) for every i in [0, count) on up to `threads` threads, this one among them;
// worker, in [0, threads), tells the calls of one thread apart (for per-thread buffers). A thread
// that cannot be started leaves its share to the others. What a call throws (memory run out, an
// unexpected error) stops the other threads from taking further items and is thrown again here
// once they have finished, so the caller sees it as it would on one thread.
template <class F>
void parallelFor(std::size_t count, int threads, F&& work) {
    const std::size_t t = std::min(static_cast<std::size_t>(std::max(threads, 1)), count);
    std::atomic<std::size_t> next{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    auto drain = [&](std::size_t worker) {
        try {
            for (std::size_t i; (i = next.fetch_add(1)) < count;) work(i, worker);
        } catch (...) {
            next.store(count);
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure) failure = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(t > 0 ? t - 1 : 0);
        for (std::size_t k = 1; k < t; ++k) {
            try {
                helpers.emplace_back(drain, k);
            } catch (const std::system_error&) {
                break;
            }
        }
        drain(0);
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace tessel
