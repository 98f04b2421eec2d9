#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>

#include "base/Signal.h"

namespace cw::tasks {

enum class TaskStatus : int32_t {
    New = 0,
    Running = 1,  // also what run() returns to be run again later
    Done = 2,
    Failed = 3,
    Cancelled = 4,
};

// A unit of work with a status, an error message and a cancel flag. It is run directly
// (runOnce, runToCompletion) or handed to a TaskQueue, which emits `finished` on the
// user-interface thread once the task has ended.
class Task {
public:
    using FinishedSignal = base::Signal<const std::shared_ptr<Task>&>;

    Task();
    virtual ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // Any thread may cancel; a run in progress sees it at its next check.
    virtual void cancel();
    bool isCancelled() const { return cancelled_.load(std::memory_order_relaxed); }

    // One step: runs the work unless cancelled and takes the status it returns.
    void runOnce();
    // Runs steps until the task stops asking to be run again, waiting 100 ms between steps.
    // A stop request on `stopToken` ends those waits early.
    void runToCompletion(std::stop_token stopToken = {});

    TaskStatus status() const { return status_.load(std::memory_order_acquire); }
    bool isFinished() const;
    // Error text, empty unless the status is Failed.
    const std::u16string& message() const { return message_; }

    FinishedSignal& finished() { return finished_; }

protected:
    // Does the work; returns Running to be run again, Done, or Failed after setMessage.
    virtual TaskStatus run() = 0;
    void setMessage(std::u16string message) { message_ = std::move(message); }

private:
    void setStatus(TaskStatus status) { status_.store(status, std::memory_order_release); }

    std::atomic<TaskStatus> status_{TaskStatus::New};
    std::atomic<bool> cancelled_{false};
    std::u16string message_;
    FinishedSignal finished_;
};

}  // namespace cw::tasks
