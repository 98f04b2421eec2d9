/*
 * Tests TaskQueue. A worker thread runs appended tasks in order, calling each one again while it
 * returns Running. Each finished signal is delivered on the UI thread, seen here through
 * runUiUntil and runPendingUiWork. stop cancels the queued tasks but keeps them, and start resumes
 * and delivers them. shutdown joins the worker, and shutdown(true) also drops the tasks. A
 * stop-when-idle queue starts on append and stops once it is empty. The constructor's number is
 * the idle wait, as the wake-up test's own comment has it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "tasks/TaskQueue.h"
#include "tasks/UiLoop.h"

using cw::tasks::Task;
using cw::tasks::TaskQueue;
using cw::tasks::TaskStatus;
using cw::tasks::test::runPendingUiWork;
using cw::tasks::test::runUiUntil;

namespace {

// Returns Running `repeats` times, then `result`.
class CountingTask : public Task {
public:
    explicit CountingTask(int repeats = 0, TaskStatus result = TaskStatus::Done)
        : repeats_(repeats), result_(result) {}
    // Atomic because the worker thread increments it while the test thread reads it.
    std::atomic<int> runs{0};

protected:
    TaskStatus run() override {
        // The post-increment compares the old count. With repeats 2 the task returns Running,
        // Running, then the result: three runs in all.
        if (runs++ < repeats_) return TaskStatus::Running;
        if (result_ == TaskStatus::Failed) setMessage(u"bad file");
        return result_;
    }

private:
    int repeats_;
    TaskStatus result_;
};

// Blocks inside run until released.
class GateTask : public Task {
public:
    // One-shot promises: started tells the test that run has begun, and release lets run return. A
    // second set_value would throw, so each GateTask can run only once.
    std::promise<void> started;
    std::promise<void> release;

protected:
    TaskStatus run() override {
        started.set_value();
        release.get_future().wait();
        return TaskStatus::Done;
    }
};

struct Delivery {
    std::shared_ptr<Task> task;
    TaskStatus status;
    std::u16string message;
    std::thread::id thread;
};

// Records every delivery of the given tasks.
class DeliveryLog {
public:
    void watch(const std::shared_ptr<Task>& task) {
        task->finished().connect([this](const std::shared_ptr<Task>& t) {
            // Status and message are copied at delivery time. The thread id lets tests check where
            // the slots run.
            deliveries.push_back({t, t->status(), t->message(), std::this_thread::get_id()});
        });
    }
    bool waitFor(size_t count) {
        // runUiUntil pumps the UI work in which the slots push deliveries.
        return runUiUntil([&] { return deliveries.size() >= count; });
    }
    std::vector<Delivery> deliveries;
};

}  // namespace

TEST(TaskQueue, DeliversFinishedTasksInOrderOnTheUiThread) {
    TaskQueue queue(15);
    queue.start();
    DeliveryLog log;
    std::vector<std::shared_ptr<CountingTask>> tasks = {
        std::make_shared<CountingTask>(),
        std::make_shared<CountingTask>(2),
        std::make_shared<CountingTask>(0, TaskStatus::Failed),
    };
    for (auto& t : tasks) {
        log.watch(t);
        queue.append(t);
    }
    ASSERT_TRUE(log.waitFor(3));
    ASSERT_EQ(log.deliveries.size(), 3u);
    const TaskStatus expected[] = {TaskStatus::Done, TaskStatus::Done, TaskStatus::Failed};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(log.deliveries[i].task, tasks[i]);
        EXPECT_EQ(log.deliveries[i].status, expected[i]);
        // Every slot runs on the test's own thread, which serves as the UI thread here.
        EXPECT_EQ(log.deliveries[i].thread, std::this_thread::get_id());
    }
    // Two Running results plus the final Done.
    EXPECT_EQ(tasks[1]->runs, 3);
    EXPECT_EQ(log.deliveries[2].message, u"bad file");
    // The queue keeps running after it runs out of tasks.
    EXPECT_TRUE(queue.isRunning());
    EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST(TaskQueue, StoppedQueueKeepsItsTasksCancelledAndDeliversThemAfterRestart) {
    TaskQueue queue(15);
    queue.start();
    DeliveryLog log;
    auto first = std::make_shared<GateTask>();
    auto second = std::make_shared<CountingTask>();
    auto third = std::make_shared<CountingTask>();
    for (std::shared_ptr<Task> t : {std::shared_ptr<Task>(first), std::shared_ptr<Task>(second),
                                    std::shared_ptr<Task>(third)}) {
        log.watch(t);
        queue.append(t);
    }
    // Waits until the worker is inside first's run, so that stop happens mid-run.
    first->started.get_future().wait();

    queue.stop();
    EXPECT_FALSE(queue.isRunning());
    // stop cancels the running task and the waiting ones alike.
    EXPECT_TRUE(first->isCancelled() && second->isCancelled() && third->isCancelled());
    // Lets first's run return so that shutdown(false) can join the worker.
    first->release.set_value();
    queue.shutdown(false);
    runPendingUiWork();
    EXPECT_TRUE(log.deliveries.empty());
    // All three stay queued, first included, although it was mid-run when stopped.
    EXPECT_EQ(queue.pendingCount(), 3u);

    queue.start();
    ASSERT_TRUE(log.waitFor(3));
    ASSERT_EQ(log.deliveries.size(), 3u);
    EXPECT_EQ(log.deliveries[0].task, first);
    EXPECT_EQ(log.deliveries[1].task, second);
    EXPECT_EQ(log.deliveries[2].task, third);
    // After restart the cancelled tasks are still delivered, in append order. second and third
    // never ran.
    for (const auto& d : log.deliveries) EXPECT_EQ(d.status, TaskStatus::Cancelled);
    EXPECT_EQ(second->runs, 0);
    EXPECT_EQ(third->runs, 0);
}

TEST(TaskQueue, StopWhenIdleQueueStartsOnDemandAndStopsWhenDrained) {
    TaskQueue queue(1000);
    queue.setStopWhenIdle(true);
    EXPECT_FALSE(queue.isRunning());
    DeliveryLog log;
    for (size_t round = 1; round <= 2; ++round) {
        auto task = std::make_shared<CountingTask>();
        log.watch(task);
        queue.append(task);
        // The append alone starts the queue.
        EXPECT_TRUE(queue.isRunning());
        ASSERT_TRUE(log.waitFor(round));
        EXPECT_EQ(log.deliveries.back().status, TaskStatus::Done);
        // The queue has already stopped by the time its delivery is seen.
        EXPECT_FALSE(queue.isRunning()) << round;
    }
}

TEST(TaskQueue, AppendWakesAnIdleWorker) {
    // An idle wait far above the test's patience: only the wake-up can deliver in time.
    TaskQueue queue(60'000);
    queue.start();
    // Gives the worker time to enter its idle wait before the append.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    DeliveryLog log;
    auto task = std::make_shared<CountingTask>();
    log.watch(task);
    queue.append(task);
    ASSERT_TRUE(log.waitFor(1));
    queue.shutdown(true);
}

TEST(TaskQueue, ShutdownWithClearDropsEverything) {
    TaskQueue queue(15);
    DeliveryLog log;
    auto task = std::make_shared<CountingTask>();
    log.watch(task);
    queue.append(task);
    // shutdown(true) before start drops the task and the queue's reference to it.
    queue.shutdown(true);
    EXPECT_EQ(queue.pendingCount(), 0u);
    EXPECT_EQ(task.use_count(), 1);
    queue.start();
    // Started after the drop, the queue has nothing to run or deliver.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    runPendingUiWork();
    EXPECT_TRUE(log.deliveries.empty());
    EXPECT_EQ(task->runs, 0);
}

TEST(TaskQueue, DestroyingARunningQueueEndsItsWorker) {
    // A million Running results keep the task busy until the queue is destroyed.
    auto task = std::make_shared<CountingTask>(1'000'000);
    {
        TaskQueue queue(15);
        queue.start();
        // The spin that follows waits until the worker has run the task once, so the worker is
        // holding it when the queue is destroyed.
        queue.append(task);
        while (task->runs == 0) std::this_thread::yield();
    }
    // The worker has let go of the task; its last step may have ended before the cancel.
    EXPECT_TRUE(task->isCancelled());
    EXPECT_EQ(task.use_count(), 1);
    const int runsAfterDestruction = task->runs;
    runPendingUiWork();
    // No further step runs after destruction.
    EXPECT_EQ(task->runs, runsAfterDestruction);
}
