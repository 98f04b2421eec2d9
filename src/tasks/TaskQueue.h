#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "tasks/Task.h"
#include "tasks/ThreadCallback.h"

namespace cw::tasks {

// A worker thread that runs queued tasks one after the other, the front one until it stops
// asking to be run again, and hands finished ones back to the user-interface thread, where
// each task's finished signal fires. Control it from the user-interface thread.
class TaskQueue {
public:
    explicit TaskQueue(int32_t idleWaitMs);
    ~TaskQueue();
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

    // With stopWhenIdle the worker stops once everything queued has been delivered, and
    // starts again when a task is appended.
    void setStopWhenIdle(bool stopWhenIdle);
    void start();
    // Cancels every pending task and ends the worker loop; pending tasks stay queued.
    void stop();
    // stop(), then waits for the worker; with `clear` drops pending and undelivered tasks.
    void shutdown(bool clear);

    void append(std::shared_ptr<Task> task);

    bool isRunning() const { return running_.load(); }
    size_t pendingCount() const;

private:
    void workerLoop(std::stop_token stopToken);
    // Moves finished tasks from the front of pending; true when any moved.
    bool collectFinished();
    void deliverFinished();

    const int32_t idleWaitMs_;
    std::atomic<bool> running_{false};
    bool stopWhenIdle_ = false;
    mutable std::mutex mutex_;
    std::condition_variable_any wakeUp_;
    std::deque<std::shared_ptr<Task>> pending_;
    std::vector<std::shared_ptr<Task>> finished_;
    ThreadCallback notifier_;
    std::jthread worker_;
};

}  // namespace cw::tasks
