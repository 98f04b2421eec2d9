// A long sample encoded in segments, each by its own encoder, gives exactly the bytes of one
// encoder. This rests on libFLAC encoding every frame from its own block alone, which this
// table checks for the version the segments are used with.
#include <FLAC/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "audio/BankSampleEncoder.h"
#include "audio/FourCC.h"
#include "base/JobQueue.h"

namespace cw::audio {
namespace {

enum class Shape { Music, NearSilence, Silence };

struct Signal {
    std::string name;
    std::int32_t channels;
    std::int32_t frames;
    float rate;
    Shape shape;
    std::uint64_t segmentFrames;  // segments of this many frames
};

SampleBuffer make(const Signal& signal) {
    SampleBuffer buffer(signal.channels, signal.frames, signal.rate);
    auto samples = buffer.samples();
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        noise = noise * 1664525u + 1013904223u;
        const double random = double(noise >> 8) / double(1 << 24) - 0.5;
        const auto frame = double(i / std::size_t(signal.channels));
        const double music = 0.6 * std::sin(frame * 0.013 * double(1 + i % 2)) *
                                 (0.5 + 0.5 * std::sin(frame * 0.0001)) +
                             0.3 * random;
        switch (signal.shape) {
            case Shape::Music:
                samples[i] = float(music);
                break;
            case Shape::NearSilence:
                samples[i] = float(random * 3e-7);
                break;
            case Shape::Silence:
                samples[i] = 0.0f;
                break;
        }
    }
    // The peak sits in the last segment, so a segment that missed it would scale wrongly.
    if (signal.shape == Shape::Music) samples[samples.size() - 1] = 0.97f;
    return buffer;
}

class SegmentedEncoding : public ::testing::TestWithParam<Signal> {};

TEST_P(SegmentedEncoding, GivesTheBytesOfOneEncoder) {
    ASSERT_EQ(std::string(FLAC__VERSION_STRING), kSegmentedFlacVersion)
        << "segments are used only with the libFLAC version this test was run with";
    const Signal& signal = GetParam();
    const SampleBuffer buffer = make(signal);
    SampleMetaData metaData;
    metaData.source = SampleMetaData::kSourceSmpl;
    metaData.rootKey = 60.0f;
    const std::vector<ChunkRecord> chunks{
        {fourCC("clm "), {'<', '!', '>', ' ', '2', '0', '4', '8'}}};
    for (const std::u16string author : {u"", u"Someone"}) {
        const auto single = encodeSampleForBank(buffer, 24, metaData, author, chunks, {nullptr, 0});
        ASSERT_FALSE(single.empty());
        // On the calling thread alone, and shared with two threads that serve the queue.
        base::JobQueue inlineJobs;
        EXPECT_EQ(encodeSampleForBank(buffer, 24, metaData, author, chunks,
                                      {&inlineJobs, signal.segmentFrames}),
                  single)
            << "author " << (author.empty() ? "empty" : "set");
        base::JobQueue shared(3);
        std::atomic<bool> done = false;
        std::vector<std::jthread> servers;
        for (int i = 0; i < 2; ++i) {
            servers.emplace_back([&] {
                while (!done) {
                    if (!shared.runOne()) std::this_thread::yield();
                }
            });
        }
        EXPECT_EQ(encodeSampleForBank(buffer, 24, metaData, author, chunks,
                                      {&shared, signal.segmentFrames}),
                  single);
        done = true;
    }
}

constexpr std::int32_t kBlock = 4096;

INSTANTIATE_TEST_SUITE_P(
    Signals, SegmentedEncoding,
    ::testing::Values(
        Signal{"StereoTwoSegmentsLastBlockShort", 2, 2 * 3 * kBlock + 1234, 44100.0f, Shape::Music,
               4 * kBlock},
        Signal{"StereoThreeFullSegments", 2, 3 * 2 * kBlock, 48000.0f, Shape::Music, 2 * kBlock},
        Signal{"StereoOneFrameOverASegment", 2, 2 * kBlock + 1, 44100.0f, Shape::Music, 2 * kBlock},
        Signal{"MonoEightSegments", 1, 8 * 5 * kBlock - 77, 44100.0f, Shape::Music, 5 * kBlock},
        // Frame numbers from 128 on take two bytes in the frame header.
        Signal{"MonoFrameNumbersGrowLonger", 1, 150 * kBlock + 5, 44100.0f, Shape::Music,
               64 * kBlock},
        Signal{"NearSilence", 2, 3 * kBlock + 99, 44100.0f, Shape::NearSilence, kBlock},
        Signal{"Silence", 2, 3 * kBlock + 99, 44100.0f, Shape::Silence, kBlock},
        Signal{"SixChannels", 6, 4 * kBlock + 3, 48000.0f, Shape::Music, kBlock},
        // Rates without a code of their own add one or two bytes to every frame header.
        Signal{"Rate8000", 2, 3 * kBlock + 10, 8000.0f, Shape::Music, kBlock},
        Signal{"Rate96000", 2, 3 * kBlock + 10, 96000.0f, Shape::Music, kBlock},
        Signal{"Rate192000", 2, 3 * kBlock + 10, 192000.0f, Shape::Music, kBlock},
        Signal{"RateInKilohertz", 2, 3 * kBlock + 10, 100000.0f, Shape::Music, kBlock},
        Signal{"RateInHertz", 2, 3 * kBlock + 10, 11025.0f, Shape::Music, kBlock},
        Signal{"RateInTensOfHertz", 2, 3 * kBlock + 10, 37800.0f, Shape::Music, kBlock},
        // Not a multiple of the block size: taken down to one, 2 blocks.
        Signal{"SegmentLengthRoundedToBlocks", 2, 5 * kBlock, 44100.0f, Shape::Music,
               2 * kBlock + 100}),
    [](const auto& info) { return info.param.name; });

// A sample no longer than one segment, and one of exactly one block, take one encoder either
// way and come out the same.
TEST(SegmentedEncodingShort, OneSegmentOrLessIsOneEncoder) {
    for (const std::int32_t frames : {kBlock, kBlock - 1, 2 * kBlock}) {
        const SampleBuffer buffer = make({"", 2, frames, 44100.0f, Shape::Music, 0});
        base::JobQueue jobs;
        EXPECT_EQ(encodeSampleForBank(buffer, 24, {}, u"", {}, {&jobs, 2 * kBlock}),
                  encodeSampleForBank(buffer, 24, {}, u"", {}, {nullptr, 0}));
    }
}

}  // namespace
}  // namespace cw::audio
