/*
 * Checks the AIFF and AIFC reader through loadBytes on in-memory files built with big-endian
 * ChunkWriter and ByteWriter. It covers converting the extended sample rate, turning INST and MARK
 * chunks into the same metadata a WAV "smpl" chunk gives, and letting a vQxS chunk take
 * precedence. It also covers which chunks are kept, decoding of bit depths and frame counts, and
 * the message for each malformed or unsupported file.
 */
#include "audio/AiffReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "audio/FourCC.h"
#include "audio/LoadSample.h"
#include "audio/support/ChunkWriter.h"

namespace cw::audio {
namespace {

using namespace cw::audio::testing;
using tasks::TaskStatus;

// Three mono 16-bit big-endian frames: 0.5, -1, 0.25.
Bytes mono16() { return ByteWriter(true).u16(0x4000).u16(0x8000).u16(0x2000).result(); }

// Wraps a COMM payload and raw samples into a whole AIFF file; aiffSoundData turns the samples
// into an SSND body.
Bytes aiff(const Bytes& common, const Bytes& samples) {
    return ChunkWriter(true).chunk("COMM", common).chunk("SSND", aiffSoundData(samples)).container("AIFF");
}

// Each case pairs ten big-endian bytes with the double they must give. Besides common rates, the
// cases include a negative value, zero and infinity.
TEST(AiffReaderTest, ConvertsExtendedSampleRates) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        double rate;
    };
    const Case cases[] = {
        {{0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}, 44100.0},
        {{0x40, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0}, 48000.0},
        {{0xC0, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0}, -48000.0},
        {{0x40, 0x00, 0xC0, 0, 0, 0, 0, 0, 0, 0}, 3.0},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0.0},
        {{0x7F, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}, std::numeric_limits<double>::infinity()},
    };
    // Exact equality, so these values must convert without rounding.
    for (const Case& c : cases) EXPECT_EQ(AiffReader::extendedToDouble(c.bytes.data()), c.rate);
}

// INST (base note 60, detune, sustain loop between markers 1 and 2) and MARK data.
Bytes instrument(std::uint8_t baseNote, std::int8_t detune, std::int16_t playMode,
                 std::int16_t beginMarker = 1, std::int16_t endMarker = 2) {
    // Writes the base note and detune first, then the sustain loop's play mode and its begin and
    // end marker ids. The trailing zero words leave the release loop empty.
    return ByteWriter(true)
        .u8(baseNote).u8(std::uint8_t(detune)).u8(0).u8(127).u8(1).u8(127).u16(0)
        .u16(std::uint16_t(playMode)).u16(std::uint16_t(beginMarker)).u16(std::uint16_t(endMarker))
        .u16(0).u16(0).u16(0)
        .result();
}

// Three markers: id 7 at frame 5 named "xy" with a pad byte, then ids 1 and 2 at begin and end.
Bytes markers(std::uint32_t begin, std::uint32_t end) {
    // Names of odd and even length, so the Pascal-string padding is exercised.
    return ByteWriter(true).u16(3)
        .u16(7).u32(5).u8(2).text("xy").u8(0)
        .u16(1).u32(begin).u8(3).text("beg")
        .u16(2).u32(end).u8(3).text("end")
        .result();
}

// COMM comes first, then the given chunks in order, with SSND last.
Bytes aiffWith(const std::vector<std::pair<std::string, Bytes>>& chunks) {
    ChunkWriter writer(true);
    writer.chunk("COMM", aiffCommon(1, 3, 16, 44100));
    for (const auto& [code, data] : chunks) writer.chunk(code, data);
    return writer.chunk("SSND", aiffSoundData(mono16())).container("AIFF");
}

