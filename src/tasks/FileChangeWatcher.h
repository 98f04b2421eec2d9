#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "base/Signal.h"

namespace cw::tasks {

// Notifies the watchers of a path when its last-write time changes between two polls.
class FileChangeWatcher {
public:
    using ChangedSignal = base::Signal<const std::filesystem::path&>;

    // The path's current last-write time is recorded now, so only later changes notify.
    base::Connection watch(const std::filesystem::path& path, ChangedSignal::Slot slot);
    void poll();
    size_t watchedPathCount() const { return entries_.size(); }

    // Nanoseconds since the file clock's epoch, or 0 when the time cannot be read.
    static int64_t lastWriteTime(const std::filesystem::path& path);

private:
    struct Entry {
        std::filesystem::path path;
        int64_t lastWrite = 0;
        ChangedSignal changed;
    };

    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace cw::tasks
