/*
 * Tests Task's step model. run returns Running, Done or Failed, and runOnce calls it once and
 * stores that status. runToCompletion calls it again, with waits between calls, while it returns
 * Running. cancel overrides whatever run returns. An exception thrown from run becomes Failed with
 * an "Unexpected error" message. The finished signal passes the task to its slots, which read its
 * status at that moment. ScriptedTask drives each case from a list of steps.
 */
#include <gtest/gtest.h>

#include <boost/exception/exception.hpp>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <vector>

#include "tasks/Task.h"

using cw::tasks::Task;
using cw::tasks::TaskStatus;

namespace {

// A task whose steps are given by a list of callables; the last one repeats.
class ScriptedTask : public Task {
public:
    using Step = std::function<TaskStatus(ScriptedTask&)>;
    explicit ScriptedTask(std::vector<Step> steps) : steps_(std::move(steps)) {}

    int runs = 0;
    // The status run saw on each call.
    std::vector<TaskStatus> statusSeenInRun;
    using Task::setMessage;

protected:
    TaskStatus run() override {
        statusSeenInRun.push_back(status());
        // runs is clamped to the last index, so the last step repeats for every later call.
        const size_t i = std::min<size_t>(runs, steps_.size() - 1);
        ++runs;
        return steps_[i](*this);
    }

private:
    std::vector<Step> steps_;
};

ScriptedTask::Step returns(TaskStatus s) {
    return [s](ScriptedTask&) { return s; };
}

// Derives from boost::exception only, not std::exception.
struct BoostOnlyError : boost::exception {};

}  // namespace

TEST(Task, StartsNewAndRunsWithStatusRunning) {
    auto task = std::make_shared<ScriptedTask>(std::vector{returns(TaskStatus::Done)});
    EXPECT_EQ(task->status(), TaskStatus::New);
    EXPECT_FALSE(task->isFinished());
    task->runOnce();
    EXPECT_EQ(task->status(), TaskStatus::Done);
    EXPECT_TRUE(task->isFinished());
    // During run the status reads Running, not New.
    EXPECT_EQ(task->statusSeenInRun, std::vector{TaskStatus::Running});
    EXPECT_TRUE(task->message().empty());
}

TEST(Task, StatusTakenFromRun) {
    const TaskStatus results[] = {TaskStatus::Running, TaskStatus::Done, TaskStatus::Failed};
    for (TaskStatus r : results) {
        auto task = std::make_shared<ScriptedTask>(std::vector{returns(r)});
        task->runOnce();
        EXPECT_EQ(task->status(), r);
        EXPECT_EQ(task->runs, 1);
    }
}

TEST(Task, FailingRunKeepsItsMessage) {
    auto task = std::make_shared<ScriptedTask>(std::vector<ScriptedTask::Step>{[](ScriptedTask& t) {
        t.setMessage(u"Unsupported bit depth");
        return TaskStatus::Failed;
    }});
    task->runOnce();
    EXPECT_EQ(task->status(), TaskStatus::Failed);
    EXPECT_EQ(task->message(), u"Unsupported bit depth");
}

TEST(Task, CancelledBeforeRunNeverRuns) {
    auto task = std::make_shared<ScriptedTask>(std::vector{returns(TaskStatus::Done)});
    task->cancel();
    task->runOnce();
    EXPECT_EQ(task->status(), TaskStatus::Cancelled);
    EXPECT_EQ(task->runs, 0);
    // runToCompletion also skips a task that is already cancelled.
    task->runToCompletion();
    EXPECT_EQ(task->runs, 0);
}

TEST(Task, CancelDuringRunOverridesItsResult) {
    const TaskStatus results[] = {TaskStatus::Running, TaskStatus::Done, TaskStatus::Failed};
    for (TaskStatus r : results) {
        auto task =
            std::make_shared<ScriptedTask>(std::vector<ScriptedTask::Step>{[r](ScriptedTask& t) {
                // A cancel made inside run wins over any result, and runToCompletion stops even
                // when the result is Running.
                t.cancel();
                return r;
            }});
        task->runToCompletion();
        EXPECT_EQ(task->status(), TaskStatus::Cancelled);
        EXPECT_EQ(task->runs, 1);
    }
}

