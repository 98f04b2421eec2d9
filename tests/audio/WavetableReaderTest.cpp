/*
 * Checks loading of a wavetable file that wavetableFile builds: a "VQWT" header with its own size
 * and a second header, followed by little-endian chunks that are written without pad bytes. A good
 * file must give one cycle of 2048 mono float frames at 44100 Hz, whatever the chunk order and
 * even for a header-only read. The loader must leave information() at its default. The
 * LoaderMessageTest cases give the exact message for a bad size, a missing chunk, an unknown
 * version and a short cycle.
 */
#include <gtest/gtest.h>

#include "audio/LoadSample.h"
#include "audio/support/ChunkWriter.h"

namespace cw::audio {
namespace {

using namespace cw::audio::testing;
using tasks::TaskStatus;

// The fmt chunk body: the version as a 32-bit integer followed by four zero bytes.
Bytes version(std::int32_t v) { return ByteWriter().i32(v).u32(0).result(); }

// One cycle whose frame i holds i / 2048.
Bytes cycle(std::size_t frames = 2048) {
    // Each frame takes 4 bytes, so a full cycle is 8192 bytes and cycle(2047) is the 8188 that the
    // ShortData message quotes.
    ByteWriter writer;
    for (std::size_t i = 0; i < frames; ++i) writer.f32(float(i) / 2048.0f);
    return writer.result();
}

// 1024 / 2048 is exactly 0.5 and 2047 / 2048 is exact in float, so the equality checks need no
// tolerance.
void expectCycle(const SampleLoader& loader) {
    ASSERT_EQ(loader.status(), TaskStatus::Done) << messageOf(loader);
    const SampleBuffer& buffer = loader.buffer();
    EXPECT_EQ(buffer.frames(), 2048);
    EXPECT_EQ(buffer.channels(), 1);
    EXPECT_EQ(buffer.sampleRate(), 44100.0f);
    EXPECT_EQ(buffer.sampleAt(0, 1024), 0.5f);
    EXPECT_EQ(buffer.sampleAt(0, 2047), 2047.0f / 2048.0f);
    EXPECT_EQ(loader.information(), SampleInfo{});  // left as it was
}

TEST(WavetableReaderTest, LoadsOneCycleWhateverTheChunkOrder) {
    const Bytes formatFirst =
        wavetableFile(ChunkWriter(false).chunk("fmt ", version(1)).chunk("data", cycle()));
    const Bytes dataFirst = wavetableFile(
        ChunkWriter(false).chunk("data", cycle()).chunk("name", {'x'}, false).chunk("fmt ", version(1)));
    for (const Bytes& file : {formatFirst, dataFirst}) expectCycle(*loadBytes(file));
}

TEST(WavetableReaderTest, OddChunksAreNotPadded) {
    const Bytes file = wavetableFile(ChunkWriter(false)
                                         .chunk("fmt ", version(1))
                                         .chunk("xtra", {1, 2, 3}, false)
                                         .chunk("data", cycle()));
    expectCycle(*loadBytes(file));
}

TEST(WavetableReaderTest, InfoOnlyStillLoadsTheCycle) {
    const Bytes file =
        wavetableFile(ChunkWriter(false).chunk("fmt ", version(1)).chunk("data", cycle()));
    expectCycle(*loadBytes(file, true));
}


Bytes sizeTooLarge() {
    // file[4] is the low byte of the little-endian header size. With a 16-byte fmt chunk and a
    // 8200-byte data chunk that size is 8 + 8216 = 8224 (0x2020), so adding 12 gives 0x202C with
    // no carry into the next byte.
    Bytes file = wavetableFile(ChunkWriter(false).chunk("fmt ", version(1)).chunk("data", cycle()));
    file[4] += 12;
    return file;
}

INSTANTIATE_TEST_SUITE_P(
    WavetableMessages, LoaderMessageTest,
    ::testing::Values(
        MessageCase{"SizeTwelveTooLarge", sizeTooLarge(), "Unrecognized sample format."},
        MessageCase{"NoFormat", wavetableFile(ChunkWriter(false).chunk("data", cycle())),
                    "Could not find format chunk in Tessarine Wavetable file."},
        MessageCase{"NoData", wavetableFile(ChunkWriter(false).chunk("fmt ", version(1))),
                    "Could not find data chunk in Tessarine Wavetable file."},
        MessageCase{"VersionTwo",
                    wavetableFile(ChunkWriter(false).chunk("fmt ", version(2)).chunk("data", cycle())),
                    "Unsupported Tessarine Wavetable file version: 2."},
        MessageCase{"ShortData",
                    wavetableFile(ChunkWriter(false).chunk("fmt ", version(1)).chunk("data", cycle(2047))),
                    "Incorrect data size (8188) in Tessarine Wavetable file."}),
    messageCaseName);

}  // namespace
}  // namespace cw::audio
