#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "audio/SampleQuantiser.h"

namespace {

using cw::audio::kFullScale24;
using cw::audio::peakMagnitude;
using cw::audio::quantiseTo24Bits;

// What the quantiser must give: std::lround of the clamped, scaled sample; NaN gives 0.
std::int32_t reference(float sample, double gain) {
    if (std::isnan(sample)) return 0;
    return std::int32_t(
        std::lround(std::clamp(double(sample) * gain * kFullScale24, -kFullScale24, kFullScale24)));
}

struct Case {
    float sample;
    double gain;
    std::int32_t expected;
};

TEST(SampleQuantiser, RoundsHalfAwayFromZeroLikeLround) {
    const float inf = std::numeric_limits<float>::infinity();
    const double justBelowOne = std::nextafter(1.0, 0.0);
    const Case cases[] = {
        {0.5f, 1.0, 4194304},    // 4194303.5: a tie rounds up
        {-0.5f, 1.0, -4194304},  // and a negative tie down
        {0.25f, 1.0, 2097152},   // 2097151.75
        {-0.25f, 1.0, -2097152},
        {1.0f, 1.0, 8388607},
        {-1.0f, 1.0, -8388607},
        {2.0f, 1.0, 8388607},  // beyond full scale: clamped
        {inf, 1.0, 8388607},
        {-inf, 1.0, -8388607},
        {std::numeric_limits<float>::quiet_NaN(), 1.0, 0},
        {0.0f, 1.0, 0},
        {-0.0f, 1.0, 0},
        // 2.5 and -2.5 after scaling: ties away from zero, not to even.
        {1.0f, 2.5 / kFullScale24, 3},
        {-1.0f, 2.5 / kFullScale24, -3},
        {1.0f, 1.5 / kFullScale24, 2},
        {-1.0f, 1.5 / kFullScale24, -2},
        // Just below a tie, where adding 0.5 and truncating would round up wrongly.
        {0.5f, justBelowOne, 4194303},
        {-0.5f, justBelowOne, -4194303},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quantiseTo24Bits(c.sample, c.gain), c.expected) << c.sample << " x " << c.gain;
        EXPECT_EQ(reference(c.sample, c.gain), c.expected) << c.sample << " x " << c.gain;
        // The same sample in every lane of a block.
        const std::vector<float> block(19, c.sample);
        std::vector<std::int32_t> quantised(block.size());
        quantiseTo24Bits(block, c.gain, quantised.data());
        for (const std::int32_t value : quantised)
            EXPECT_EQ(value, c.expected) << c.sample << " x " << c.gain << " in a block";
    }
}

TEST(SampleQuantiser, AgreesWithLroundOverManySamplesAndGains) {
    std::uint32_t state = 1;
    auto next = [&] { return state = state * 1664525u + 1013904223u; };
    // Whole blocks too, as the encoder quantises them.
    std::vector<float> block(1001);
    std::vector<std::int32_t> quantised(block.size());
    for (const double gain : {1.0, 1.0 / 0.7, 1.0 / 3.0e-5, 3.0, 1.0 / 0.999999}) {
        for (int i = 0; i < 200; ++i) {
            for (float& sample : block) sample = float(std::int32_t(next())) / 2147483648.0f;
            quantiseTo24Bits(block, gain, quantised.data());
            for (std::size_t k = 0; k < block.size(); ++k) {
                ASSERT_EQ(quantised[k], reference(block[k], gain)) << block[k] << " x " << gain;
                ASSERT_EQ(quantiseTo24Bits(block[k], gain), quantised[k]);
            }
        }
    }
    // Every exact tie of a 16-bit source at unit gain, both signs.
    for (std::int32_t value = -32768; value < 32768; ++value) {
        const float sample = float(value) / 32768.0f;
        ASSERT_EQ(quantiseTo24Bits(sample, 1.0), reference(sample, 1.0)) << value;
    }
}

TEST(SampleQuantiser, PeakIgnoresNonFiniteSamplesWhereverTheyStand) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> samples(37, 0.1f);
    samples[3] = -0.9f;
    samples[10] = inf;
    samples[20] = nan;
    samples[36] = 0.8f;  // in the tail after the lanes
    EXPECT_EQ(peakMagnitude(samples), 0.9f);
    EXPECT_EQ(peakMagnitude(samples, 0.95f), 0.95f);
    samples[35] = -0.99f;
    EXPECT_EQ(peakMagnitude(samples), 0.99f);
    EXPECT_EQ(peakMagnitude(std::vector<float>{nan, -inf}), 0.0f);
    EXPECT_EQ(peakMagnitude({}), 0.0f);
}

}  // namespace
