/*
 * Four threads each call start then stop 500 times on one framework. The probe step tracks how
 * many of its starts are outstanding and counts any overlap, so starts and stops must run one at a
 * time and stay paired.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "app/Framework.h"

TEST(FrameworkThreads, StartAndStopFromSeveralThreadsStayPaired) {
    std::atomic<int> running{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> starts{0};
    std::atomic<int> stops{0};
    cw::app::Framework framework({{"probe",
                                   [&] {
                                       // fetch_add returns the previous value; a nonzero value
                                       // means a start ran while another was still outstanding.
                                       if (running.fetch_add(1) != 0) ++overlaps;
                                       ++starts;
                                   },
                                   [&] {
                                       // A previous value other than 1 means a stop ran without
                                       // exactly one start outstanding.
                                       if (running.fetch_sub(1) != 1) ++overlaps;
                                       ++stops;
                                   }}});
    {
        // The jthreads join when the vector is destroyed at the end of the block, so the checks
        // below see every thread finished.
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&] {
                for (int i = 0; i < 500; ++i) {
                    framework.start();
                    framework.stop();
                }
            });
    }
    EXPECT_EQ(framework.count(), 0);
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(starts.load(), stops.load());
    // How many starts do real work depends on how the threads interleave; only at least one is
    // certain.
    EXPECT_GE(starts.load(), 1);
    EXPECT_EQ(running.load(), 0);
}
