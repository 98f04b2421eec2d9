#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "audio/SampleConversion.h"
#include "audio/SampleQuantiser.h"

namespace {

using cw::audio::kFullScale24;
using cw::audio::packLow24Bits;
using cw::audio::peakMagnitude;
using cw::audio::quantiseTo24Bits;
using cw::audio::SampleEncoding;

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
    // Special values next to ordinary ones, at every position of a block: each sample is
    // quantised on its own, whichever lane it falls in.
    const float specials[] = {std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(), -2.0f, 0.5f, -0.0f};
    for (const float special : specials) {
        for (std::size_t at = 0; at < 9; ++at) {
            std::vector<float> mixed(9, 0.3f);
            mixed[at] = special;
            std::vector<std::int32_t> out(mixed.size());
            quantiseTo24Bits(mixed, 1.0, out.data());
            for (std::size_t k = 0; k < mixed.size(); ++k)
                ASSERT_EQ(out[k], reference(mixed[k], 1.0)) << special << " at " << at;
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
    // The largest value and a non-finite one at every pair of positions of short blocks.
    for (std::size_t size = 1; size <= 9; ++size) {
        for (std::size_t top = 0; top < size; ++top) {
            for (std::size_t bad = 0; bad < size; ++bad) {
                std::vector<float> block(size, -0.25f);
                block[top] = -0.75f;
                if (bad != top) block[bad] = bad % 2 ? nan : -inf;
                ASSERT_EQ(peakMagnitude(block), 0.75f) << size << " " << top << " " << bad;
            }
        }
    }
    const float tiny = std::numeric_limits<float>::denorm_min();
    EXPECT_EQ(peakMagnitude(std::vector<float>{-0.0f, tiny, -0.0f, 0.0f, -tiny}), tiny);
}

// Stored samples give the peak and the quantised values of the floats they convert to, to the
// bit, on every path (AVX2 or not) and for every count around the groups the paths take. Each
// block is exactly as long as its samples, so a read past the end shows under AddressSanitizer.
TEST(SampleQuantiser, StoredSamplesGiveThePeakAndValuesOfTheirFloats) {
    using Kind = SampleEncoding::Kind;
    const SampleEncoding encodings[] = {
        {2, false, Kind::SignedInteger}, {3, false, Kind::SignedInteger},
        {2, true, Kind::SignedInteger},  {3, true, Kind::SignedInteger},
        {4, false, Kind::SignedInteger}, {1, false, Kind::UnsignedInteger},
        {4, false, Kind::Float},         {1, false, Kind::MuLaw},
    };
    std::uint32_t state = 7;
    auto next = [&] { return state = state * 1664525u + 1013904223u; };
    std::vector<std::size_t> counts;
    for (std::size_t count = 0; count <= 41; ++count) counts.push_back(count);
    counts.push_back(1003);
    for (const SampleEncoding& encoding : encodings) {
        const auto bytes = std::size_t(encoding.bytes);
        for (const std::size_t count : counts) {
            std::vector<std::uint8_t> stored(count * bytes);
            for (std::uint8_t& byte : stored) byte = std::uint8_t(next() >> 24);
            // The most negative value (whose magnitude has no positive counterpart) somewhere.
            if (count > 0 && encoding.kind == Kind::SignedInteger) {
                std::uint8_t* sample = stored.data() + (next() % count) * bytes;
                std::memset(sample, 0, bytes);
                sample[encoding.bigEndian ? 0 : bytes - 1] = 0x80;
            }
            std::vector<float> floats(count);
            cw::audio::convertSamples(stored.data(), floats.data(), count, encoding);
            const std::string what = std::to_string(bytes) + (encoding.bigEndian ? " BE" : " LE") +
                                     " kind " + std::to_string(int(encoding.kind)) + ", " +
                                     std::to_string(count) + " samples";
            for (const bool widest : {true, false}) {
                for (const float start : {0.0f, 0.5f}) {
                    const float peak = cw::audio::storedPeakMagnitude(stored.data(), count,
                                                                      encoding, start, widest);
                    ASSERT_EQ(peak, peakMagnitude(floats, start)) << what;
                }
                for (const double gain : {1.0, 1.0 / 0.7, 3.0}) {
                    std::vector<std::int32_t> expected(count);
                    std::vector<std::int32_t> quantised(count);
                    quantiseTo24Bits(floats, gain, expected.data());
                    cw::audio::quantiseStoredTo24Bits(stored.data(), count, encoding, gain,
                                                      quantised.data(), widest);
                    ASSERT_EQ(quantised, expected) << what << " x " << gain;
                }
            }
        }
    }
}

// The bytes a FLAC stream's MD5 signature is taken over: three per sample, least significant
// first, for every count of samples around the four a step packs.
TEST(SampleQuantiser, PacksTheLowThreeBytesOfEachSample) {
    const std::int32_t values[] = {0,        1,         -1,       8388607, -8388607,
                                   0x123456, -0x123456, 0x7abcde, 65536,   -65536};
    for (std::size_t count = 0; count <= std::size(values); ++count) {
        std::vector<std::uint8_t> packed(3 * count + 1, 0xAA);
        packLow24Bits(std::span(values, count), packed.data());
        for (std::size_t i = 0; i < count; ++i) {
            const auto value = std::uint32_t(values[i]);
            for (std::size_t b = 0; b < 3; ++b)
                ASSERT_EQ(packed[3 * i + b], std::uint8_t(value >> (8 * b))) << count << " " << i;
        }
        EXPECT_EQ(packed[3 * count], 0xAA) << "nothing written beyond " << count << " samples";
    }
}

}  // namespace
