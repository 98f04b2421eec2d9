#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/Signal.h"
#include "playback/OverviewStore.h"
#include "playback/WaveformOverview.h"
#include "tasks/TaskQueue.h"

namespace cw::playback {

class OverviewTask;

// The overviews of source files, kept in memory and in a store on disk, and made on background
// workers of the task queue when missing. The most recent requests are served first, so the
// rows a view shows now get their overviews before rows it showed earlier. Use it on the
// user-interface thread.
class WaveformCache {
public:
    // `folder` holds the stored overviews ($XDG_CACHE_HOME/Cratewright/waveforms by default);
    // `workers` threads read files.
    explicit WaveformCache(std::filesystem::path folder = defaultFolder(), std::size_t workers = 2);
    ~WaveformCache();
    WaveformCache(const WaveformCache&) = delete;
    WaveformCache& operator=(const WaveformCache&) = delete;

    static std::filesystem::path defaultFolder();

    // The overview of the source when it has been made; null until then.
    const WaveformOverview* find(const std::filesystem::path& source) const;
    // Has the overview made unless it is known for the file as it is now (same size and
    // modification time) or on its way; the latest request goes first. A changed file keeps
    // showing its old overview until the new one arrives.
    void request(const std::filesystem::path& source);

    // An overview has arrived (find() gives it now).
    base::Signal<const std::filesystem::path&>& ready() { return ready_; }

    // Overviews made anew and taken from the store since this cache was made.
    std::size_t decodedCount() const { return decoded_; }
    std::size_t storedCount() const { return stored_; }

private:
    // A few files queued per worker keep it busy between two trips to this thread, and few
    // enough that a newer request soon goes first.
    static constexpr std::size_t kQueuedPerWorker = 4;

    struct Known {
        WaveformOverview overview;
        std::optional<SourceStamp> stamp;
    };
    struct Worker {
        std::unique_ptr<tasks::TaskQueue> queue;
        std::size_t queued = 0;
    };
    // Hashed: a row asks on every paint, and ordered maps compare long paths piece by piece.
    struct PathHash {
        std::size_t operator()(const std::filesystem::path& p) const noexcept {
            return std::filesystem::hash_value(p);
        }
    };

    void dispatch();
    void finished(Worker& worker, const OverviewTask& task);

    OverviewStore store_;
    std::vector<std::unique_ptr<Worker>> workers_;
    std::unordered_map<std::filesystem::path, Known, PathHash> known_;
    // The waiting sources by the number of their latest request (the highest goes first), and
    // that number by source, so a request again moves one to the top without a search.
    std::map<std::uint64_t, std::filesystem::path> waiting_;
    std::unordered_map<std::filesystem::path, std::uint64_t, PathHash> waitingNumber_;
    std::uint64_t nextNumber_ = 0;
    std::unordered_set<std::filesystem::path, PathHash> requested_;  // waiting or being made
    std::size_t decoded_ = 0;
    std::size_t stored_ = 0;
    base::Signal<const std::filesystem::path&> ready_;
};

}  // namespace cw::playback