TEST(Task, ExceptionsFromRunBecomeFailures) {
    struct Case {
        const char* name;
        std::function<void()> thrower;
        std::u16string expectedPrefix;
        bool exact;
    };
    // A standard exception gives the prefix plus what(). Each byte of what() becomes one char16_t,
    // so the two UTF-8 bytes show as two characters. A boost exception gives the prefix plus text
    // that is not pinned exactly. Anything else gives the bare text with no colon.
    const Case cases[] = {
        {"standard", [] { throw std::runtime_error("disk full"); }, u"Unexpected error: disk full",
         true},
        {"bytes widened one by one", [] { throw std::runtime_error("caf\xc3\xa9"); },
         u"Unexpected error: caf\u00c3\u00a9", true},
        {"boost", [] { throw BoostOnlyError(); }, u"Unexpected error: ", false},
        {"other", [] { throw 42; }, u"Unexpected error", true},
    };
    for (const auto& c : cases) {
        auto task = std::make_shared<ScriptedTask>(
            std::vector<ScriptedTask::Step>{[&c](ScriptedTask&) -> TaskStatus {
                c.thrower();
                return TaskStatus::Done;
            }});
        task->runOnce();
        EXPECT_EQ(task->status(), TaskStatus::Failed) << c.name;
        if (c.exact) {
            EXPECT_EQ(task->message(), c.expectedPrefix) << c.name;
        } else {
            // rfind at position 0 checks that the message starts with the prefix.
            EXPECT_EQ(task->message().rfind(c.expectedPrefix, 0), 0u) << c.name;
            EXPECT_GT(task->message().size(), c.expectedPrefix.size()) << c.name;
        }
    }
}

TEST(Task, RunToCompletionRepeatsWithWaits) {
    auto task = std::make_shared<ScriptedTask>(
        std::vector{returns(TaskStatus::Running), returns(TaskStatus::Running),
                    returns(TaskStatus::Running), returns(TaskStatus::Done)});
    const auto start = std::chrono::steady_clock::now();
    task->runToCompletion();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(task->runs, 4);
    EXPECT_EQ(task->status(), TaskStatus::Done);
    // Three Running results mean three waits. 300 ms in all means at least 100 ms per wait.
    EXPECT_GE(elapsed, std::chrono::milliseconds(300));
}

TEST(Task, StopRequestEndsWaitsEarly) {
    std::vector<ScriptedTask::Step> steps(50, returns(TaskStatus::Running));
    steps.push_back(returns(TaskStatus::Done));
    auto task = std::make_shared<ScriptedTask>(steps);
    std::stop_source stop;
    // Stop is requested before the call, so every wait ends at once.
    stop.request_stop();
    const auto start = std::chrono::steady_clock::now();
    task->runToCompletion(stop.get_token());
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // All 51 steps still run: a stop request shortens the waits but does not cancel the task.
    EXPECT_EQ(task->runs, 51);
    EXPECT_EQ(task->status(), TaskStatus::Done);
    // Fifty full waits would take five seconds.
    EXPECT_LT(elapsed, std::chrono::seconds(4));
}

TEST(Task, FinishedSlotsSeeALateCancelAsCancelled) {
    for (bool cancelAfterRun : {false, true}) {
        auto task = std::make_shared<ScriptedTask>(std::vector{returns(TaskStatus::Done)});
        task->runOnce();
        // The cancel comes after run has already returned Done.
        if (cancelAfterRun) task->cancel();
        std::vector<TaskStatus> seen;
        task->finished().connect(
            [&](const std::shared_ptr<Task>& t) { seen.push_back(t->status()); });
        // emit is called directly, and the slot reads the status at that moment.
        task->finished().emit(task);
        EXPECT_EQ(seen, std::vector{cancelAfterRun ? TaskStatus::Cancelled : TaskStatus::Done});
    }
}
