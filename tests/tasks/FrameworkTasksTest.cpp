/*
 * Tests FrameworkTasks, which owns six TaskQueues and a FileChangeWatcher polled by a timer.
 * Finished signals and timer polls are seen through runUiUntil. Destroying the framework stops
 * every worker and lets go of tasks still queued.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/TemporaryFolder.h"
#include "tasks/FrameworkTasks.h"
#include "tasks/UiLoop.h"

namespace fs = std::filesystem;
using cw::tasks::FrameworkTasks;
using cw::tasks::Task;
using cw::tasks::TaskStatus;
using cw::tasks::test::runUiUntil;

namespace {

class DoneTask : public Task {
protected:
    // Finishes on its first run.
    TaskStatus run() override { return TaskStatus::Done; }
};

}  // namespace

TEST(FrameworkTasks, StartsTheMiddleQueuesAndTheWatchTimer) {
    FrameworkTasks framework;
    ASSERT_EQ(framework.queueCount(), 6u);
    // Queues 1 to 3 run from the start; queues 0, 4 and 5 do not.
    const bool runningAtStart[] = {false, true, true, true, false, false};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(framework.queue(i).isRunning(), runningAtStart[i]) << i;
    EXPECT_TRUE(framework.isFileWatchTimerRunning());
}

TEST(FrameworkTasks, EveryQueueRunsAppendedTasks) {
    FrameworkTasks framework;
    int delivered = 0;
    // Queues 0, 4 and 5 were not running, yet they deliver too, so appending must start them.
    for (size_t i = 0; i < framework.queueCount(); ++i) {
        auto task = std::make_shared<DoneTask>();
        task->finished().connect([&](const std::shared_ptr<Task>&) { ++delivered; });
        framework.queue(i).append(task);
    }
    EXPECT_TRUE(runUiUntil([&] { return delivered == 6; }));
}

TEST(FrameworkTasks, WatchTimerPollsTheFileWatcher) {
    cw::testing::TemporaryFolder folder;
    const fs::path file = folder.path() / "watched.txt";
    cw::testing::writeFile(file, "a");
    FrameworkTasks framework;
    bool changed = false;
    framework.fileChangeWatcher().watch(file, [&](const fs::path&) { changed = true; });
    // The test never polls the watcher itself, so only the timer can notice this change.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
    EXPECT_TRUE(runUiUntil([&] { return changed; }));
}

TEST(FrameworkTasks, StopEndsEveryWorkerWithQueuedTasksDropped) {
    auto task = std::make_shared<DoneTask>();
    {
        FrameworkTasks framework;
        // With stop-when-idle off, the stopped queue 0 does not start on append, so the task is
        // still queued when the framework is destroyed.
        framework.queue(0).setStopWhenIdle(false);
        framework.queue(0).append(task);
    }
    // Only the test still holds the task, and New shows it was neither run nor cancelled.
    EXPECT_EQ(task.use_count(), 1);
    EXPECT_EQ(task->status(), TaskStatus::New);
}
