/*
 * Checks SampleBlockReader, which hands out a file's interleaved samples in caller-sized blocks,
 * against SampleLoader's whole decode of the same file. Each case is written to a TestFolder,
 * decoded whole, then read through the reader at two block sizes with a rewind between them, and
 * the joined blocks must match the decode bit for bit. A second test makes files the loader
 * refuses throw SampleReadError carrying the loader's exact message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "audio/BankSampleEncoder.h"
#include "audio/SampleBlockReader.h"
#include "audio/SampleLoader.h"
#include "audio/support/ChunkWriter.h"
#include "audio/support/TestFolder.h"
#include "base/TextConversion.h"

namespace {

using namespace cw::audio::testing;
using cw::audio::SampleBlockReader;

// A linear congruential step, keeping the top byte of each state; a given seed always gives the
// same bytes, so every case repeats exactly.
Bytes noise(std::size_t bytes, std::uint32_t seed) {
    ByteWriter out;
    for (std::size_t i = 0; i < bytes; ++i) {
        seed = seed * 1664525u + 1013904223u;
        out.u8(std::uint8_t(seed >> 24));
    }
    return out.result();
}

// Two channels of 30001 frames of a slow sine at 0.3 amplitude, encoded at 24 bits with empty
// metadata, author and chunk list.
Bytes flacFile() {
    cw::audio::SampleBuffer buffer(2, 30001, 48000.0f);
    auto samples = buffer.samples();
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.3f * float(std::sin(double(i) * 0.001));
    return cw::audio::encodeSampleForBank(buffer, 24, {}, u"", {});
}

// One 2048-value float ramp, from -0.5 up to just under 0.5.
Bytes wavetable() {
    ByteWriter cycle;
    for (int i = 0; i < 2048; ++i) cycle.f32(float(i) / 2048.0f - 0.5f);
    return wavetableFile(ChunkWriter(false)
                             .chunk("fmt ", ByteWriter().i32(1).u32(0).result())
                             .chunk("data", cycle.result()));
}

struct FileCase {
    const char* name;
    Bytes file;
};

// Every block of the reader, in order and again after a rewind, against a whole decode.
TEST(SampleBlockReader, GivesTheSamplesOfAWholeDecodeInWholeFrames) {
    ChunkWriter aiff(true);
    aiff.chunk("COMM", aiffCommon(3, 40000, 24, 22050.0))
        .chunk("SSND", aiffSoundData(noise(360000, 3)));
    // 400002 bytes is not a whole number of 4-byte stereo 16-bit frames, and 200000 is not a
    // multiple of 3, so both WAV cases end partway through a frame. The AIFF case's 360000 bytes
    // are exactly 40000 frames of three 3-byte samples.
    const FileCase cases[] = {
        {"wav16", wavFile(wavFormat(1, 2, 44100, 16), noise(400002, 1))},
        {"wav24 cut short", wavFile(wavFormat(1, 1, 44100, 24), noise(200000, 2))},
        {"wav float", wavFile(wavFormat(3, 1, 44100, 32), noise(80000, 5))},
        {"aiff", aiff.container("AIFF")},
        {"flac", flacFile()},
        {"wavetable", wavetable()},
    };
    TestFolder folder;
    for (const FileCase& c : cases) {
        const auto path = folder.write("sample", c.file);
        cw::audio::SampleLoader loader(path);
        loader.runToCompletion();
        ASSERT_EQ(loader.status(), cw::tasks::TaskStatus::Done) << c.name;
        const auto expected = loader.buffer().samples();
        ASSERT_FALSE(expected.empty()) << c.name;

        SampleBlockReader reader(path);
        EXPECT_EQ(reader.channels(), loader.buffer().channels()) << c.name;
        EXPECT_EQ(reader.sampleRate(), loader.buffer().sampleRate()) << c.name;
        // 7 is smaller than most frame multiples, so every read is cut to whole frames; 16384
        // reads far larger runs.
        for (const std::size_t block : {std::size_t(7), std::size_t(16384)}) {
            // The largest multiple of the channel count that fits in one block: 7 with two
            // channels gives 6, with three gives 6, and mono gives 7.
            const std::size_t whole =
                block / std::size_t(reader.channels()) * std::size_t(reader.channels());
            std::vector<float> out(block);
            std::vector<float> all;
            // A read of 0 ends the file; each nonzero count must be whole frames and no more than
            // one block holds.
            while (const std::size_t count = reader.read(out)) {
                ASSERT_EQ(count % std::size_t(reader.channels()), 0u) << c.name;
                ASSERT_LE(count, whole);
                all.insert(all.end(), out.begin(), out.begin() + std::ptrdiff_t(count));
            }
            // Bit for bit, NaN included.
            EXPECT_TRUE(all.size() == expected.size() &&
                        std::memcmp(all.data(), expected.data(), all.size() * sizeof(float)) == 0)
                << c.name << " in blocks of " << block;
            // Rewinding lets the second block size start again from the first frame.
            reader.rewind();
        }
    }
}

TEST(SampleBlockReader, FailsWithTheLoadersMessage) {
    TestFolder folder;
    const FileCase cases[] = {
        {"not a sample", ByteWriter().text("hello, world").result()},
        {"wav without data",
         ChunkWriter().chunk("fmt ", wavFormat(1, 1, 44100, 16)).container("WAVE")},
    };
    for (const FileCase& c : cases) {
        const auto path = folder.write("sample", c.file);
        // The loader's run supplies the message the reader's exception must carry.
        cw::audio::SampleLoader loader(path);
        loader.runToCompletion();
        try {
            SampleBlockReader reader(path);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const cw::audio::SampleReadError& error) {
            EXPECT_EQ(error.what(), cw::base::toUtf8(loader.message())) << c.name;
        }
    }
    // A missing file must throw as well; no message is compared here.
    EXPECT_THROW(SampleBlockReader(folder.path() / "missing.wav"), cw::audio::SampleReadError);
}

}  // namespace
