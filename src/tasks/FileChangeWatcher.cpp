/*
 * Keeps one entry per watched path, holding its last-write time and a signal. Each poll compares
 * the current time with the recorded one and notifies the entry's slots when they differ.
 */
#include "tasks/FileChangeWatcher.h"

#include <chrono>

namespace cw::tasks {

int64_t FileChangeWatcher::lastWriteTime(const std::filesystem::path& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    // An unreadable time reads as 0, so a file that disappears or appears also counts as a change.
    if (error) return 0;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

base::Connection FileChangeWatcher::watch(const std::filesystem::path& path,
                                          ChangedSignal::Slot slot) {
    // A second watch of the same path shares the entry and keeps its recorded time.
    for (auto& entry : entries_)
        if (entry->path == path) return entry->changed.connect(std::move(slot));
    auto entry = std::make_shared<Entry>();
    entry->path = path;
    entry->lastWrite = lastWriteTime(path);
    auto connection = entry->changed.connect(std::move(slot));
    entries_.push_back(std::move(entry));
    return connection;
}

void FileChangeWatcher::poll() {
    // Entries whose signal has no slots left are dropped here, the only place entries go away.
    std::erase_if(entries_, [](const auto& entry) { return entry->changed.empty(); });
    // Watchers may add or cut watches while they are notified.
    const auto snapshot = entries_;
    for (const auto& entry : snapshot) {
        const int64_t time = lastWriteTime(entry->path);
        if (time == entry->lastWrite) continue;
        // Recorded before notifying, so a slot that polls again is not told twice.
        entry->lastWrite = time;
        entry->changed.emit(entry->path);
    }
}

}  // namespace cw::tasks
