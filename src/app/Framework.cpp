#include "app/Framework.h"

namespace cw::app {

Framework::Framework(std::vector<FrameworkStep> steps) : steps_(std::move(steps)) {}

Framework& Framework::instance() {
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
    for (size_t i = startedCount; i-- > 0;)
        if (steps_[i].stop) steps_[i].stop();
}

std::vector<FrameworkStep> standardSteps() {
    // In start order; stopped in reverse. The places still to be filled, in order:
    //  1. "cross-thread callbacks": the main-context source that runs callbacks posted from other
    //     threads on the UI thread.
    //  2. "task queues": the background task queues and the 500 ms file-change watch timer.
    //  3. "colour scheme": loading colors.conf from the data folder.
    return {};
}

}  // namespace cw::app
