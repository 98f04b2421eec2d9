#include "audio/SampleBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

namespace cw::audio {
namespace {

TEST(SampleBufferTest, DefaultIsEmptyMono44100) {
    SampleBuffer buffer;
    EXPECT_EQ(buffer.sampleRate(), 44100.0f);
    EXPECT_EQ(buffer.channels(), 1);
    EXPECT_EQ(buffer.frames(), 0);
    EXPECT_EQ(buffer.sampleCount(), 0);
    EXPECT_EQ(buffer.samples().data(), nullptr);
}

TEST(SampleBufferTest, AllocatesAlignedZeroedInterleavedSamples) {
    SampleBuffer buffer(3, 5, 48000.0f);
    ASSERT_EQ(buffer.sampleCount(), 15);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.samples().data()) % 32, 0u);
    for (float s : buffer.samples()) EXPECT_EQ(s, 0.0f);
    buffer.samples()[2 + 4 * 3] = 0.5f;  // channel 2 of frame 4
    EXPECT_EQ(buffer.sampleAt(2, 4), 0.5f);
}

// Vector code may read up to the next multiple of 4: that padding is zero even when the
// samples are left for a reader to write.
TEST(SampleBufferTest, ForOverwriteStillZeroesThePadding) {
    SampleBuffer buffer(3, 5, 48000.0f, SampleBuffer::ForOverwrite{});
    ASSERT_EQ(buffer.sampleCount(), 15);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.samples().data()) % 32, 0u);
    EXPECT_EQ(buffer.samples().data()[15], 0.0f);
}

TEST(SampleBufferTest, MoveSwapsAndCopyIsDeep) {
    SampleBuffer a(1, 4, 22050.0f);
    a.samples()[3] = 1.0f;
    SampleBuffer b(2, 2, 8000.0f);
    const float* bArray = b.samples().data();
    b = std::move(a);
    EXPECT_EQ(b.frames(), 4);
    EXPECT_EQ(b.sampleAt(0, 3), 1.0f);
    EXPECT_EQ(a.samples().data(), bArray);  // the old array went with the moved-from buffer

    SampleBuffer copy = b;
    copy.samples()[3] = -1.0f;
    EXPECT_EQ(b.sampleAt(0, 3), 1.0f);
    EXPECT_EQ(copy.sampleRate(), 22050.0f);
}

TEST(SampleBufferTest, RejectsSizesBeyondRange) {
    EXPECT_THROW(SampleBuffer(-1, 1, 44100.0f), std::length_error);
    EXPECT_THROW(SampleBuffer(8, 0x10000000, 44100.0f), std::length_error);
}

}  // namespace
}  // namespace cw::audio
