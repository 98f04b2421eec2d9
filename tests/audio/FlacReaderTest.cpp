/*
 * Builds FLAC inputs from a short sox tone, encoded by the flac tool once per suite, then splits
 * them into metadata blocks and frames. It reassembles them with chosen Vorbis comments,
 * application blocks, extra frames, a leading ID3v2 tag, or no frames at all. Each test loads the
 * result through loadBytes, in full or info-only mode, and checks the stream information, the
 * chosen artist, the root key and loop, the level gain, or the exact failure message. A separate
 * helper writes files of uncommon bit depths directly with libFLAC's encoder.
 */
#include <FLAC/stream_encoder.h>
#include <gtest/gtest.h>

#include <memory>

#include "audio/FourCC.h"
#include "audio/LoadSample.h"
#include "audio/support/ChunkWriter.h"
#include "audio/support/TestFolder.h"

namespace cw::audio {
namespace {

using namespace cw::audio::testing;
using tasks::TaskStatus;

// In a FLAC metadata block header, the top bit of the first byte marks the last block and the low
// seven bits give the type.
constexpr std::uint8_t kLastBlock = 0x80;
constexpr std::uint8_t kApplication = 2;
constexpr std::uint8_t kVorbisComment = 4;

// A metadata block without its header; the type excludes the last-block flag, which rebuild sets
// itself.
struct Block {
    std::uint8_t type;
    Bytes payload;
};

// The parts of a FLAC file: its metadata blocks and the audio frames after them.
struct FlacParts {
    std::vector<Block> blocks;
    Bytes frames;
};

FlacParts split(const Bytes& flac) {
    FlacParts parts;
    // Skips the four-byte fLaC marker; split is only called on streams that begin with it.
    std::size_t at = 4;
    bool last = false;
    while (!last) {
        last = (flac.at(at) & kLastBlock) != 0;
        // Each header is a flag/type byte followed by a 24-bit big-endian length. For example, 84
        // 00 00 28 is the last block, a Vorbis comment of 40 bytes. at() throws on a truncated
        // header instead of reading past the end.
        const std::size_t length = std::size_t(flac.at(at + 1)) << 16 | flac.at(at + 2) << 8 | flac.at(at + 3);
        parts.blocks.push_back({std::uint8_t(flac[at] & 0x7F),
                                Bytes(flac.begin() + long(at + 4), flac.begin() + long(at + 4 + length))});
        at += 4 + length;
    }
    // Everything after the block flagged last is audio frames.
    parts.frames.assign(flac.begin() + long(at), flac.end());
    return parts;
}

// The stream information of `flac`, then `blocks`, then its frames followed by `moreFrames`.
Bytes rebuild(const Bytes& flac, const std::vector<Block>& blocks, const Bytes& moreFrames = {}) {
    const FlacParts parts = split(flac);
    // Only the stream information survives from the source; all its other blocks are dropped in
    // favour of blocks.
    std::vector<Block> all = {parts.blocks.front()};
    all.insert(all.end(), blocks.begin(), blocks.end());
    ByteWriter out(true);
    out.text("fLaC");
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Only the final block may carry the last flag; otherwise the reader would take frames for
        // metadata or metadata for frames.
        const bool last = i + 1 == all.size();
        out.u8(std::uint8_t(all[i].type | (last ? kLastBlock : 0)))
            .u24(std::uint32_t(all[i].payload.size()))
            .bytes(all[i].payload);
    }
    // moreFrames lets a test splice another stream's frames after these, as the channel-change
    // test does.
    return out.bytes(parts.frames).bytes(moreFrames).result();
}

Block comments(const std::vector<std::string>& entries) {
    ByteWriter writer;
    // Vorbis comment layout: vendor string length and text ("test"), the entry count, then each
    // entry prefixed by its length.
    writer.u32(4).text("test").u32(std::uint32_t(entries.size()));
    for (const std::string& entry : entries) writer.u32(std::uint32_t(entry.size())).text(entry);
    return {kVorbisComment, writer.result()};
}

Block application(std::string_view id, const Bytes& payload) {
    // The four id characters are written as given, followed by the payload; the block header
    // supplies the length.
    return {kApplication, ByteWriter().text(id).bytes(payload).result()};
}

// Only the root key is set; every other field keeps the record's default.
Bytes vqxsPayload(double rootKey) {
    SampleMetaData meta;
    meta.rootKey = rootKey;
    const auto bytes = meta.toVqxs();
    return Bytes(bytes.begin(), bytes.end());
}

class FlacReaderTest : public ::testing::Test {
protected:
    // Runs once for the suite, so every test shares the same two encodings and only reads them.
    // The folder lives until TearDownTestSuite.
    static void SetUpTestSuite() {
        folder_ = std::make_unique<TestFolder>();
        stereo_ = encode("stereo", 2);
        mono_ = encode("mono", 1);
    }
    static void TearDownTestSuite() { folder_.reset(); }

