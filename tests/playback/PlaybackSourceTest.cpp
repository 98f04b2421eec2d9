/*
 * Tests that PlaybackSource reads a WAV or wavetable file at a given output rate and yields
 * interleaved stereo floats through repeated next calls until it returns false. Test files are
 * built in memory with ByteWriter and ChunkWriter and written into a TestFolder, and a file that
 * cannot be read throws SampleReadError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/support/ChunkWriter.h"
#include "audio/support/TestFolder.h"
#include "playback/PlaybackSource.h"

namespace {

using namespace cw::audio::testing;
using cw::playback::PlaybackSource;

// Each next call must add its block to out, since the loop body is empty and only the final out is
// returned.
std::vector<float> playAll(PlaybackSource& source) {
    std::vector<float> out;
    while (source.next(out)) {
    }
    return out;
}

// A 16-bit mono WAV whose frames count up from 0 by `step`.
Bytes rampWav(std::uint32_t rate, int frames, std::int16_t step) {
    ByteWriter samples;
    // Frame i holds i * step; for 10000 frames at step 3 the largest is 29997, within the 16-bit
    // range.
    for (int i = 0; i < frames; ++i) samples.u16(std::uint16_t(i * step));
    return wavFile(wavFormat(1, 1, rate, 16), samples.result());
}

TEST(PlaybackSource, ConvertsToTheOutputRateAndPlaysMonoOnBothSides) {
    TestFolder folder;
    struct Case {
        std::uint32_t sourceRate;
        double outputRate;
    };
    const Case cases[] = {{48000, 48000.0}, {44100, 48000.0}, {96000, 44100.0}, {8000, 48000.0}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.sourceRate);
        const int frames = 10000;  // several blocks
        PlaybackSource source(folder.write("ramp.wav", rampWav(test.sourceRate, frames, 3)),
                              test.outputRate);
        const std::vector<float> out = playAll(source);
        // For example, 44100 to 48000 Hz expects 10000 * 48000 / 44100, about 10884 frames, with a
        // tolerance of about 2.09 frames.
        const double expected = frames * test.outputRate / test.sourceRate;
        // Upsampling ends at the last input frame, short of the interpolated tail.
        EXPECT_NEAR(double(out.size() / 2), expected, test.outputRate / test.sourceRate + 1.0);
        // A ramp stays a ramp through linear interpolation, block seams included.
        const float slope = float(3.0 / 32768.0 * test.sourceRate / test.outputRate);
        for (std::size_t frame = 1; frame < out.size() / 2; ++frame) {
            // A mono file plays the same value on the left and right channel.
            ASSERT_EQ(out[2 * frame], out[2 * frame + 1]);
            ASSERT_NEAR(out[2 * frame] - out[2 * frame - 2], slope, 1e-5) << frame;
        }
    }
}

TEST(PlaybackSource, LoopsAWavetablesFirstCycleForOneSecond) {
    TestFolder folder;
    // A wavetable file (one cycle) and a WAV declaring cycles of 2048 frames.
    ByteWriter cycle;
    for (int i = 0; i < 2048; ++i) cycle.f32(float(i) / 2048.0f);
    // The WAV holds the ramp cycle followed by three cycles of 0.9, so any 0.9 in the output means
    // more than the first cycle was played.
    ByteWriter cycles = cycle;
    for (int i = 0; i < 2048 * 3; ++i) cycles.f32(0.9f);
    const std::filesystem::path paths[] = {
        folder.write("table.vqwt", wavetableFile(ChunkWriter(false)
                                                     .chunk("fmt ", ByteWriter().i32(1).u32(0).result())
                                                     .chunk("data", cycle.result()))),
        folder.write("table.wav", ChunkWriter()
                                      .chunk("fmt ", wavFormat(3, 1, 44100, 32))
                                      .chunk("clm ", ByteWriter().text("<!>2048").result())
                                      .chunk("data", cycles.result())
                                      .container("WAVE")),
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.filename());
        PlaybackSource source(path, 44100.0);
        const std::vector<float> out = playAll(source);
        // One second at 44100 Hz is 44100 frames, allowing two frames either way.
        ASSERT_NEAR(double(out.size() / 2), 44100.0, 2.0);
        for (std::size_t frame = 0; frame < out.size() / 2; ++frame)
            ASSERT_FLOAT_EQ(out[2 * frame], float(frame % 2048) / 2048.0f) << frame;
    }
}

TEST(PlaybackSource, RefusesAFileItCannotRead) {
    TestFolder folder;
    // Both a missing file and 100 bytes of value 7, which form no valid header, must throw.
    EXPECT_THROW(PlaybackSource(folder.path() / "missing.wav", 48000.0), cw::audio::SampleReadError);
    EXPECT_THROW(PlaybackSource(folder.write("junk.wav", Bytes(100, 7)), 48000.0),
                 cw::audio::SampleReadError);
}

}  // namespace
