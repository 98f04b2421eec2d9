/*
 * Tests that ThreadCallback requests, made from any thread, are delivered as runs of its signal on
 * the thread that drains the glib main context, and that runOnUiThread holds MediatorCallback
 * targets weakly. Each test connects a slot that updates captured counters, makes requests, and
 * then drains the default context with runPendingUiWork before checking the counters. Requests
 * made before a run merge into one run, and a request made during a run adds exactly one more.
 * Destroying the callback before delivery drops its queued work.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "tasks/ThreadCallback.h"
#include "tasks/UiLoop.h"
#include "tasks/UiThread.h"

using cw::tasks::MediatorCallback;
using cw::tasks::ThreadCallback;
using cw::tasks::test::runPendingUiWork;

TEST(ThreadCallback, RequestsFromAWorkerCoalesceIntoOneRun) {
    ThreadCallback callback;
    int runs = 0;
    std::thread::id runThread;
    callback.signal().connect([&](ThreadCallback&) {
        ++runs;
        runThread = std::this_thread::get_id();
    });
    // The worker makes five requests before anything drains the context, and the join ensures all
    // five were made before isPending is checked.
    std::thread worker([&] {
        for (int i = 0; i < 5; ++i) callback.requestCallback();
    });
    worker.join();
    EXPECT_TRUE(callback.isPending());
    runPendingUiWork();
    EXPECT_EQ(runs, 1);
    // The run happens on the thread that drains the context, which is the test thread here and not
    // the worker.
    EXPECT_EQ(runThread, std::this_thread::get_id());
    EXPECT_FALSE(callback.isPending());
}

TEST(ThreadCallback, RequestDuringTheRunGivesExactlyOneMore) {
    ThreadCallback callback;
    int runs = 0;
    callback.signal().connect([&](ThreadCallback& self) {
        if (++runs == 1) {
            // Two requests made inside the slot are expected to give one further run, so runs ends
            // at 2 and not 3.
            self.requestCallback();
            self.requestCallback();
        }
    });
    callback.requestCallback();
    runPendingUiWork();
    EXPECT_EQ(runs, 2);
}

TEST(ThreadCallback, DestroyedBeforeDeliveryIsNeverRun) {
    int runs = 0;
    auto callback = std::make_unique<ThreadCallback>();
    callback->signal().connect([&](ThreadCallback&) { ++runs; });
    callback->requestCallback();
    // The callback is destroyed after its request but before draining, and the queued count must
    // fall back to zero so no work is kept for the dead object.
    callback.reset();
    runPendingUiWork();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(cw::tasks::queuedUiThreadCallbacks(), 0u);
}

TEST(ThreadCallback, NoRequestIsLostUnderConcurrentRequests) {
    ThreadCallback callback;
    std::atomic<int> requested{0};
    // Holds the request count seen when a run started; only the draining test thread writes it.
    int lastSeen = 0;
    int runs = 0;
    callback.signal().connect([&](ThreadCallback&) {
        ++runs;
        lastSeen = requested.load();
    });
    constexpr int kThreads = 3;
    constexpr int kRequestsPerThread = 2000;
    std::atomic<int> finishedThreads{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < kRequestsPerThread; ++i) {
                ++requested;
                callback.requestCallback();
            }
            ++finishedThreads;
        });
    }
    while (finishedThreads < kThreads) g_main_context_iteration(nullptr, FALSE);
    for (auto& w : workers) w.join();
    runPendingUiWork();
    // Every request is followed by a run that sees it.
    EXPECT_EQ(lastSeen, kThreads * kRequestsPerThread);
    // With 3 × 2000 requests, runs may range from 1, when all of them merge, to 6000, when none
    // do.
    EXPECT_GE(runs, 1);
    EXPECT_LE(runs, kThreads * kRequestsPerThread);
    EXPECT_FALSE(callback.isPending());
}

namespace {

// Counts the blocks a shared pointer allocates and frees, control block included.
struct AllocationCount {
    // Both counts are bumped by CountingAllocator: allocated on each allocate call and freed on
    // each deallocate call.
    int allocated = 0;
    int freed = 0;
};

// Rebinding copies the count pointer, so the rebound allocator that allocate_shared uses for its
// combined block counts into the same object.
template <typename T>
struct CountingAllocator {
    using value_type = T;
    AllocationCount* count;
    explicit CountingAllocator(AllocationCount* c) : count(c) {}
    template <typename U>
    CountingAllocator(const CountingAllocator<U>& other) : count(other.count) {}
    T* allocate(size_t n) {
        ++count->allocated;
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, size_t n) {
        ++count->freed;
        std::allocator<T>().deallocate(p, n);
    }
    // Allocators that share a counter compare equal, which lets memory from one be released
    // through another.
    template <typename U>
    bool operator==(const CountingAllocator<U>& other) const {
        return count == other.count;
    }
};

// A minimal target whose invoke increments a counter owned by the caller.
struct CountingTarget : MediatorCallback {
    explicit CountingTarget(int& runs) : runs(runs) {}
    void invoke() override { ++runs; }
    int& runs;
};

}  // namespace

TEST(UiThread, TargetsAreHeldWeaklyAndReleasedAfterDelivery) {
    // Runs both orders: the target is alive at delivery and gets two runs, or it is dropped before
    // delivery and gets none.
    for (bool destroyFirst : {false, true}) {
        AllocationCount count;
        int runs = 0;
        {
            auto target = std::allocate_shared<CountingTarget>(
                CountingAllocator<CountingTarget>(&count), runs);
            cw::tasks::runOnUiThread(target);
            cw::tasks::runOnUiThread(target);
            if (destroyFirst) target.reset();
            runPendingUiWork();
        }
        EXPECT_EQ(runs, destroyFirst ? 0 : 2) << destroyFirst;
        // allocate_shared places the object and its control block in one block, so one allocation
        // and one free after the scope show that no strong or weak reference outlived delivery.
        EXPECT_EQ(count.allocated, 1) << destroyFirst;
        EXPECT_EQ(count.freed, 1) << destroyFirst;
    }
}
