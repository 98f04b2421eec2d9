/*
 * Produces one source's overview on a worker. run() stamps the file, then tries the store for that
 * stamp. Otherwise it decodes through read() and saves the result, leaving the stamp, the overview
 * and where it came from for the finished handler.
 */
#include "playback/OverviewTask.h"

#include <algorithm>

#include "audio/SampleBlockReader.h"
#include "playback/WavetableCycle.h"

namespace cw::playback {

OverviewTask::OverviewTask(std::filesystem::path source, const OverviewStore& store)
    : source_(std::move(source)), store_(store) {}

tasks::TaskStatus OverviewTask::run() {
    // Kept in stamp_ even when the store answers, so the cache can later tell whether the file has
    // changed.
    stamp_ = SourceStamp::of(source_);
    const std::optional<SourceStamp>& stamp = stamp_;
    if (!stamp) return tasks::TaskStatus::Done;  // missing: nothing to show
    if (auto stored = store_.load(source_, *stamp)) {
        overview_ = std::move(*stored);
        fromStore_ = true;
        return tasks::TaskStatus::Done;
    }
    overview_ = read();
    // A cancelled decode is partial, so it is neither saved nor reported as done.
    if (isCancelled()) return tasks::TaskStatus::Cancelled;
    store_.save(source_, *stamp, overview_);
    return tasks::TaskStatus::Done;
}

WaveformOverview OverviewTask::read() const {
    try {
        audio::SampleBlockReader reader(source_);
        // Wavetables show their first cycle.
        const std::int64_t cycle = firstWavetableCycleFrames(reader);
        const audio::SampleContents& contents = reader.contents();
        // Uses the wavetable cycle first, then the stored frame count when the file has one, else
        // the count from the file's information; a negative count becomes 0.
        const std::int64_t frames = cycle > 0                  ? cycle
                                    : contents.stored.present ? std::int64_t(contents.stored.frames)
                                                              : contents.information.frames;
        return WaveformOverview::compute(reader, std::uint64_t(std::max<std::int64_t>(frames, 0)), [this] { return isCancelled(); });
    } catch (const audio::SampleReadError&) {
        // An unreadable file gets the empty overview, which run() still saves under the file's
        // stamp.
        return {};
    }
}

}  // namespace cw::playback
