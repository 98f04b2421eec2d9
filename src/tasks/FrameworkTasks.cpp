/*
 * Creates the task queues and the file-watch timer and tears them down in a fixed order.
 */
#include "tasks/FrameworkTasks.h"

#include <algorithm>

namespace cw::tasks {

bool FrameworkTasks::isOnDemand(size_t index) {
    return std::ranges::find(kOnDemandQueues, index) != kOnDemandQueues.end();
}

FrameworkTasks::FrameworkTasks() {
    for (size_t i = 0; i < kQueueIdleWaitsMs.size(); ++i) {
        auto queue = std::make_unique<TaskQueue>(kQueueIdleWaitsMs[i]);
        // On-demand queues are not started here; append() starts them.
        if (isOnDemand(i))
            queue->setStopWhenIdle(true);
        else
            queue->start();
        queues_.push_back(std::move(queue));
    }
    watchConnection_ = watchTimer_.signal().connect([this](Timer&) { watcher_.poll(); });
    watchTimer_.start(kFileWatchIntervalMs, true);
}

FrameworkTasks::~FrameworkTasks() {
    // The timer stops first, so no poll runs during teardown.
    watchTimer_.stop();
    watchConnection_.disconnect();
    // Without this, append() during teardown would restart a stopped on-demand queue.
    for (size_t i : kOnDemandQueues) queues_[i]->setStopWhenIdle(false);
    for (auto& queue : queues_) queue->shutdown(true);
    for (auto& queue : queues_) queue.reset();
}

}  // namespace cw::tasks
