/*
 * Checks convertSamples, which turns stored samples of a SampleEncoding (byte width, byte order,
 * kind) into floats. Each ConversionCase holds the bytes of one sample and the float it must give.
 * Each case runs through a single-sample call and through a 37-sample block of repeats.
 */
#include "audio/SampleConversion.h"

#include <gtest/gtest.h>

#include <vector>

namespace cw::audio {
namespace {

using Kind = SampleEncoding::Kind;

struct ConversionCase {
    const char* name;
    // Built in the order byte width, big-endian flag, kind.
    SampleEncoding encoding;
    std::vector<std::uint8_t> bytes;
    float expected;
};

class SampleConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(SampleConversionTest, ConvertsOneSample) {
    const ConversionCase& c = GetParam();
    // Starting at 123 makes a call that writes nothing fail, and this matters most for the case
    // that expects 0.
    float out = 123.0f;
    convertSamples(c.bytes.data(), &out, 1, c.encoding);
    EXPECT_FLOAT_EQ(out, c.expected);
}

// The loops over many samples take other paths (vector code, wider loads) than one sample does;
// the block is exactly as long as its samples, so a read past its end shows under ASan.
TEST_P(SampleConversionTest, ConvertsEverySampleOfABlock) {
    const ConversionCase& c = GetParam();
    // 37 is 9 groups of 4 plus 1 and 4 groups of 8 plus 5, so a loop working in groups also takes
    // its leftover path.
    constexpr std::size_t kCount = 37;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < kCount; ++i)
        bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
    std::vector<float> out(kCount, 123.0f);
    convertSamples(bytes.data(), out.data(), kCount, c.encoding);
    for (std::size_t i = 0; i < kCount; ++i) EXPECT_FLOAT_EQ(out[i], c.expected) << "sample " << i;
}

// Worked values: 0xFF unsigned 8-bit is (255 - 128) / 128 = 127/128; big-endian 0x40 0x00 is 16384
// / 32768 = 0.5; big-endian 24-bit 0x000001 is 1 / 2^23. Each integer width is scaled by its own
// full range.
INSTANTIATE_TEST_SUITE_P(
    Encodings, SampleConversionTest,
    ::testing::Values(
        ConversionCase{"Unsigned8Middle", {1, false, Kind::UnsignedInteger}, {0x80}, 0.0f},
        ConversionCase{"Unsigned8Lowest", {1, false, Kind::UnsignedInteger}, {0x00}, -1.0f},
        ConversionCase{"Unsigned8Highest", {1, false, Kind::UnsignedInteger}, {0xFF}, 127.0f / 128},
        ConversionCase{"Signed8", {1, false, Kind::SignedInteger}, {0xC0}, -0.5f},
        ConversionCase{"Signed16Lowest", {2, false, Kind::SignedInteger}, {0x00, 0x80}, -1.0f},
        ConversionCase{"Signed16BigEndian", {2, true, Kind::SignedInteger}, {0x40, 0x00}, 0.5f},
        ConversionCase{"Signed24", {3, false, Kind::SignedInteger}, {0x00, 0x00, 0xC0}, -0.5f},
        ConversionCase{"Signed24BigEndian",
                       {3, true, Kind::SignedInteger},
                       {0x00, 0x00, 0x01},
                       1.0f / 8388608},
        ConversionCase{"Signed32", {4, false, Kind::SignedInteger}, {0, 0, 0, 0x20}, 0.25f},
        ConversionCase{"Signed40", {5, true, Kind::SignedInteger}, {0xE0, 0, 0, 0, 0}, -0.25f},
        ConversionCase{
            "Signed64", {8, false, Kind::SignedInteger}, {0, 0, 0, 0, 0, 0, 0, 0x40}, 0.5f},
        ConversionCase{"Float32", {4, false, Kind::Float}, {0x00, 0x00, 0x40, 0xBF}, -0.75f},
        ConversionCase{"Float32BigEndian", {4, true, Kind::Float}, {0x3E, 0x80, 0x00, 0x00}, 0.25f},
        ConversionCase{
            "Float64BigEndian", {8, true, Kind::Float}, {0x3F, 0xE0, 0, 0, 0, 0, 0, 0}, 0.5f},
        ConversionCase{"Float16GivesZero", {2, false, Kind::Float}, {0x00, 0x3C}, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cw::audio