    static Bytes encode(const std::string& name, int channels) {
        const auto wav = *folder_ / (name + ".wav");
        const auto flac = *folder_ / (name + ".flac");
        // 0.05 s at 48000 Hz gives 2400 frames of a 300 Hz sine at half volume in 16 bits, written
        // without dither (-D).
        EXPECT_TRUE(runCommand("sox -V1 -D -n -r 48000 -b 16 -c " + std::to_string(channels) + " " +
                               quoted(wav) + " synth 0.05 sine 300 vol 0.5"));
        // -f overwrites an existing output and -s keeps flac quiet.
        EXPECT_TRUE(runCommand("flac -s -f -o " + quoted(flac) + " " + quoted(wav)));
        return readFileBytes(flac);
    }

    static std::unique_ptr<TestFolder> folder_;
    static Bytes stereo_;
    static Bytes mono_;
};

std::unique_ptr<TestFolder> FlacReaderTest::folder_;
Bytes FlacReaderTest::stereo_;
Bytes FlacReaderTest::mono_;

TEST_F(FlacReaderTest, InfoOnlyReadsTheFirstFrameOnly) {
    const auto loader = loadBytes(stereo_, true);
    ASSERT_EQ(loader->status(), TaskStatus::Done) << messageOf(*loader);
    // Info-only mode still reports the full 2400 frames from the stream information but decodes no
    // samples.
    EXPECT_EQ(loader->information(), (SampleInfo{SampleInfo::kFlac, 2400, 2, 16, 48000.0f}));
    EXPECT_EQ(loader->buffer().sampleCount(), 0);
}

TEST_F(FlacReaderTest, ArtistBeatsAlbumArtistInAnyOrder) {
    struct Case {
        std::vector<std::string> entries;
        std::u16string artist;
    };
    // ARTIST beats ALBUMARTIST in either order, and keys match regardless of case. A later ARTIST
    // replaces an earlier one, values are decoded as UTF-8, and a key that merely starts with
    // ARTIST does not count.
    const Case cases[] = {
        {{"ALBUMARTIST=A", "ARTIST=B"}, u"B"},
        {{"ARTIST=B", "ALBUMARTIST=A"}, u"B"},
        {{"albumArtist=A", "TITLE=T"}, u"A"},
        {{"Artist=First", "ARTIST=Second"}, u"Second"},
        {{"ARTIST=Zo\xC3\xAB"}, u"Zo\u00EB"},
        {{"ARTISTS=x", "TITLE=y"}, u""},
    };
    for (const Case& c : cases) {
        const auto loader = loadBytes(rebuild(stereo_, {comments(c.entries)}), true);
        ASSERT_EQ(loader->status(), TaskStatus::Done) << messageOf(*loader);
        EXPECT_EQ(base::toUtf8(loader->artist()), base::toUtf8(c.artist)) << c.entries.front();
    }
}

TEST_F(FlacReaderTest, RootKeyBlocksFollowTheChunkRules) {
    const Block smpl = application("lpms", smplData(60, 0, 1, 100, 200));
    const Block vqxs = application("SxQv", vqxsPayload(70.5));
    struct Case {
        std::vector<Block> blocks;
        std::int32_t source;
        double rootKey;
    };
    // SxQv beats lpms whichever comes first; its 70.5 also shows that a fractional root key
    // survives.
    const Case cases[] = {
        {{smpl}, SampleMetaData::kSourceSmpl, 60.0},
        {{vqxs, smpl}, SampleMetaData::kSourceVqxs, 70.5},
        {{smpl, vqxs}, SampleMetaData::kSourceVqxs, 70.5},
    };
    for (const Case& c : cases) {
        const auto loader = loadBytes(rebuild(stereo_, c.blocks), true);
        ASSERT_EQ(loader->status(), TaskStatus::Done) << messageOf(*loader);
        EXPECT_EQ(loader->metaData().source, c.source);
        EXPECT_DOUBLE_EQ(loader->metaData().rootKey, c.rootKey);
    }
    // The same lpms block alone also yields loop mode 1 and a loop end of 200.
    const auto loader = loadBytes(rebuild(stereo_, {smpl}), true);
    EXPECT_EQ(loader->metaData().loopMode, 1);
    EXPECT_DOUBLE_EQ(loader->metaData().loopEnd, 200.0);
}

TEST_F(FlacReaderTest, LevelGainScalesEverySample) {
    const auto plain = loadBytes(stereo_);
    // A level block whose leading int32 is 1 must halve each sample exactly; one whose int32 is 2
    // must be ignored.
    ByteWriter gain;
    gain.i32(1).f32(0.5f);
    const auto halved = loadBytes(rebuild(stereo_, {application("MxQv", gain.result())}));
    ByteWriter otherVersion;
    otherVersion.i32(2).f32(0.5f);
    const auto ignored = loadBytes(rebuild(stereo_, {application("MxQv", otherVersion.result())}));
    ASSERT_EQ(halved->status(), TaskStatus::Done) << messageOf(*halved);
    ASSERT_EQ(halved->buffer().sampleCount(), plain->buffer().sampleCount());
    ASSERT_EQ(ignored->buffer().sampleCount(), plain->buffer().sampleCount());
    float peak = 0.0f;
    for (std::size_t i = 0; i < plain->buffer().samples().size(); ++i) {
        EXPECT_EQ(halved->buffer().samples()[i], plain->buffer().samples()[i] * 0.5f);
        EXPECT_EQ(ignored->buffer().samples()[i], plain->buffer().samples()[i]);
        peak = std::max(peak, std::abs(plain->buffer().samples()[i]));
    }
    // The tone was made at half volume, so a peak above 0.4 shows the comparison ran on real
    // signal, not on silence, which halving leaves unchanged.
    EXPECT_GT(peak, 0.4f);
}

// Only "lpms", "SxQv" and "MxQv" are read: an unrelated block whose id happens to read as the
// wavetable marker neither makes the file a wavetable nor comes along as a chunk.
TEST_F(FlacReaderTest, OtherApplicationBlocksAreNotRead) {
    const Bytes columns = {'<', '!', '>', '5', '1', '2'};
    const auto loader = loadBytes(
        rebuild(stereo_, {application(" mlc", columns), application("abcd", {1, 2, 3})}));
    ASSERT_EQ(loader->status(), TaskStatus::Done) << messageOf(*loader);
    EXPECT_TRUE(loader->chunks().empty());
    EXPECT_EQ(loader->wavetableFrameSize(), 0);
    EXPECT_EQ(loader->metaData().source, SampleMetaData::kSourceNone);
}

// Some taggers put an ID3v2 tag in front of the stream; its artist counts when the Vorbis
// comments have none.
TEST_F(FlacReaderTest, LeadingId3TagIsSkippedAndGivesTheArtistWhenCommentsHaveNone) {
    // Both tags name the artist Tag. The v4 tag sets flag 0x10, which in ID3v2.4 announces the
    // ten-byte footer appended below, so the reader must skip that too before the fLaC marker.
    const Bytes tag = id3Tag(3, 0, {'T', 'a', 'g'});
    const Bytes tagWithFooter = [&] {
        Bytes v4 = id3Tag(4, 0, {'T', 'a', 'g'}, 0x10);
        const Bytes footer = {'3', 'D', 'I', 4, 0, 0x10, 0, 0, 0, 0};
        v4.insert(v4.end(), footer.begin(), footer.end());
        return v4;
    }();
    struct Case {
        const char* name;
        Bytes file;
        std::u16string artist;
    };
    auto tagged = [](const Bytes& tag, const Bytes& flac) {
        Bytes file = tag;
        file.insert(file.end(), flac.begin(), flac.end());
        return file;
    };
    const Case cases[] = {
        {"NoComments", tagged(tag, stereo_), u"Tag"},
        {"WithFooter", tagged(tagWithFooter, stereo_), u"Tag"},
        {"CommentWins", tagged(tag, rebuild(stereo_, {comments({"ARTIST=Comment"})})), u"Comment"},
        {"CommentWithoutArtist", tagged(tag, rebuild(stereo_, {comments({"TITLE=t"})})), u"Tag"},
    };
    const auto plain = loadBytes(stereo_);
    for (const Case& c : cases) {
        // Both modes must skip the tag and pick the artist; the full decode must also give as many
        // samples as the untagged stream.
        for (const bool infoOnly : {true, false}) {
            const auto loader = loadBytes(c.file, infoOnly);
            ASSERT_EQ(loader->status(), TaskStatus::Done) << c.name << ": " << messageOf(*loader);
            EXPECT_EQ(loader->information().kind, SampleInfo::kFlac) << c.name;
            EXPECT_EQ(base::toUtf8(loader->artist()), base::toUtf8(c.artist)) << c.name;
            if (!infoOnly) {
                EXPECT_EQ(loader->buffer().sampleCount(), plain->buffer().sampleCount()) << c.name;
            }
        }
    }
    // A tag in front of something that is not FLAC stays unrecognised.
    const auto notFlac = loadBytes(tagged(tag, ByteWriter().text("RIFF....").result()));
    EXPECT_EQ(messageOf(*notFlac), "Unrecognized sample format.");
}

TEST_F(FlacReaderTest, ChannelCountChangingMidStreamAborts) {
    // Stereo stream information and frames, followed by the mono stream's frames; the decode is
    // expected to abort at the first frame whose channel count differs.
    const Bytes mixed = rebuild(stereo_, {}, split(mono_).frames);
    const auto loader = loadBytes(mixed);
    EXPECT_EQ(loader->status(), TaskStatus::Failed);
    EXPECT_EQ(messageOf(*loader), "Error decoding FLAC stream: FLAC__STREAM_DECODER_ABORTED");
}

// A stream that ends before its first audio frame was cut short: the header read refuses it as
// the decode does, saying so.
TEST_F(FlacReaderTest, StreamEndingBeforeItsFramesIsCutShort) {
    // Drops exactly the frame bytes, leaving the marker and metadata with nothing after them.
    const Bytes metadataOnly(stereo_.begin(), stereo_.end() - long(split(stereo_).frames.size()));
    for (const bool infoOnly : {true, false}) {
        const auto loader = loadBytes(metadataOnly, infoOnly);
        EXPECT_EQ(loader->status(), TaskStatus::Failed);
        EXPECT_EQ(messageOf(*loader), "The file ends before its audio data.") << infoOnly;
    }
}

// A mono FLAC file of `bits` per sample holding `values`, written with libFLAC.
Bytes encodeWithLibFlac(const TestFolder& folder, unsigned bits, const std::vector<FLAC__int32>& values) {
    const auto path = folder / ("depth" + std::to_string(bits) + ".flac");
    FLAC__StreamEncoder* encoder = FLAC__stream_encoder_new();
    FLAC__stream_encoder_set_channels(encoder, 1);
    FLAC__stream_encoder_set_bits_per_sample(encoder, bits);
    FLAC__stream_encoder_set_sample_rate(encoder, 44100);
    EXPECT_EQ(FLAC__stream_encoder_init_file(encoder, path.c_str(), nullptr, nullptr),
              FLAC__STREAM_ENCODER_INIT_STATUS_OK);
    // For mono, the count of frames passed equals the number of values.
    EXPECT_TRUE(FLAC__stream_encoder_process_interleaved(encoder, values.data(), unsigned(values.size())));
    EXPECT_TRUE(FLAC__stream_encoder_finish(encoder));
    FLAC__stream_encoder_delete(encoder);
    return readFileBytes(path);
}

TEST_F(FlacReaderTest, DepthsBetweenWholeBytesScaleByTheirOwnRange) {
    for (unsigned bits : {12u, 20u}) {
        // For 12 bits top is 2048: the values 0, 2047, -2048 and 1024 must read as 0, 2047/2048,
        // exactly -1 and exactly 0.5. That is, each depth is divided by its own 2^(bits-1), not by
        // a fixed 16- or 24-bit range.
        const FLAC__int32 top = 1 << (bits - 1);
        const auto loader = loadBytes(encodeWithLibFlac(*folder_, bits, {0, top - 1, -top, top / 2}));
        ASSERT_EQ(loader->status(), TaskStatus::Done) << messageOf(*loader);
        EXPECT_EQ(loader->information().bitsPerSample, int(bits));
        const auto samples = loader->buffer().samples();
        ASSERT_EQ(samples.size(), 4u);
        EXPECT_FLOAT_EQ(samples[1], float(top - 1) / float(top)) << bits;
        EXPECT_EQ(samples[2], -1.0f) << bits;
        EXPECT_EQ(samples[3], 0.5f) << bits;
    }
}

TEST_F(FlacReaderTest, BrokenMetadataIsReported) {
    // The stream information header claims 1000 bytes but only 20 zero bytes follow; only the
    // prefix of libFLAC's state name is checked.
    const Bytes broken = ByteWriter(true).text("fLaC").u8(0).u24(1000).zeros(20).result();
    const auto loader = loadBytes(broken);
    EXPECT_EQ(loader->status(), TaskStatus::Failed);
    EXPECT_TRUE(messageOf(*loader).starts_with("Error decoding FLAC stream: FLAC__STREAM_DECODER_"))
        << messageOf(*loader);
}

}  // namespace
}  // namespace cw::audio
