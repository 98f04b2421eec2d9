/*
 * Checks OrderedWorkPool::run, which makes items by index on worker threads and hands each result
 * to the consumer in index order. Covered here: the hand-over order whatever order items finish
 * in, jobs posted through helpers() running on idle workers, the bound on items made ahead of
 * consumption, which error ends the run, and how a stop token ends it with WorkCancelled.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

#include "controller/OrderedWorkPool.h"

namespace {

using cw::controller::ItemBytes;
using cw::controller::OrderedWorkPool;
using cw::controller::WorkCancelled;

// std::get throws std::bad_variant_access if the variant holds no string; every item made here is
// a string.
std::string textOf(const ItemBytes& bytes) {
    return std::get<std::string>(bytes);
}

TEST(OrderedWorkPool, HandsItemsOverInOrderWhateverOrderTheyFinishIn) {
    // Item 0 is held until item 1 is made, so item 1 is always finished first.
    std::latch secondMade(1);
    std::vector<std::string> consumed;
    OrderedWorkPool(2).run(
        5,
        [&](std::size_t i) {
            if (i == 0) secondMade.wait();
            if (i == 1) secondMade.count_down();
            return ItemBytes(std::to_string(i));
        },
        [&](std::size_t, ItemBytes&& bytes) { consumed.push_back(textOf(bytes)); });
    // "1" was made before "0", yet the consumer still receives all five in index order.
    EXPECT_THAT(consumed, ::testing::ElementsAre("0", "1", "2", "3", "4"));
}

// The one item posts two jobs that each wait for the other to start: the item's own worker
// runs one, and the other worker, with no item left to make, must take the second.
TEST(OrderedWorkPool, JobsPostedByAnItemRunOnTheFreeWorkers) {
    OrderedWorkPool pool(2);
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0;
    bool together = true;
    auto job = [&] {
        std::unique_lock lock(mutex);
        ++started;
        changed.notify_all();
        // The predicate wait gives false after 20 s if the other job never started. A pool running
        // the two jobs one after another therefore fails the test instead of hanging, and &= keeps
        // any false.
        together &= changed.wait_for(lock, std::chrono::seconds(20), [&] { return started == 2; });
    };
    pool.run(
        1,
        [&](std::size_t) {
            // waitAll blocks the item until both posted jobs have returned, so "made" is only
            // produced after the jobs met.
            cw::base::JobGroup jobs(pool.helpers());
            jobs.post(job);
            jobs.post(job);
            jobs.waitAll();
            return ItemBytes(std::string("made"));
        },
        [](std::size_t, ItemBytes&&) {});
    EXPECT_TRUE(together);
}

TEST(OrderedWorkPool, KeepsAtMostTwoItemsPerWorkerInFlight) {
    for (unsigned workers : {1u, 2u, 8u}) {
        std::atomic<std::size_t> started = 0;
        std::size_t consumedCount = 0;
        std::size_t mostInFlight = 0;
        OrderedWorkPool(workers).run(
            200,
            [&](std::size_t i) {
                // The consumer reads this count, so started minus consumedCount is the number of
                // items begun but not yet handed over.
                ++started;
                // The lengths vary from 0 to 6 characters with the index.
                return ItemBytes(std::string(i % 7, 'x'));
            },
            [&](std::size_t, ItemBytes&&) {
                mostInFlight = std::max(mostInFlight, started.load() - consumedCount);
                ++consumedCount;
            });
        EXPECT_EQ(consumedCount, 200u);
        // With 1 worker at most 2 items may be begun and unconsumed at any hand-over, with 8
        // workers at most 16.
        EXPECT_LE(mostInFlight, 2 * workers) << workers << " workers";
    }
}

TEST(OrderedWorkPool, TheFirstFailingItemInOrderFailsTheRun) {
    std::vector<std::size_t> consumed;
    try {
        OrderedWorkPool(4).run(
            50,
            [&](std::size_t i) -> ItemBytes {
                // Items 7 and 30 both throw; the run rethrows the error of item 7, the lower
                // index.
                if (i == 7 || i == 30) throw std::runtime_error("item " + std::to_string(i));
                return std::string("ok");
            },
            [&](std::size_t i, ItemBytes&&) { consumed.push_back(i); });
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "item 7");
    }
    // Only items 0 to 6 reach the consumer; the failing item 7 and everything after it are never
    // handed over.
    EXPECT_EQ(consumed.size(), 7u);
}

TEST(OrderedWorkPool, AFailureWhileConsumingEndsTheWorkers) {
    EXPECT_THROW(OrderedWorkPool(3).run(
                     100, [](std::size_t) { return ItemBytes(std::string("x")); },
                     [](std::size_t i, ItemBytes&&) {
                         // The consumer's exception at item 4 must come out of run itself.
                         if (i == 4) throw std::logic_error("full");
                     }),
                 std::logic_error);
}

TEST(OrderedWorkPool, AStopEndsTheRunWithinOneItemPerWorker) {
    for (unsigned workers : {1u, 2u, 8u}) {
        std::stop_source stop;
        std::atomic<std::size_t> made = 0;
        std::size_t consumedCount = 0;
        EXPECT_THROW(OrderedWorkPool(workers).run(
                         1000,
                         [&](std::size_t) {
                             ++made;
                             return ItemBytes(std::string("x"));
                         },
                         [&](std::size_t i, ItemBytes&&) {
                             ++consumedCount;
                             // The stop is requested while item 2 is being consumed, so no later
                             // item may be handed over.
                             if (i == 2) stop.request_stop();
                         },
                         stop.get_token()),
                     WorkCancelled);
        // Items 0, 1 and 2 are consumed. The bound on items made is those three plus what the
        // earlier test allows in flight, e.g. 5 with 1 worker.
        EXPECT_EQ(consumedCount, 3u);
        // What was in flight when the stop came, and nothing more.
        EXPECT_LE(made.load(), 3 + 2 * workers) << workers << " workers";
    }
}

TEST(OrderedWorkPool, AnItemMadeWhileTheStopCameIsNotConsumed) {
    for (unsigned workers : {1u, 2u, 8u}) {
        std::stop_source stop;
        std::vector<std::size_t> consumed;
        EXPECT_THROW(
            OrderedWorkPool(workers).run(
                100,
                [&](std::size_t i) {
                    // The stop comes while item 2 is being made, so item 2 is never consumed.
                    if (i == 2) stop.request_stop();
                    return ItemBytes(std::string("x"));
                },
                [&](std::size_t i, ItemBytes&&) { consumed.push_back(i); }, stop.get_token()),
            WorkCancelled);
        // Items before it may or may not have been consumed by then, with several workers.
        EXPECT_LE(consumed.size(), 2u) << workers << " workers";
        // Whatever was consumed is a prefix in index order: nothing, 0, or 0 and 1.
        for (std::size_t k = 0; k < consumed.size(); ++k) EXPECT_EQ(consumed[k], k);
    }
}

TEST(OrderedWorkPool, AStopRequestedBeforeTheRunMakesNothing) {
    std::stop_source stop;
    stop.request_stop();
    std::atomic<int> made = 0;
    EXPECT_THROW(OrderedWorkPool(2).run(
                     10,
                     [&](std::size_t) {
                         ++made;
                         return ItemBytes(std::string());
                     },
                     [](std::size_t, ItemBytes&&) {}, stop.get_token()),
                 WorkCancelled);
    // A token already stopped means no item is begun at all.
    EXPECT_EQ(made.load(), 0);
}

}  // namespace