// An AIFF loop library keeps the same root key and loop as its WAV twin with "smpl": the end
// marker stands between frames, so it is one past the "smpl" loop end.
TEST(AiffReaderTest, InstrumentAndMarkersGiveTheSameRecordAsSmpl) {
    struct Case {
        const char* name;
        Bytes aiff;
        Bytes smpl;
    };
    // End marker 200 becomes "smpl" end 199. Play mode 1 gives loop type 0, and mode 2 gives type
    // 1. Play mode 0, an end marker id (9) that is not in MARK, or no MARK chunk at all each give
    // no loop, type -1.
    const Case cases[] = {
        {"Forward", aiffWith({{"INST", instrument(60, 0, 1)}, {"MARK", markers(100, 200)}}),
         smplData(60, 0, 0, 100, 199)},
        {"ForwardBackwardDetunedUp",
         aiffWith({{"MARK", markers(10, 4000)}, {"INST", instrument(48, 25, 2)}}),
         smplData(48, 1073741824u, 1, 10, 3999)},
        {"NoSustainLoop", aiffWith({{"INST", instrument(72, 0, 0)}, {"MARK", markers(1, 2)}}),
         smplData(72, 0, -1, 0, 0)},
        {"MissingMarker", aiffWith({{"INST", instrument(64, 0, 1, 1, 9)}, {"MARK", markers(1, 2)}}),
         smplData(64, 0, -1, 0, 0)},
        {"NoMarkChunk", aiffWith({{"INST", instrument(64, 0, 1)}}), smplData(64, 0, -1, 0, 0)},
    };
    // Each AIFF is compared with a WAV holding the same format, the expected "smpl" chunk and six
    // zero bytes of data, three mono 16-bit frames. INST and MARK are consumed, not kept as extra
    // chunks.
    for (const Case& c : cases) {
        const auto fromAiff = loadBytes(c.aiff);
        ASSERT_EQ(fromAiff->status(), TaskStatus::Done) << c.name << ": " << messageOf(*fromAiff);
        const auto fromWav = loadBytes(
            ChunkWriter().chunk("fmt ", wavFormat(1, 1, 44100, 16)).chunk("smpl", c.smpl)
                .chunk("data", Bytes(6, 0)).container("WAVE"));
        ASSERT_EQ(fromWav->status(), TaskStatus::Done) << messageOf(*fromWav);
        EXPECT_EQ(fromAiff->metaData(), fromWav->metaData()) << c.name;
        EXPECT_TRUE(fromAiff->chunks().empty()) << c.name;
    }

    // A detune of -50 on note 60 gives a root key of 59.5, and the source is still the "smpl"
    // kind.
    const auto detunedDown = loadBytes(aiffWith({{"INST", instrument(60, -50, 0)}}), true);
    EXPECT_DOUBLE_EQ(detunedDown->metaData().rootKey, 59.5);
    EXPECT_EQ(detunedDown->metaData().source, SampleMetaData::kSourceSmpl);
}

// Whether vQxS comes before or after INST and MARK, its root key 70.5 is used and the source is
// vQxS.
TEST(AiffReaderTest, VqxsWinsOverTheInstrumentInEitherOrder) {
    SampleMetaData vqxs;
    vqxs.rootKey = 70.5;
    const auto raw = vqxs.toVqxs();
    const Bytes vqxsChunk(raw.begin(), raw.end());
    for (const bool vqxsFirst : {true, false}) {
        const Bytes inst = instrument(60, 0, 1);
        const auto loader = loadBytes(vqxsFirst
                                          ? aiffWith({{"vQxS", vqxsChunk}, {"INST", inst}, {"MARK", markers(1, 9)}})
                                          : aiffWith({{"INST", inst}, {"MARK", markers(1, 9)}, {"vQxS", vqxsChunk}}));
        ASSERT_EQ(loader->status(), TaskStatus::Done) << messageOf(*loader);
        EXPECT_EQ(loader->metaData().source, SampleMetaData::kSourceVqxs);
        EXPECT_DOUBLE_EQ(loader->metaData().rootKey, 70.5);
    }
}

