#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace cw::audio {
class SampleBlockSource;
}

namespace cw::playback {

// What a sample looks like: the lowest and highest value of each of kColumns equal spans of
// its frames, all channels together, scaled so that the sample's peak is 1 and stored as
// 8-bit steps (kColumns * 2 bytes). An overview without columns shows nothing: the file could
// not be read whole, or has no frames.
class WaveformOverview {
public:
    // Twice the default width of the grid's column at scale 1: crisp at scale 1 and 2.
    static constexpr std::size_t kColumns = 240;
    static constexpr int kSteps = 127;

    struct Range {
        float minimum = 0.0f;
        float maximum = 0.0f;
    };

    WaveformOverview() = default;
    WaveformOverview(std::vector<std::int8_t> minimum, std::vector<std::int8_t> maximum);

    // Reads `frames` frames of `source` (fewer when `frames` is below its length) a block at a
    // time; `cancelled` is asked between blocks. Empty when the source ends early, fails or is
    // cancelled.
    static WaveformOverview compute(audio::SampleBlockSource& source, std::uint64_t frames,
                                    const std::function<bool()>& cancelled = {});

    bool empty() const { return minimum_.empty(); }
    std::span<const std::int8_t> minimum() const { return minimum_; }
    std::span<const std::int8_t> maximum() const { return maximum_; }

    // The ranges of `pixels` equal columns (each the union of the stored columns it covers),
    // from -1 to 1; empty for an empty overview.
    std::vector<Range> columns(std::size_t pixels) const;

    bool operator==(const WaveformOverview&) const = default;

private:
    std::vector<std::int8_t> minimum_;
    std::vector<std::int8_t> maximum_;
};

}  // namespace cw::playback
