/*
 * Checks SampleMetaData: reading the root key and the first loop from a WAV smpl chunk, and
 * writing the vqxs form and reading it back, including from truncated data.
 */
#include "audio/SampleMetaData.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/ByteOrder.h"

namespace cw::audio {
namespace {

// Builds a 60-byte smpl body with each given field stored little-endian at its offset and every
// other byte zero.
std::vector<std::uint8_t> smplData(std::uint32_t unity, std::uint32_t fraction,
                                   std::uint32_t loops, std::uint32_t type, std::uint32_t start,
                                   std::uint32_t end, std::uint32_t endFraction) {
    std::vector<std::uint8_t> data(60, 0);
    auto put = [&](std::size_t at, std::uint32_t v) { base::storeLittleEndian(data.data() + at, v); };
    put(12, unity);
    put(16, fraction);
    put(28, loops);
    put(40, type);
    put(44, start);
    put(48, end);
    put(52, endFraction);
    return data;
}

TEST(SampleMetaDataTest, SmplGivesRootKeyAndFirstLoop) {
    // The fraction 0x40000000 is a quarter of 2^32, so key 60 becomes 60.25; the end fraction
    // 0x80000000 is a half, so the loop end 2000 becomes 2000.5.
    const auto meta = SampleMetaData::fromSmpl(smplData(60, 0x40000000, 1, 1, 100, 2000, 0x80000000));
    EXPECT_EQ(meta.source, SampleMetaData::kSourceSmpl);
    EXPECT_DOUBLE_EQ(meta.rootKey, 60.25);
    EXPECT_EQ(meta.loopMode, 1);
    EXPECT_DOUBLE_EQ(meta.loopStart, 100.0);
    EXPECT_DOUBLE_EQ(meta.loopEnd, 2000.5);
    EXPECT_DOUBLE_EQ(meta.auxA, -1.0);
    EXPECT_DOUBLE_EQ(meta.auxB, -1.0);
}

TEST(SampleMetaDataTest, SmplWithoutLoopsLeavesLoopUnset) {
    // With a loop count of 0, the written start and end are ignored and the loop fields stay at
    // kNoLoop and -1.
    const auto meta = SampleMetaData::fromSmpl(smplData(48, 0, 0, 1, 100, 2000, 0));
    EXPECT_DOUBLE_EQ(meta.rootKey, 48.0);
    EXPECT_EQ(meta.loopMode, SampleMetaData::kNoLoop);
    EXPECT_DOUBLE_EQ(meta.loopStart, -1.0);
    EXPECT_DOUBLE_EQ(meta.loopEnd, -1.0);
}

TEST(SampleMetaDataTest, VqxsRoundTripsAndShortDataKeepsDefaults) {
    SampleMetaData meta;
    meta.rootKey = 61.5;
    meta.loopMode = 2;
    meta.loopStart = 10.0;
    meta.loopEnd = 99.75;
    meta.auxA = 0.125;
    meta.auxB = 3.0;
    const auto bytes = meta.toVqxs();
    // The vqxs bytes start with rootKey as a little-endian double, followed by loopMode as an
    // int32 at offset 8.
    EXPECT_EQ(base::loadLittleEndian<double>(bytes.data()), 61.5);
    EXPECT_EQ(base::loadLittleEndian<std::int32_t>(bytes.data() + 8), 2);

    auto parsed = SampleMetaData::fromVqxs(bytes);
    // A parse always sets source to kSourceVqxs, so the original must carry it too before the two
    // compare equal.
    meta.source = SampleMetaData::kSourceVqxs;
    EXPECT_EQ(parsed, meta);

    // Twenty bytes reach through loopStart only: loopStart is read, while loopEnd and everything
    // after it keep their -1 defaults.
    parsed = SampleMetaData::fromVqxs(std::span(bytes).first(20));
    EXPECT_EQ(parsed.source, SampleMetaData::kSourceVqxs);
    EXPECT_DOUBLE_EQ(parsed.loopStart, 10.0);
    EXPECT_DOUBLE_EQ(parsed.loopEnd, -1.0);
    EXPECT_DOUBLE_EQ(parsed.auxB, -1.0);
}

}  // namespace
}  // namespace cw::audio
