#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "playback/WaveformOverview.h"

namespace cw::playback {

// Which version of a source file an overview shows.
struct SourceStamp {
    std::uintmax_t size = 0;
    std::int64_t modified = 0;  // nanoseconds of the file clock

    bool operator==(const SourceStamp&) const = default;
    // The file's size and modification time; nothing when it cannot be examined.
    static std::optional<SourceStamp> of(const std::filesystem::path& path);
};

// Overviews kept on disk, one small file per source in `folder`, named by a hash of the source
// path and holding the path and stamp they were made for. Any thread; each call opens its own
// files, and a file is replaced whole, so readers never see half of one.
class OverviewStore {
public:
    explicit OverviewStore(std::filesystem::path folder);

    // The stored overview of this version of the source; nothing when none is stored.
    std::optional<WaveformOverview> load(const std::filesystem::path& source,
                                         const SourceStamp& stamp) const;
    // Best effort: an unwritable cache folder only costs the next start a decode.
    void save(const std::filesystem::path& source, const SourceStamp& stamp,
              const WaveformOverview& overview) const;

    std::filesystem::path fileFor(const std::filesystem::path& source) const;

private:
    std::filesystem::path folder_;
};

}  // namespace cw::playback
