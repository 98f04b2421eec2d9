/*
 * The user-interface thread controls a single worker thread. The worker runs the front pending
 * task, then moves finished tasks from the front to a finished list and requests the notifier. The
 * notifier's slot, on the user-interface thread, emits each task's finished signal. With
 * stopWhenIdle, that same slot stops the worker once nothing is pending.
 */
#include "tasks/TaskQueue.h"

#include <chrono>

namespace cw::tasks {

TaskQueue::TaskQueue(int32_t idleWaitMs) : idleWaitMs_(idleWaitMs) {
    // Runs on the user-interface thread whenever the worker has reported finished tasks.
    notifier_.signal().connect([this](ThreadCallback&) { deliverFinished(); });
}

TaskQueue::~TaskQueue() {
    stop();
    if (worker_.joinable()) worker_.join();
}

void TaskQueue::setStopWhenIdle(bool stopWhenIdle) {
    std::lock_guard lock(mutex_);
    stopWhenIdle_ = stopWhenIdle;
}

void TaskQueue::start() {
    if (running_) return;
    // Joins a worker that was already asked to stop before starting a new one.
    if (worker_.joinable()) worker_.join();
    running_ = true;
    worker_ = std::jthread([this](std::stop_token stopToken) { workerLoop(stopToken); });
}

void TaskQueue::stop() {
    {
        std::lock_guard lock(mutex_);
        // This also cancels the front task while it runs; it sees the flag at its next check.
        for (auto& task : pending_) task->cancel();
    }
    running_ = false;
    worker_.request_stop();
}

void TaskQueue::shutdown(bool clear) {
    stop();
    if (worker_.joinable()) worker_.join();
    if (clear) {
        std::lock_guard lock(mutex_);
        pending_.clear();
        finished_.clear();
    }
}

void TaskQueue::append(std::shared_ptr<Task> task) {
    bool restart = false;
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(task));
        // Decided under the lock, but start() is called outside it.
        restart = stopWhenIdle_ && !running_;
    }
    wakeUp_.notify_one();
    if (restart) start();
}

size_t TaskQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

bool TaskQueue::collectFinished() {
    bool moved = false;
    // Called with the mutex held; tasks move in queue order, stopping at the first one not
    // finished.
    while (!pending_.empty() && pending_.front()->isFinished()) {
        finished_.push_back(std::move(pending_.front()));
        pending_.pop_front();
        moved = true;
    }
    return moved;
}

void TaskQueue::workerLoop(std::stop_token stopToken) {
    while (running_ && !stopToken.stop_requested()) {
        std::shared_ptr<Task> task;
        {
            std::unique_lock lock(mutex_);
            if (collectFinished()) notifier_.requestCallback();
            if (!pending_.empty()) {
                // The task stays at the front while it runs, and the lock is released, so append()
                // and stop() do not wait for it.
                task = pending_.front();
            } else {
                // Wakes on append, on a stop request, or after idleWaitMs; then the loop checks
                // again.
                wakeUp_.wait_for(lock, stopToken, std::chrono::milliseconds(idleWaitMs_),
                                 [this] { return !pending_.empty(); });
                continue;
            }
        }
        // A task that asks to be run again stays in front and runs again without a pause.
        task->runOnce();
    }
}

void TaskQueue::deliverFinished() {
    std::vector<std::shared_ptr<Task>> delivered;
    {
        std::lock_guard lock(mutex_);
        // Swapped out so the slots run without the lock and may append tasks.
        delivered.swap(finished_);
    }
    for (const auto& task : delivered) task->finished().emit(task);
    std::lock_guard lock(mutex_);
    // The stop is decided here, after delivery, so an idle worker stops only once its tasks have
    // reached their slots.
    if (stopWhenIdle_ && pending_.empty()) {
        running_ = false;
        worker_.request_stop();
    }
}

}  // namespace cw::tasks
