/*
 * Runs a task's work with a status protocol. A step marks the task Running and calls run(),
 * turning exceptions into Failed with a message. A cancel flag that is set before or during the
 * step makes the status Cancelled. runToCompletion repeats steps with a pause while run() asks to
 * go again.
 */
#include "tasks/Task.h"

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/exception.hpp>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

#include "base/TextConversion.h"

namespace cw::tasks {

namespace {

constexpr std::chrono::milliseconds kRetryWait{100};

const std::u16string kUnexpectedError = u"Unexpected error";

// Sleeps for `duration` unless a stop is requested first.
void interruptibleWait(std::stop_token stopToken, std::chrono::milliseconds duration) {
    std::mutex mutex;
    std::condition_variable_any wakeUp;
    std::unique_lock lock(mutex);
    // The predicate is always false, so only the timeout or a stop request ends the wait; spurious
    // wakeups do not.
    wakeUp.wait_for(lock, stopToken, duration, [] { return false; });
}

}  // namespace

Task::Task() {
    // A task cancelled after its run ended is reported to later slots as cancelled.
    finished_.connect([this](const std::shared_ptr<Task>&) {
        if (isCancelled()) setStatus(TaskStatus::Cancelled);
    });
}

Task::~Task() = default;

void Task::cancel() {
    cancelled_.store(true, std::memory_order_relaxed);
}

bool Task::isFinished() const {
    const TaskStatus s = status();
    return s == TaskStatus::Done || s == TaskStatus::Failed || s == TaskStatus::Cancelled;
}

void Task::runOnce() {
    // Running is set first, so the status reads Running for the whole call.
    setStatus(TaskStatus::Running);
    if (isCancelled()) {
        // A task cancelled before its step never calls run().
        setStatus(TaskStatus::Cancelled);
        return;
    }
    TaskStatus result;
    try {
        result = run();
    } catch (const std::exception& e) {
        setMessage(kUnexpectedError + u": " + base::widenBytes(e.what()));
        setStatus(TaskStatus::Failed);
        return;
    } catch (const boost::exception& e) {
        setMessage(kUnexpectedError + u": " + base::widenBytes(boost::diagnostic_information(e)));
        setStatus(TaskStatus::Failed);
        return;
    } catch (...) {
        setMessage(kUnexpectedError);
        setStatus(TaskStatus::Failed);
        return;
    }
    // A cancel that arrived during run() overrides its result.
    setStatus(isCancelled() ? TaskStatus::Cancelled : result);
}

void Task::runToCompletion(std::stop_token stopToken) {
    runOnce();
    // A stop request only shortens the waits: steps go on until run() stops returning Running or
    // the task is cancelled.
    while (status() == TaskStatus::Running) {
        interruptibleWait(stopToken, kRetryWait);
        runOnce();
    }
}

}  // namespace cw::tasks