// NAME has an odd length, so the reader must skip a pad byte. INST and MARK are consumed even when
// empty of meaning. NAME and APPL are kept in file order. The information reads 3 frames, 1
// channel, 16 bits, 22050 Hz.
TEST(AiffReaderTest, DecodesAndKeepsUnknownChunksButNotInstOrMark) {
    const Bytes file = ChunkWriter(true)
                           .chunk("NAME", {'a', 'b', 'c'})  // odd: a pad byte follows
                           .chunk("COMM", aiffCommon(1, 3, 16, 22050))
                           .chunk("INST", Bytes(20, 0))
                           .chunk("MARK", {0, 0})
                           .chunk("SSND", aiffSoundData(mono16()))
                           .chunk("APPL", {1, 2, 3, 4})
                           .container("AIFF");
    const auto loader = loadBytes(file);
    ASSERT_EQ(loader->status(), TaskStatus::Done) << messageOf(*loader);
    EXPECT_EQ(loader->information(), (SampleInfo{SampleInfo::kAiff, 3, 1, 16, 22050.0f}));
    EXPECT_EQ(loader->buffer().sampleRate(), 22050.0f);
    EXPECT_EQ(loader->buffer().sampleAt(0, 0), 0.5f);
    EXPECT_EQ(loader->buffer().sampleAt(0, 1), -1.0f);
    const std::vector<ChunkRecord> expected = {{fourCC("NAME"), {'a', 'b', 'c'}},
                                               {fourCC("APPL"), {1, 2, 3, 4}}};
    EXPECT_EQ(loader->chunks(), expected);
}

// Twelve-bit samples sit in two-byte containers and are read as 16-bit values, so the third frame
// is still 0.25.
TEST(AiffReaderTest, TwelveBitSamplesUseTwoBytes) {
    const auto loader = loadBytes(aiff(aiffCommon(1, 3, 12, 44100), mono16()));
    ASSERT_EQ(loader->status(), TaskStatus::Done) << messageOf(*loader);
    EXPECT_EQ(loader->buffer().sampleAt(0, 2), 0.25f);
}

// The full layout gives back the metadata with a vQxS source. A copy cut to 40 bytes is ignored
// and leaves the default metadata.
TEST(AiffReaderTest, VqxsValuesAreLittleEndianAndNeedFullSize) {
    SampleMetaData meta;
    meta.rootKey = 57.0;
    meta.loopMode = 0;
    meta.loopStart = 1.0;
    meta.loopEnd = 2.0;
    const auto layout = meta.toVqxs();
    const Bytes full(layout.begin(), layout.end());
    for (const Bytes& data : {full, Bytes(full.begin(), full.begin() + 40)}) {
        const Bytes file = ChunkWriter(true)
                               .chunk("COMM", aiffCommon(1, 3, 16, 44100))
                               .chunk("vQxS", data)
                               .chunk("SSND", aiffSoundData(mono16()))
                               .container("AIFF");
        const auto loader = loadBytes(file);
        ASSERT_EQ(loader->status(), TaskStatus::Done);
        SampleMetaData expected;
        // Only the full-length chunk, 44 bytes here, is expected to change the metadata.
        if (data.size() == 44) {
            expected = meta;
            expected.source = SampleMetaData::kSourceVqxs;
        }
        EXPECT_EQ(loader->metaData(), expected) << data.size();
    }
}

// COMM declares a million frames but SSND holds three. The information keeps the declared count
// while the buffer decodes only the frames present.
TEST(AiffReaderTest, FramesBeyondTheSoundDataAreNotDecoded) {
    const auto loader = loadBytes(aiff(aiffCommon(1, 1000000, 16, 44100), mono16()));
    ASSERT_EQ(loader->status(), TaskStatus::Done) << messageOf(*loader);
    EXPECT_EQ(loader->information().frames, 1000000);
    EXPECT_EQ(loader->buffer().frames(), 3);
}


