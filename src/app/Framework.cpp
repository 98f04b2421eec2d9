/*
 * Keeps a count of starts and stops under one recursive lock and builds the program's own list of
 * steps. Only the start that lifts the count from zero runs the steps, in order. Only the stop
 * that brings it back to zero undoes them, last first.
 */
#include "app/Framework.h"

#include <memory>

#include "catalogue/KnownFolders.h"
#include "tasks/FrameworkTasks.h"
#include "ui/style/ColorScheme.h"

namespace cw::app {

Framework::Framework(std::vector<FrameworkStep> steps) : steps_(std::move(steps)) {}

Framework& Framework::instance() {
    // A function-local static, built on the first call and shared by every later one.
    static Framework framework(standardSteps());
    return framework;
}

void Framework::start() {
    std::lock_guard lock(mutex_);
    if (count_++ > 0) return;
    size_t started = 0;
    try {
        for (; started < steps_.size(); ++started) steps_[started].start();
    } catch (...) {
        // Only the steps before the one that threw are stopped: with steps A and B, a throw from B
        // gives stopSteps(1), which stops A alone.
        stopSteps(started);
        --count_;
        throw;
    }
}

void Framework::stop() {
    std::lock_guard lock(mutex_);
    if (count_ == 0) return;
    if (count_ == 1) stopSteps(steps_.size());
    --count_;
}

int Framework::count() const {
    std::lock_guard lock(mutex_);
    return count_;
}

void Framework::stopSteps(size_t startedCount) {
    // Counts down from startedCount - 1 to 0; the test comes before the decrement, so a count of
    // zero stops nothing.
    for (size_t i = startedCount; i-- > 0;)
        if (steps_[i].stop) steps_[i].stop();
}

std::vector<FrameworkStep> standardSteps() {
    // Callbacks posted from other threads run on GLib's default main context, which the UI
    // thread's loop drives, so they need no step of their own.
    auto tasks = std::make_shared<std::unique_ptr<tasks::FrameworkTasks>>();
    return {
        {"task queues",
         [tasks] { *tasks = std::make_unique<tasks::FrameworkTasks>(); },
         [tasks] { tasks->reset(); }},
        {"colour scheme",
         [] { ui::loadColorScheme(catalogue::knownFolders().dataFolder); },
         {}},
    };
}

}  // namespace cw::app
