#pragma once

#include <filesystem>
#include <optional>

#include "playback/OverviewStore.h"
#include "playback/WaveformOverview.h"
#include "tasks/Task.h"

namespace cw::playback {

// Gets the overview of one source file on a worker: from the store when it holds this version
// of the file, else by reading the file a block at a time (a wavetable's first cycle only),
// saving what it found. A file that cannot be read gets an empty overview.
class OverviewTask : public tasks::Task {
public:
    OverviewTask(std::filesystem::path source, const OverviewStore& store);

    const std::filesystem::path& source() const { return source_; }
    // After the task has finished.
    const WaveformOverview& overview() const { return overview_; }
    bool fromStore() const { return fromStore_; }
    // The version of the file the overview was made from; none for a missing file.
    const std::optional<SourceStamp>& stamp() const { return stamp_; }

protected:
    tasks::TaskStatus run() override;

private:
    WaveformOverview read() const;

    std::filesystem::path source_;
    const OverviewStore& store_;
    WaveformOverview overview_;
    std::optional<SourceStamp> stamp_;
    bool fromStore_ = false;
};

}  // namespace cw::playback
