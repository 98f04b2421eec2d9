/*
 * Tests Timer start and stop behaviour by driving the glib main context from the test thread. The
 * cases are repeated and one-shot firing, a slot that restarts or stops its own timer, a start
 * that is ignored while the timer runs, and silence after destruction. runUiUntil spins the
 * context until enough ticks arrive. waitAndRunUiWork then sleeps and drains once more, so a timer
 * that should be stopped gets a chance to fire.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "tasks/Timer.h"
#include "tasks/UiLoop.h"

using cw::tasks::Timer;
using cw::tasks::test::runPendingUiWork;
using cw::tasks::test::runUiUntil;

namespace {

// Gives a stopped timer the chance to fire wrongly.
void waitAndRunUiWork() {
    // The sleep lets any tick that is still scheduled become due before the following drain.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    runPendingUiWork();
}

}  // namespace

TEST(Timer, RepeatingTimerTicksUntilStopped) {
    Timer timer;
    int ticks = 0;
    timer.signal().connect([&](Timer&) { ++ticks; });
    timer.start(1, true);
    EXPECT_TRUE(timer.isRunning());
    ASSERT_TRUE(runUiUntil([&] { return ticks >= 3; }));
    timer.stop();
    EXPECT_FALSE(timer.isRunning());
    const int ticksAtStop = ticks;
    waitAndRunUiWork();
    EXPECT_EQ(ticks, ticksAtStop);
}

TEST(Timer, OneShotTimerFiresOnce) {
    Timer timer;
    int ticks = 0;
    bool runningInSlot = true;
    timer.signal().connect([&](Timer& t) {
        ++ticks;
        // This is recorded inside the slot, because a one-shot timer is expected to report that it
        // is not running even during its own run.
        runningInSlot = t.isRunning();
    });
    timer.start(1, false);
    ASSERT_TRUE(runUiUntil([&] { return ticks >= 1; }));
    waitAndRunUiWork();
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(runningInSlot);
    EXPECT_FALSE(timer.isRunning());
}

TEST(Timer, SlotsMayRestartOrStopTheirTimer) {
    for (bool repeating : {false, true}) {
        Timer timer;
        int ticks = 0;
        timer.signal().connect([&](Timer& t) {
            ++ticks;
            // The third tick stops the timer in both modes, while the one-shot case re-arms itself
            // on earlier ticks to reach three.
            if (ticks == 3)
                t.stop();
            else if (!repeating)
                t.start(1, false);
        });
        timer.start(1, repeating);
        ASSERT_TRUE(runUiUntil([&] { return ticks >= 3; }));
        waitAndRunUiWork();
        EXPECT_EQ(ticks, 3) << repeating;
        EXPECT_FALSE(timer.isRunning());
    }
}

TEST(Timer, StartWhileRunningKeepsTheRunningTimer) {
    Timer timer;
    int ticks = 0;
    timer.signal().connect([&](Timer&) { ++ticks; });
    timer.start(1, false);
    // This start comes while the one-shot timer is running and is expected to be ignored, so the
    // timer fires once and does not repeat.
    timer.start(1, true);
    ASSERT_TRUE(runUiUntil([&] { return ticks >= 1; }));
    waitAndRunUiWork();
    EXPECT_EQ(ticks, 1);
}

TEST(Timer, DestroyedTimerNeverFires) {
    int ticks = 0;
    auto timer = std::make_unique<Timer>();
    timer->signal().connect([&](Timer&) { ++ticks; });
    timer->start(1, true);
    // The timer is reset right after start with no draining in between, so destruction must cancel
    // the pending tick.
    timer.reset();
    waitAndRunUiWork();
    EXPECT_EQ(ticks, 0);
}
