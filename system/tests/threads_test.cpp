#include "system/threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tessel {
namespace {

TEST(ParallelFor, EveryItemRunsOnceWhateverTheThreadCount) {
    for (int threads : {0, 1, 2, 3, 8}) {
        for (size_t count : {0, 1, 2, 5, 1000}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, " << count << " items");
            std::vector<int> runs(count, 0);
            std::vector<size_t> square(count, 0);
            std::atomic<bool> badWorker{false};
            parallelFor(count, threads, [&](size_t i, size_t worker) {
                ++runs[i];
                square[i] = i * i;
                if (worker >= static_cast<size_t>(std::max(threads, 1))) badWorker = true;
            });
            EXPECT_EQ(runs, std::vector<int>(count, 1));
            for (size_t i = 0; i < count; ++i) ASSERT_EQ(square[i], i * i);
            EXPECT_FALSE(badWorker);
        }
    }
}

TEST(ParallelFor, WhatAnItemThrowsReachesTheCallerAndStopsTheRest) {
    // Items take a while so that every thread is running when one of them fails; the failure is
    // thrown again in the caller after the helpers have finished, and few items start after it.
    for (int threads : {1, 2, 4}) {
        SCOPED_TRACE(threads);
        std::atomic<int> started{0};
        auto work = [&](size_t i, size_t) {
            ++started;
            if (i == 3) throw std::bad_alloc();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        };
        EXPECT_THROW(parallelFor(500, threads, work), std::bad_alloc);
        EXPECT_LT(started.load(), 4 + 2 * threads);

        // Thrown on a helper thread only: the caller's own items do not fail.
        if (threads == 1) continue;
        EXPECT_THROW(parallelFor(50, threads,
                                 [&](size_t, size_t worker) {
                                     if (worker == 1) throw std::runtime_error("helper");
                                     std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                 }),
                     std::runtime_error);
    }
}

TEST(ThreadsFor, ZeroOrLessMeansOnePerCore) {
    EXPECT_EQ(threadsFor(3), 3);
    EXPECT_EQ(threadsFor(1), 1);
    EXPECT_GE(threadsFor(0), 1);
    EXPECT_EQ(threadsFor(-2), threadsFor(0));
}

}  // namespace
}  // namespace tessel