// Builds an AIFC file whose COMM carries the given bit depth and compression code around the same
// three frames.
Bytes aifc(std::uint16_t bits, std::string_view compression) {
    return ChunkWriter(true)
        .chunk("COMM", aiffCommon(1, 3, bits, 44100, compression))
        .chunk("SSND", aiffSoundData(mono16()))
        .container("AIFC");
}

// The message shared by every layout the reader refuses.
constexpr const char* kUnsupported = "AIFF file is not in a supported format.";

// Each case names a file and the message it must give. A form type other than AIFF or AIFC is
// unrecognized. A short COMM, a missing SSND, an SSND offset, an SSND body smaller than its
// header, an unknown compression, a compression whose sample size disagrees with the bit depth, 0
// or 72 bits, and zero channels are unsupported. Cutting inside the sound data reports its end,
// and an SSND at the end of the file smaller than its header or a chunk declaring more bytes than
// it has gives the unexpected error.
INSTANTIATE_TEST_SUITE_P(
    AiffMessages, LoaderMessageTest,
    ::testing::Values(
        MessageCase{"OtherFormType", ChunkWriter(true).container("8SVX"),
                    "Unrecognized sample format."},
        MessageCase{"ShortCommon",
                    ChunkWriter(true)
                        .chunk("COMM", Bytes(16, 0))
                        .chunk("SSND", aiffSoundData(mono16()))
                        .container("AIFF"),
                    kUnsupported},
        MessageCase{"CutInsideSoundData",
                    cutShort(ChunkWriter(true)
                                 .chunk("COMM", aiffCommon(1, 3, 16, 44100))
                                 .chunk("SSND", aiffSoundData(mono16()))
                                 .container("AIFF"),
                             2),
                    "The file ends before its audio data."},
        MessageCase{"NoSoundData", ChunkWriter(true).chunk("COMM", aiffCommon(1, 3, 16, 44100)).container("AIFF"),
                    kUnsupported},
        MessageCase{"SoundDataWithOffset",
                    ChunkWriter(true)
                        .chunk("COMM", aiffCommon(1, 3, 16, 44100))
                        .chunk("SSND", ByteWriter(true).u32(4).u32(0).bytes(mono16()).result())
                        .container("AIFF"),
                    kUnsupported},
        MessageCase{"SoundDataShorterThanItsHeader",
                    ChunkWriter(true)
                        .chunk("COMM", aiffCommon(1, 3, 16, 44100))
                        .chunk("SSND", Bytes(4, 0))
                        .raw(Bytes(8, 0))
                        .container("AIFF"),
                    kUnsupported},
        MessageCase{"SoundDataCutShort",
                    ChunkWriter(true)
                        .chunk("COMM", aiffCommon(1, 3, 16, 44100))
                        .chunk("SSND", Bytes(4, 0))
                        .container("AIFF"),
                    "Unexpected error when loading AIFF file."},
        MessageCase{"UnknownCompression", aifc(16, "ima4"), kUnsupported},
        MessageCase{"Float32WithSixteenBits", aifc(16, "fl32"), kUnsupported},
        MessageCase{"Float64WithThirtyTwoBits", aifc(32, "FL64"), kUnsupported},
        MessageCase{"ZeroBits", aifc(0, "NONE"), kUnsupported},
        MessageCase{"SeventyTwoBits", aifc(72, "sowt"), kUnsupported},
        MessageCase{"ZeroChannels", aiff(aiffCommon(0, 3, 16, 44100), mono16()), kUnsupported},
        MessageCase{"ChunkCutShort",
                    ChunkWriter(true)
                        .chunk("COMM", aiffCommon(1, 3, 16, 44100))
                        .chunk("SSND", aiffSoundData(mono16()))
                        .chunkWithSize("APPL", 8, {1, 2, 3, 4})
                        .container("AIFF"),
                    "Unexpected error when loading AIFF file."}),
    messageCaseName);

}  // namespace
}  // namespace cw::audio
