/*
 * Tests WaveformOverview::compute, which reads a SampleBlockSource for a given number of frames.
 * It reduces the data to kColumns int8 minimum and maximum values, scaled so the file's peak reads
 * as ±127. It also tests columns(n), which merges those values into n float ranges scaled back to
 * ±1. MemorySource acts as the decoder: it hands out a float vector in blocks and can be rewound.
 * The cases cover per-column ranges, channels laid over each other, silence, input with fewer
 * frames than columns, a source shorter than its stated length, and cancellation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/SampleBlockSource.h"
#include "playback/WaveformOverview.h"

namespace {

using cw::playback::WaveformOverview;

// Frames held in memory, handed out in blocks of at most `blockFrames`.
class MemorySource : public cw::audio::SampleBlockSource {
public:
    MemorySource(std::vector<float> samples, int channels, std::size_t blockFrames = 1000)
        : samples_(std::move(samples)), channels_(channels), blockFrames_(blockFrames) {}
    std::int32_t channels() const override { return channels_; }
    float sampleRate() const override { return 44100.0f; }
    // Returns a count of floats, not frames. It is the smallest of three values: the span size cut
    // down to whole frames, one block, and the floats left. With 2 channels and 1000-frame blocks,
    // a 3001-float span gives 3000, the block cap is 2000 and plenty is left, so 2000 floats are
    // copied.
    std::size_t read(std::span<float> out) override {
        const std::size_t count = std::min({out.size() / std::size_t(channels_) * std::size_t(channels_),
                                            blockFrames_ * std::size_t(channels_), samples_.size() - at_});
        std::copy_n(samples_.begin() + std::ptrdiff_t(at_), count, out.begin());
        at_ += count;
        return count;
    }
    // Resetting at_ lets compute read the data again from the start.
    void rewind() override { at_ = 0; }

private:
    std::vector<float> samples_;
    int channels_;
    std::size_t blockFrames_;
    // Float index, not frame index, of the next sample to hand out.
    std::size_t at_ = 0;
};

constexpr std::size_t kColumns = WaveformOverview::kColumns;

std::vector<std::int8_t> repeated(std::int8_t value) { return std::vector<std::int8_t>(kColumns, value); }

std::vector<std::int8_t> asVector(std::span<const std::int8_t> values) { return {values.begin(), values.end()}; }

TEST(WaveformOverview, GivesTheNormalisedRangeOfEachColumn) {
    const std::size_t frames = kColumns * 100;
    std::vector<float> square(frames);
    // The value flips every 10 frames, so each 100-frame column holds both +0.25 and -0.25, and
    // both scale to the ±127 peak.
    for (std::size_t i = 0; i < frames; ++i) square[i] = (i / 10) % 2 ? 0.25f : -0.25f;
    std::vector<float> click(frames, 0.0f);
    // With 100 frames per column, index frames/2+7 falls in column kColumns/2. As the only
    // non-zero sample it is the peak and reads -127; every other column stays 0.
    click[frames / 2 + 7] = -0.1f;
    // Two channels overlaid: the left only rises, the right only falls.
    std::vector<float> stereo(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        // Left runs 0, 0.5, 1.0 and right runs 0, -0.25, -0.5. Against the peak of 1.0, the
        // right's -0.5 scales to -63.5, which is expected as -64.
        stereo[2 * i] = 0.5f * float(i % 3);
        stereo[2 * i + 1] = -0.25f * float(i % 3);
    }
    std::vector<std::int8_t> clickColumn = repeated(0);
    clickColumn[kColumns / 2] = -127;

    struct Case {
        const char* name;
        std::vector<float> samples;
        int channels;
        std::vector<std::int8_t> minimum;
        std::vector<std::int8_t> maximum;
    };
    // Each case expects the same value in every column except the click case.
    const Case cases[] = {
        {"square at a quarter of full scale", square, 1, repeated(-127), repeated(127)},
        {"silence", std::vector<float>(frames, 0.0f), 1, repeated(0), repeated(0)},
        {"one-sample click", click, 1, clickColumn, repeated(0)},
        {"stereo", stereo, 2, repeated(-64), repeated(127)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        MemorySource source(test.samples, test.channels);
        // The length is given in frames, so for stereo the float count is divided by the channel
        // count.
        const auto overview = WaveformOverview::compute(source, test.samples.size() / std::size_t(test.channels));
        EXPECT_EQ(asVector(overview.minimum()), test.minimum);
        EXPECT_EQ(asVector(overview.maximum()), test.maximum);
    }
}

TEST(WaveformOverview, IsEmptyForASourceShorterThanItsLengthOrCancelled) {
    MemorySource shortSource(std::vector<float>(500, 0.5f), 1);
    // 500 frames cannot fill the stated 1000, so the result is empty rather than partial.
    EXPECT_TRUE(WaveformOverview::compute(shortSource, 1000).empty());
    MemorySource none({}, 1);
    EXPECT_TRUE(WaveformOverview::compute(none, 0).empty());
    MemorySource cancelled(std::vector<float>(5000, 0.5f), 1);
    // A cancel check that always returns true yields an empty overview.
    EXPECT_TRUE(WaveformOverview::compute(cancelled, 5000, [] { return true; }).empty());
}

TEST(WaveformOverview, ShortSamplesFillEveryColumnAndPixelsMergeColumns) {
    // Three frames: a rise, a fall and a rest spread over all columns.
    MemorySource source({1.0f, -1.0f, 0.5f}, 1);
    const auto overview = WaveformOverview::compute(source, 3);
    ASSERT_FALSE(overview.empty());
    EXPECT_EQ(overview.maximum()[0], 127);
    EXPECT_EQ(overview.maximum()[kColumns / 3 - 1], 127);
    EXPECT_EQ(overview.minimum()[kColumns / 3], -127);
    // The last third holds only 0.5, so its minimum is 0.5 too. That scales to 63.5, which is
    // expected as 64.
    EXPECT_EQ(overview.minimum()[kColumns - 1], 64);

    // columns(n) gives floats equal to the column values divided by 127, so 127 becomes 1.0 and 64
    // becomes 64/127.
    const auto half = overview.columns(kColumns / 2);
    ASSERT_EQ(half.size(), kColumns / 2);
    EXPECT_FLOAT_EQ(half[0].maximum, 1.0f);
    EXPECT_FLOAT_EQ(half[kColumns / 2 - 1].minimum, 64.0f / 127.0f);
    // The pixel holding the rise-to-fall edge spans both.
    const auto three = overview.columns(3);
    // Middle pixel of three: its minimum reaches the fall at -1.
    EXPECT_FLOAT_EQ(three[1].minimum, -1.0f);
    // A default overview has no columns to merge, so any pixel count gives an empty result.
    EXPECT_TRUE(WaveformOverview().columns(100).empty());
}

}  // namespace
