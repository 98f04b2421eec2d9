/*
 * Keeps overviews of source files in memory and has them made on a fixed set of worker queues.
 * request() records a source in requested_ and in waiting_, keyed by a rising number so the most
 * recent request is handed out first. dispatch() spreads waiting sources over the workers, up to
 * kQueuedPerWorker each. finished() frees the worker's slot, records a completed overview with its
 * stamp in known_, announces it and dispatches more.
 */
#include "playback/WaveformCache.h"

#include <algorithm>

#include "base/UserFolders.h"
#include "playback/OverviewTask.h"

namespace cw::playback {

WaveformCache::WaveformCache(std::filesystem::path folder, std::size_t workers)
    : store_(std::move(folder)) {
    // At least one worker, even when 0 is asked for.
    for (std::size_t i = 0; i < std::max<std::size_t>(workers, 1); ++i) {
        auto worker = std::make_unique<Worker>();
        worker->queue = std::make_unique<tasks::TaskQueue>(100);
        worker->queue->setStopWhenIdle(true);
        workers_.push_back(std::move(worker));
    }
}

WaveformCache::~WaveformCache() {
    for (auto& worker : workers_) worker->queue->shutdown(true);
}

std::filesystem::path WaveformCache::defaultFolder() {
    const std::filesystem::path cache = base::userCacheFolder();
    return cache.empty() ? cache : cache / "Cratewright" / "waveforms";
}

const WaveformOverview* WaveformCache::find(const std::filesystem::path& source) const {
    const auto found = known_.find(source);
    return found == known_.end() ? nullptr : &found->second.overview;
}

void WaveformCache::request(const std::filesystem::path& source) {
    // If the overview is already known for the file's current size and time, there is nothing to
    // do; a file that was missing and still is also compares equal.
    if (const auto found = known_.find(source);
        found != known_.end() && found->second.stamp == SourceStamp::of(source))
        return;
    // requested_ holds every source that is waiting or with a worker; waitingNumber_ holds only
    // the waiting ones.
    if (!requested_.insert(source).second) {
        // Already waiting: move it to the top, unless a worker has it.
        const auto at = waitingNumber_.find(source);
        if (at == waitingNumber_.end()) return;
        waiting_.erase(at->second);
        at->second = nextNumber_;
    } else {
        waitingNumber_.emplace(source, nextNumber_);
    }
    waiting_.emplace(nextNumber_++, source);
    dispatch();
}

void WaveformCache::dispatch() {
    // In round r a worker gets a source only while it holds r or fewer. With workers holding 0 and
    // 1 tasks, round 0 gives the first one a source and round 1 gives each one more.
    for (std::size_t round = 0; round < kQueuedPerWorker; ++round) {
        for (auto& worker : workers_) {
            if (waiting_.empty()) return;
            if (worker->queued > round) continue;
            // The highest number is the newest request.
            const auto latest = std::prev(waiting_.end());
            auto task = std::make_shared<OverviewTask>(latest->second, store_);
            waitingNumber_.erase(latest->second);
            waiting_.erase(latest);
            ++worker->queued;
            Worker* owner = worker.get();
            // owner points into workers_, whose unique_ptr elements keep each Worker at the same
            // address.
            task->finished().connect([this, owner](const std::shared_ptr<tasks::Task>& done) {
                finished(*owner, static_cast<const OverviewTask&>(*done));
            });
            worker->queue->append(std::move(task));
        }
    }
}

void WaveformCache::finished(Worker& worker, const OverviewTask& task) {
    --worker.queued;
    requested_.erase(task.source());
    // A cancelled task leaves no entry, and since it has left requested_, a later request() queues
    // the source again.
    if (task.status() == tasks::TaskStatus::Done) {
        (task.fromStore() ? stored_ : decoded_) += 1;
        known_[task.source()] = {task.overview(), task.stamp()};
        ready_.emit(task.source());
    }
    dispatch();
}

}  // namespace cw::playback
