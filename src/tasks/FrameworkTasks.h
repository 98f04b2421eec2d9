#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Signal.h"
#include "tasks/FileChangeWatcher.h"
#include "tasks/TaskQueue.h"
#include "tasks/Timer.h"

namespace cw::tasks {

// The background machinery that lives from framework start to framework stop: six task queues
// and a 500 ms timer that polls the file-change watcher. Create and destroy it on the
// user-interface thread.
class FrameworkTasks {
public:
    static constexpr std::array<int32_t, 6> kQueueIdleWaitsMs{1000, 15, 15, 15, 1000, 1000};
    // The queues that stop when idle and start on demand; the others start at once.
    static constexpr std::array<size_t, 3> kOnDemandQueues{0, 4, 5};
    static constexpr int32_t kFileWatchIntervalMs = 500;

    FrameworkTasks();
    ~FrameworkTasks();
    FrameworkTasks(const FrameworkTasks&) = delete;
    FrameworkTasks& operator=(const FrameworkTasks&) = delete;

    TaskQueue& queue(size_t index) { return *queues_.at(index); }
    size_t queueCount() const { return queues_.size(); }
    FileChangeWatcher& fileChangeWatcher() { return watcher_; }
    bool isFileWatchTimerRunning() const { return watchTimer_.isRunning(); }

private:
    static bool isOnDemand(size_t index);

    std::vector<std::unique_ptr<TaskQueue>> queues_;
    FileChangeWatcher watcher_;
    Timer watchTimer_;
    base::ScopedConnection watchConnection_;
};

}  // namespace cw::tasks
