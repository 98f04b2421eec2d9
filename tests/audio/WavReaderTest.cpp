/*
 * Checks WAV decoding by passing byte buffers built with ChunkWriter and ByteWriter to loadBytes,
 * so each test controls every header field and chunk size. The decode tests read values back with
 * sampleAt(channel, frame) and compare them with numbers worked out from the bytes. Other tests
 * give wrong RIFF or data sizes, odd-sized chunks, unknown chunks and metadata chunks in different
 * orders. The LoaderMessageTest instantiation lists the exact failure message for each broken
 * file. Passing true as the second argument to loadBytes asks for a header-only read, which must
 * still fill information() even when it fails.
 */
#include <gtest/gtest.h>

#include "audio/FourCC.h"
#include "audio/LoadSample.h"
#include "audio/support/ChunkWriter.h"

namespace cw::audio {
namespace {

using namespace cw::audio::testing;
using tasks::TaskStatus;

// Two stereo frames of 16-bit samples: 0, 0.5 / -1, 0.25.
Bytes stereo16() { return ByteWriter().u16(0).u16(0x4000).u16(0x8000).u16(0x2000).result(); }

// wavFormat gives a block align of 2 channels × 2 bytes = 4 and a byte rate of 176400, so
// stereo16()'s 8 bytes hold exactly 2 frames.
Bytes pcm16Stereo() { return wavFormat(1, 2, 44100, 16); }

// Each value is an exact binary fraction, so the EXPECT_EQ on a whole SampleMetaData after a trip
// through the vQxS chunk can compare exactly.
SampleMetaData vqxsRecord() {
    SampleMetaData meta;
    meta.rootKey = 62.5;
    meta.loopMode = 1;
    meta.loopStart = 3.0;
    meta.loopEnd = 40.25;
    meta.auxA = 7.0;
    meta.auxB = 8.0;
    return meta;
}

// Copies whatever toVqxs returns into Bytes, the type that ChunkWriter::chunk takes.
Bytes vqxsBytes() {
    const auto bytes = vqxsRecord().toVqxs();
    return Bytes(bytes.begin(), bytes.end());
}

// sampleAt takes the channel first: sampleAt(1, 0) is the second value in the byte stream and
// sampleAt(0, 1) is the third, which shows the frames are interleaved. The frame count of 2 is the
// 8 data bytes divided by the block align of 4.
TEST(WavReaderTest, DecodesInterleavedFramesAndFillsInformation) {
    const auto loader = loadBytes(wavFile(pcm16Stereo(), stereo16()));
    ASSERT_EQ(loader->status(), TaskStatus::Done) << messageOf(*loader);
    EXPECT_EQ(loader->information(), (SampleInfo{SampleInfo::kWav, 2, 2, 16, 44100.0f}));
    EXPECT_EQ(loader->buffer().sampleAt(1, 0), 0.5f);
    EXPECT_EQ(loader->buffer().sampleAt(0, 1), -1.0f);
    EXPECT_EQ(loader->buffer().sampleAt(1, 1), 0.25f);
}

// A RIFF size that claims more than the file holds, with every chunk whole: whatever followed
// the samples is lost, the samples are not.
TEST(WavReaderTest, OversizedRiffWithWholeChunksDecodes) {
    // The 18-byte fmt chunk and the 8-byte data chunk make a body of 26 + 16 = 42 bytes, so the
    // correct RIFF size is 4 + 42 = 46. Here 58 is written while only 46 bytes follow.
    const auto loader = loadBytes(
        ChunkWriter().chunk("fmt ", pcm16Stereo()).chunk("data", stereo16()).container("WAVE", 12));
    ASSERT_EQ(loader->status(), TaskStatus::Done) << messageOf(*loader);
    EXPECT_EQ(loader->information().frames, 2);
}

TEST(WavReaderTest, Decodes64BitIntegerPcm) {
    // Read as signed 64-bit and divided by 2^63, 0xC000… is -2^62 / 2^63 = -0.5 and 0x2000… is
    // 2^61 / 2^63 = 0.25.
    const Bytes data = ByteWriter().u64(0xC000000000000000ull).u64(0x2000000000000000ull).result();
    const auto loader = loadBytes(wavFile(wavFormat(1, 1, 8000, 64), data));
    ASSERT_EQ(loader->status(), TaskStatus::Done) << messageOf(*loader);
    EXPECT_EQ(loader->buffer().sampleAt(0, 0), -0.5f);
    EXPECT_EQ(loader->buffer().sampleAt(0, 1), 0.25f);
}


// Each MessageCase holds a name, the file bytes and the exact message the loader must report. The
// whole file is 8 + 46 = 54 bytes, so cutting 22 leaves 32, which ends inside the fmt body at
// bytes 20–37; cutting 2 leaves 6 of the 8 data bytes. Both cuts must give the same message. An
// extensible header with an unknown sub-format is reported by its outer tag, 65534, not by the
// sub-format. Tag 7 at 16 bits falls under the bit-depth message.
INSTANTIATE_TEST_SUITE_P(
    WavMessages, LoaderMessageTest,
    ::testing::Values(
        MessageCase{"Garbage", ByteWriter().text("not a sample file").result(),
                    "Unrecognized sample format."},
        MessageCase{"CutInsideData", cutShort(wavFile(pcm16Stereo(), stereo16()), 2),
                    "The file ends before its audio data."},
        MessageCase{"CutInsideFormat", cutShort(wavFile(pcm16Stereo(), stereo16()), 22),
                    "The file ends before its audio data."},
        MessageCase{"NothingAfterWave", ChunkWriter().container("WAVE"),
                    "Could not find format chunk in WAV file."},
        MessageCase{"NoFormatChunk", ChunkWriter().chunk("data", stereo16()).container("WAVE"),
                    "Could not find format chunk in WAV file."},
        MessageCase{"NoDataChunk", ChunkWriter().chunk("fmt ", pcm16Stereo()).container("WAVE"),
                    "Could not find data chunk in WAV file."},
        MessageCase{"TwelveBits", wavFile(wavFormat(1, 2, 44100, 12), stereo16()),
                    "Unsupported WAV bit depth '12'."},
        MessageCase{"FourBits", wavFile(wavFormat(1, 2, 44100, 4), stereo16()),
                    "Unsupported WAV bit depth '4'."},
        MessageCase{"Float16", wavFile(wavFormat(3, 2, 44100, 16), stereo16()),
                    "Unsupported WAV float bit depth '16'."},
        MessageCase{"Adpcm", wavFile(wavFormat(2, 2, 44100, 16), stereo16()),
                    "Unsupported WAV data format '2'."},
        MessageCase{"ExtensibleOtherSubFormat",
                    wavFile(wavExtensibleFormat(2, 2, 44100, 16), stereo16()),
                    "Unsupported WAV data format '65534'."},
        MessageCase{"ZeroChannels", wavFile(wavFormat(1, 0, 44100, 16), stereo16()),
                    "Invalid WAV data format (zero channels)."},
        MessageCase{"MuLawSixteenBits", wavFile(wavFormat(7, 1, 8000, 16), stereo16()),
                    "Unsupported WAV bit depth '16'."}),
    messageCaseName);

// The standard size here is 46. Adjustments of 4 and 8 make it 50 and 54, which count part or all
// of the 8-byte RIFF header, and both must still decode both frames.
TEST(WavReaderTest, AcceptsRiffSizesThatCountTheHeader) {
    for (int adjustment : {4, 8}) {
        const Bytes file = ChunkWriter()
                               .chunk("fmt ", pcm16Stereo())
                               .chunk("data", stereo16())
                               .container("WAVE", adjustment);
        const auto loader = loadBytes(file);
        EXPECT_EQ(loader->status(), TaskStatus::Done) << adjustment << ": " << messageOf(*loader);
        EXPECT_EQ(loader->buffer().frames(), 2);
    }
}

// A header-only read refuses what the decode would refuse, but still describes the file.
TEST(WavReaderTest, InfoOnlyRefusesFilesItCouldNotDecodeButFillsInformation) {
    // For 12 bits wavFormat sets the align to 2 × (12 / 8) = 2 bytes, so the 8 data bytes give the
    // 4 frames that information() must report even though the read fails and the buffer stays
    // empty.
    const auto loader = loadBytes(wavFile(wavFormat(1, 2, 22050, 12), stereo16()), true);
    EXPECT_EQ(loader->status(), TaskStatus::Failed);
    EXPECT_EQ(messageOf(*loader), "Unsupported WAV bit depth '12'.");
    EXPECT_EQ(loader->information(), (SampleInfo{SampleInfo::kWav, 4, 2, 12, 22050.0f}));
    EXPECT_EQ(loader->buffer().sampleCount(), 0);
}

TEST(WavReaderTest, FrameCountWithoutWholeBytesOrChannelsIsZero) {
    // Both formats get a block align of 0: 4 / 8 is 0 in integer division, and 0 channels times
    // anything is 0. The header-only read must still report kind kWav with 0 frames.
    for (const auto& format : {wavFormat(1, 2, 44100, 4), wavFormat(1, 0, 44100, 16)}) {
        const auto loader = loadBytes(wavFile(format, stereo16()), true);
        EXPECT_EQ(loader->information().kind, SampleInfo::kWav);
        EXPECT_EQ(loader->information().frames, 0);
    }
}

TEST(WavReaderTest, DecodesG711MuLawAndALaw) {
    struct Case {
        std::uint16_t tag;
        Bytes bytes;
        std::vector<float> expected;
    };
    // Each case gives a format tag, four coded bytes and the floats the loader must produce from
    // them. Every case is run once with a plain header and once with an extensible header that
    // carries the tag as its sub-format, so both paths must decode the bytes the same way.
    const Case cases[] = {
        {7, {0xFF, 0x80, 0x00, 0x7F}, {0.0f, 32124 / 32768.0f, -32124 / 32768.0f, 0.0f}},
        {6, {0xD5, 0x55, 0xAA, 0x2A}, {8 / 32768.0f, -8 / 32768.0f, 32256 / 32768.0f,
                                       -32256 / 32768.0f}},
    };
    for (const Case& c : cases) {
        for (const bool extensible : {false, true}) {
            const Bytes format =
                extensible ? wavExtensibleFormat(c.tag, 1, 8000, 8) : wavFormat(c.tag, 1, 8000, 8);
            const auto loader = loadBytes(wavFile(format, c.bytes));
            ASSERT_EQ(loader->status(), TaskStatus::Done) << c.tag << ": " << messageOf(*loader);
            EXPECT_EQ(loader->information(), (SampleInfo{SampleInfo::kWav, 4, 1, 8, 8000.0f}));
            const std::vector<float> samples(loader->buffer().samples().begin(),
                                             loader->buffer().samples().end());
            EXPECT_EQ(samples, c.expected) << "tag " << c.tag << " extensible " << extensible;
        }
    }
}

// information() counts frames from the declared size (16 / 4 = 4), while the buffer holds only the
// 2 frames actually present. The RIFF size is still computed from the real body, so only the data
// chunk's own size is wrong.
TEST(WavReaderTest, DataChunkLongerThanTheFileDecodesWhatIsThere) {
    // The data chunk claims 8 bytes more than the file holds (a size the reader accepts).
    const Bytes file = ChunkWriter()
                           .chunk("fmt ", pcm16Stereo())
                           .chunkWithSize("data", 16, stereo16())
                           .container("WAVE");
    const auto loader = loadBytes(file);
    ASSERT_EQ(loader->status(), TaskStatus::Done) << messageOf(*loader);
    EXPECT_EQ(loader->information().frames, 4);
    EXPECT_EQ(loader->buffer().frames(), 2);
    EXPECT_EQ(loader->buffer().sampleAt(1, 1), 0.25f);
}

TEST(WavReaderTest, KeepsUnknownChunksInFileOrderAndSkipsPadBytes) {
    // ChunkWriter writes a pad byte after the 3-byte LIST body, so fmt starts at an even offset
    // only if the reader skips that byte.
    const Bytes file = ChunkWriter()
                           .chunk("LIST", {'a', 'b', 'c'})  // odd: a pad byte follows
                           .chunk("fmt ", pcm16Stereo())
                           .chunk("clm ", {'<', '!', '>', '2', '5', '6', ' '})
                           .chunk("data", stereo16())
                           .chunk("junk", {1, 2})
                           .container("WAVE");
    const auto loader = loadBytes(file);
    ASSERT_EQ(loader->status(), TaskStatus::Done) << messageOf(*loader);
    // Only chunks the reader does not consume are kept: fmt and data are missing here, while clm
    // is both kept and read for the frame size of 256. findChunk returns the address of the kept
    // element, or nullptr when there is no chunk with that code.
    const std::vector<ChunkRecord> expected = {{fourCC("LIST"), {'a', 'b', 'c'}},
                                               {fourCC("clm "), {'<', '!', '>', '2', '5', '6', ' '}},
                                               {fourCC("junk"), {1, 2}}};
    EXPECT_EQ(loader->chunks(), expected);
    EXPECT_EQ(loader->findChunk(fourCC("junk")), &loader->chunks()[2]);
    EXPECT_EQ(loader->findChunk(fourCC("smpl")), nullptr);
    EXPECT_EQ(loader->wavetableFrameSize(), 256);
    EXPECT_EQ(loader->buffer().frames(), 2);
}

TEST(WavReaderTest, SmplChunkGivesRootKeyAndLoop) {
    // The pitch fraction is a fraction of 2^32, so 0x40000000 adds 0.25 to note 60, giving the
    // rootKey of 60.25. Loop type 0 becomes loopMode 0. Because smpl is consumed, chunks() stays
    // empty.
    const Bytes file = ChunkWriter()
                           .chunk("fmt ", pcm16Stereo())
                           .chunk("smpl", smplData(60, 0x40000000, 0, 10, 20))
                           .chunk("data", stereo16())
                           .container("WAVE");
    const auto loader = loadBytes(file);
    ASSERT_EQ(loader->status(), TaskStatus::Done);
    const SampleMetaData& meta = loader->metaData();
    EXPECT_EQ(meta.source, SampleMetaData::kSourceSmpl);
    EXPECT_DOUBLE_EQ(meta.rootKey, 60.25);
    EXPECT_EQ(meta.loopMode, 0);
    EXPECT_DOUBLE_EQ(meta.loopStart, 10.0);
    EXPECT_DOUBLE_EQ(meta.loopEnd, 20.0);
    EXPECT_TRUE(loader->chunks().empty());
}

TEST(WavReaderTest, VqxsChunkWinsOverSmplInEitherOrder) {
    SampleMetaData expected = vqxsRecord();
    expected.source = SampleMetaData::kSourceVqxs;
    // Both orders must give exactly vqxsRecord() with source kSourceVqxs, so no field of the smpl
    // chunk (note 48, loop 0–5) may leak through.
    for (bool vqxsFirst : {true, false}) {
        ChunkWriter writer;
        writer.chunk("fmt ", pcm16Stereo());
        if (vqxsFirst) writer.chunk("vQxS", vqxsBytes());
        writer.chunk("smpl", smplData(48, 0, 1, 0, 5));
        if (!vqxsFirst) writer.chunk("vQxS", vqxsBytes());
        writer.chunk("data", stereo16());
        const auto loader = loadBytes(writer.container("WAVE"));
        ASSERT_EQ(loader->status(), TaskStatus::Done);
        EXPECT_EQ(loader->metaData(), expected) << "vQxS first: " << vqxsFirst;
    }
}

TEST(WavReaderTest, MetadataReadBeforeAFailureStays) {
    // The 12-bit format fails only at decode, but the ID3 and smpl chunks come before data, so
    // their artist and root key must still be readable afterwards. A loop type of -1 writes a smpl
    // chunk with no loop records.
    const Bytes file = ChunkWriter()
                           .chunk("fmt ", wavFormat(1, 2, 44100, 12))
                           .chunk("ID3 ", id3Tag(3, 0, {'M', 'e'}))
                           .chunk("smpl", smplData(50, 0, -1, 0, 0))
                           .chunk("data", stereo16())
                           .container("WAVE");
    const auto loader = loadBytes(file);
    EXPECT_EQ(loader->status(), TaskStatus::Failed);
    EXPECT_EQ(loader->artist(), u"Me");
    EXPECT_DOUBLE_EQ(loader->metaData().rootKey, 50.0);
    EXPECT_EQ(loader->information().bitsPerSample, 12);
}

}  // namespace
}  // namespace cw::audio
