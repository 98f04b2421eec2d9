/*
 * Checks the reference-counted Framework: an ordered list of named steps, each with a start and a
 * stop function. The first start() runs the starts in order, the last stop() runs the stops in
 * reverse, and calls in between only change count(). A start that throws stops the steps already
 * started. Scope holds one count for its lifetime.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/Framework.h"

using cw::app::Framework;
using cw::app::FrameworkStep;

namespace {

class Steps : public ::testing::Test {
protected:
    // Builds a step that records "start name" and "stop name" in events, so tests can compare the
    // order of calls.
    FrameworkStep step(const std::string& name) {
        return {name, [this, name] { events.push_back("start " + name); },
                [this, name] { events.push_back("stop " + name); }};
    }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace

// The second start and the first stop only change the count. A stop at zero is ignored, and a
// later start runs the steps again.
TEST_F(Steps, OnlyTheFirstStartAndTheLastStopDoTheWork) {
    Framework framework({step("a"), step("b")});
    framework.start();
    framework.start();
    EXPECT_EQ(framework.count(), 2);
    framework.stop();
    EXPECT_EQ(events, (Events{"start a", "start b"}));
    framework.stop();
    EXPECT_EQ(events, (Events{"start a", "start b", "stop b", "stop a"}));
    EXPECT_EQ(framework.count(), 0);
    framework.stop();  // unmatched: ignored
    EXPECT_EQ(framework.count(), 0);
    framework.start();
    EXPECT_EQ(events.back(), "start b");
    framework.stop();
}

// Step b throws while fail is true, so a is stopped again, c never starts and the count stays 0.
// Step b's start logs nothing and it has no stop, so after the retry only a and c appear.
TEST_F(Steps, FailingStepUndoesTheStartedOnes) {
    bool fail = true;
    Framework framework({step("a"),
                         {"b",
                          [&] {
                              if (fail) throw std::runtime_error("no b");
                          },
                          {}},
                         step("c")});
    EXPECT_THROW(framework.start(), std::runtime_error);
    EXPECT_EQ(events, (Events{"start a", "stop a"}));
    EXPECT_EQ(framework.count(), 0);
    fail = false;
    framework.start();
    EXPECT_EQ(framework.count(), 1);
    framework.stop();
    EXPECT_EQ(events, (Events{"start a", "stop a", "start a", "start c", "stop c", "stop a"}));
}

// The nested step takes a Scope on the same framework from inside its own start and stop. It sees
// count 2, because the outer call is counted during both, and the inner scope does not rerun the
// steps. Its stop comes after a's, since stops run in reverse.
TEST_F(Steps, AStepMayHoldTheFrameworkItself) {
    Framework* self = nullptr;
    auto nested = [&] {
        Framework::Scope inner(*self);
        events.push_back("nested at " + std::to_string(self->count()));
    };
    Framework framework({{"nested", nested, nested}, step("a")});
    self = &framework;
    framework.start();
    EXPECT_EQ(framework.count(), 1);
    framework.stop();
    EXPECT_EQ(framework.count(), 0);
    EXPECT_EQ(events, (Events{"nested at 2", "start a", "stop a", "nested at 2"}));
}

// Two scopes raise the count to 2, but the steps run only once, and leaving both scopes stops a.
TEST_F(Steps, ScopeHoldsOneCount) {
    Framework framework({step("a")});
    {
        Framework::Scope outer(framework);
        Framework::Scope inner(framework);
        EXPECT_EQ(framework.count(), 2);
    }
    EXPECT_EQ(framework.count(), 0);
    EXPECT_EQ(events, (Events{"start a", "stop a"}));
}
