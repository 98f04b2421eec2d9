/*
 * Builds a fixed-width picture of a sample and fits it to any width for drawing. compute() reads
 * the source a block at a time and keeps the lowest and highest value of each of kColumns spans.
 * It fills spans that no frame reached and scales everything by the overall peak into 8-bit steps.
 * columns() then merges or repeats those steps to fit a pixel width.
 */
#include "playback/WaveformOverview.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/SampleBlockSource.h"

namespace cw::playback {

namespace {

// Samples per read, rounded down to whole frames: two channels read 8192 frames at a time, three
// read 5461 (16383 samples).
constexpr std::size_t kBlockSamples = 16384;

// Scales against the peak into -kSteps..kSteps; for example, 0.5 with a peak of 0.8 gives 0.625 ×
// 127 = 79.375, stored as 79.
std::int8_t step(float value, float peak) {
    return std::int8_t(std::lround(std::clamp(value / peak, -1.0f, 1.0f) *
                                   float(WaveformOverview::kSteps)));
}

}  // namespace

WaveformOverview::WaveformOverview(std::vector<std::int8_t> minimum,
                                   std::vector<std::int8_t> maximum)
    : minimum_(std::move(minimum)), maximum_(std::move(maximum)) {}

WaveformOverview WaveformOverview::compute(audio::SampleBlockSource& source,
                                           std::uint64_t frames,
                                           const std::function<bool()>& cancelled) {
    const auto channels = std::size_t(std::max(source.channels(), 1));
    if (frames == 0) return {};
    // Starts each column inverted, so the first frame sets both ends and a column no frame reached
    // still has low above high.
    std::vector<float> low(kColumns, std::numeric_limits<float>::max());
    std::vector<float> high(kColumns, std::numeric_limits<float>::lowest());
    std::vector<float> block(std::max(kBlockSamples / channels, std::size_t(1)) * channels);
    std::uint64_t frame = 0;
    while (frame < frames) {
        if (cancelled && cancelled()) return {};
        const std::size_t count = source.read(block);
        if (count == 0) return {};  // shorter than it says: broken
        const std::size_t blockFrames = count / channels;
        for (std::size_t i = 0; i < blockFrames && frame < frames; ++i, ++frame) {
            // Frames map to columns in proportion: with 480 frames, frame 479 lands in 479 × 240 /
            // 480 = 239, the last column.
            const auto column = std::size_t(frame * kColumns / frames);
            const float* samples = &block[i * channels];
            const auto [lowest, highest] = std::minmax_element(samples, samples + channels);
            low[column] = std::min(low[column], *lowest);
            high[column] = std::max(high[column], *highest);
        }
    }
    // Fewer frames than columns leave columns between them untouched: they take their
    // neighbour's range.
    for (std::size_t column = 1; column < kColumns; ++column) {
        // Frame 0 always lands in column 0, so the left neighbour is always set. With 100 frames,
        // columns 0 and 2 are reached but column 1 is not.
        if (low[column] > high[column]) {
            low[column] = low[column - 1];
            high[column] = high[column - 1];
        }
    }
    float peak = 0.0f;
    for (std::size_t column = 0; column < kColumns; ++column)
        peak = std::max({peak, std::abs(low[column]), std::abs(high[column])});
    std::vector<std::int8_t> minimum(kColumns, 0);
    std::vector<std::int8_t> maximum(kColumns, 0);
    // A silent source (peak 0) or a non-finite peak leaves every step at zero rather than dividing
    // by it.
    if (peak > 0.0f && std::isfinite(peak)) {
        for (std::size_t column = 0; column < kColumns; ++column) {
            minimum[column] = step(low[column], peak);
            maximum[column] = step(high[column], peak);
        }
    }
    return {std::move(minimum), std::move(maximum)};
}

std::vector<WaveformOverview::Range> WaveformOverview::columns(std::size_t pixels) const {
    std::vector<Range> ranges;
    if (empty() || pixels == 0) return ranges;
    ranges.reserve(pixels);
    const std::size_t stored = minimum_.size();
    for (std::size_t pixel = 0; pixel < pixels; ++pixel) {
        // Each pixel covers at least one stored column: 100 pixels over 240 columns give pixel 0
        // columns 0 and 1, while 480 pixels give both pixel 0 and pixel 1 column 0.
        const std::size_t first = pixel * stored / pixels;
        const std::size_t last = std::max(first + 1, (pixel + 1) * stored / pixels);
        Range range{1.0f, -1.0f};
        for (std::size_t column = first; column < last; ++column) {
            range.minimum = std::min(range.minimum, float(minimum_[column]) / kSteps);
            range.maximum = std::max(range.maximum, float(maximum_[column]) / kSteps);
        }
        ranges.push_back(range);
    }
    return ranges;
}

}  // namespace cw::playback
