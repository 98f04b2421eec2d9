// Encodes samples for a bank and reads the streams back with our loader, libFLAC's metadata
// interface and the flac/metaflac tools.
#include <FLAC/metadata.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/BankSampleEncoder.h"
#include "base/ByteOrder.h"
#include "audio/FourCC.h"
#include "audio/LoadSample.h"
#include "audio/support/TestFolder.h"

namespace cw::audio {
namespace {

using namespace cw::audio::testing;
namespace fs = std::filesystem;

// Encodes sample buffers with encodeSampleForBank, writes each stream into the test folder and
// checks it from several sides: the flac tool must accept it, the loader must decode it back to
// the source within a quantisation step, and libFLAC's simple iterator and metaflac's listing must
// show exactly the expected comment and application blocks in order. The fixture keeps the last
// encoded bytes in encoded_, so a test can load them directly and also inspect the written file.
// Other tests call smplChunkData alone and check its little-endian fields, including unset or
// non-finite values. Further tests check the typed errors for formats libFLAC cannot store.
constexpr double kStep = 1.0 / 8388607.0;  // one 24-bit quantisation step at full scale

// A buffer of a sine tone scaled to `peak` (the first frame of channel 0 holds +peak exactly).
SampleBuffer tone(std::int32_t channels, std::int32_t frames, float peak, float rate = 44100.0f) {
    SampleBuffer buffer(channels, frames, rate);
    auto samples = buffer.samples();
    for (std::int32_t f = 0; f < frames; ++f) {
        for (std::int32_t c = 0; c < channels; ++c) {
            // Samples are interleaved frame by frame, so channel c of frame f sits at c + f *
            // channels. The phase offset of c radians and the 0.7 factor keep the channels
            // distinct, while only channel 0 reaches the peak.
            samples[std::size_t(c + f * channels)] =
                peak * float(std::cos(0.05 * f + c)) * (c == 0 ? 1.0f : 0.7f);
        }
    }
    return buffer;
}

// One metadata block after the stream information, as metaflac and libFLAC see it.
struct BlockSeen {
    std::string kind;  // "ARTIST=<value>" for a comment, else the application id as stored
    // The bytes after the four-byte id for an application block; left empty for a comment entry.
    Bytes payload;
    bool operator==(const BlockSeen&) const = default;
};

// The blocks of a FLAC file: Vorbis comments become one entry per comment, application blocks
// one entry each with their id in file order ("lpms"), in the order they stand in the file.
std::vector<BlockSeen> blocksOf(const fs::path& file) {
    std::vector<BlockSeen> seen;
    std::unique_ptr<FLAC__Metadata_SimpleIterator, void (*)(FLAC__Metadata_SimpleIterator*)> it(
        FLAC__metadata_simple_iterator_new(), FLAC__metadata_simple_iterator_delete);
    // The file is opened read-only without preserving its stats. If it cannot be read, the test is
    // marked failed and an empty list comes back.
    if (!FLAC__metadata_simple_iterator_init(it.get(), file.c_str(), true, false)) {
        ADD_FAILURE() << "libFLAC cannot read the metadata of " << file;
        return seen;
    }
    // The iterator starts on the stream information block, which matches neither branch and adds
    // nothing. Padding, seek tables and any other type are passed over the same way.
    do {
        std::unique_ptr<FLAC__StreamMetadata, void (*)(FLAC__StreamMetadata*)> block(
            FLAC__metadata_simple_iterator_get_block(it.get()), FLAC__metadata_object_delete);
        if (block->type == FLAC__METADATA_TYPE_VORBIS_COMMENT) {
            const auto& comments = block->data.vorbis_comment;
            for (FLAC__uint32 i = 0; i < comments.num_comments; ++i) {
                seen.push_back(
                    {std::string(reinterpret_cast<const char*>(comments.comments[i].entry),
                                 comments.comments[i].length),
                     {}});
            }
        } else if (block->type == FLAC__METADATA_TYPE_APPLICATION) {
            const auto& application = block->data.application;
            // The block length also counts the four-byte id, so the payload is four bytes shorter.
            // For example, a level block of length 12 yields the 8-byte payload checked below.
            const std::size_t size = block->length - 4;
            seen.push_back({std::string(reinterpret_cast<const char*>(application.id), 4),
                            Bytes(application.data, application.data + size)});
        }
    } while (FLAC__metadata_simple_iterator_next(it.get()));
    return seen;
}

// Reduces blocks to their kinds, so a whole expected sequence is compared in one assertion and
// printed in full on failure.
std::vector<std::string> kindsOf(const std::vector<BlockSeen>& blocks) {
    std::vector<std::string> kinds;
    for (const auto& block : blocks) kinds.push_back(block.kind);
    return kinds;
}

// metaflac's listing of the file, or nullopt when metaflac rejects it.
std::optional<std::string> metaflacListing(const fs::path& file) {
    // Standard error is merged into the pipe, so metaflac's complaints land in the returned text
    // instead of the console.
    const std::string command = "metaflac --list --no-utf8-convert " + quoted(file) + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string output;
    char chunk[4096];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe.get())) output.append(chunk, n);
    // release() hands the stream to this explicit pclose so the deleter does not close it again. A
    // non-zero exit status, as when metaflac rejects the file, gives nullopt.
    if (::pclose(pipe.release()) != 0) return std::nullopt;
    return output;
}

// Lowercase hex, two digits per byte, as metaflac prints an application id; the id "abcd" becomes
// "61626364". The buffer holds two digits plus the terminator.
std::string hexId(const std::string& id) {
    std::string hex;
    char digits[3];
    for (unsigned char c : id) {
        std::snprintf(digits, sizeof digits, "%02x", c);
        hex += digits;
    }
    return hex;
}

class BankSampleEncoderTest : public ::testing::Test {
protected:
    // Encodes, writes the stream to a file and checks that the flac tool accepts it.
    fs::path encodeToFile(const SampleBuffer& buffer, const SampleMetaData& metaData = {},
                          std::u16string_view author = u"",
                          const std::vector<ChunkRecord>& chunks = {}) {
        // encoded_ is overwritten on every call, so it holds the bytes of the most recent file.
        // The pre-increment names the files sample1.flac, sample2.flac and so on within one test.
        encoded_ = encodeSampleForBank(buffer, 16, metaData, author, chunks);
        EXPECT_FALSE(encoded_.empty());
        const fs::path file =
            folder_.write("sample" + std::to_string(++count_) + ".flac", encoded_);
        // flac -t test-decodes the whole stream quietly. A rejection is recorded, but the path is
        // still returned so the test goes on inspecting it.
        EXPECT_TRUE(runCommand("flac -s -t " + quoted(file))) << "flac -t rejects " << file;
        return file;
    }

    TestFolder folder_;
    Bytes encoded_;
    // Each test gets a fresh fixture, so its first file is sample1.flac; one test below opens that
    // name directly.
    int count_ = 0;
};

TEST_F(BankSampleEncoderTest, StreamDeclares24BitsAndDecodesBackWithinOneStep) {
    const SampleBuffer source = tone(2, 10000, 0.5f, 48000.0f);
    encodeToFile(source);

    const auto loader = loadBytes(encoded_);
    ASSERT_EQ(loader->status(), tasks::TaskStatus::Done) << messageOf(*loader);
    // The stream declares 24 bits whatever the float source. One step of tolerance covers rounding
    // to that grid once the 0.5 peak is scaled to full scale and back.
    EXPECT_EQ(loader->information(), (SampleInfo{SampleInfo::kFlac, 10000, 2, 24, 48000.0f}));
    ASSERT_EQ(loader->buffer().sampleCount(), source.sampleCount());
    for (std::size_t i = 0; i < source.samples().size(); ++i) {
        ASSERT_NEAR(loader->buffer().samples()[i], source.samples()[i], kStep) << "sample " << i;
    }
}

TEST_F(BankSampleEncoderTest, PeakIsScaledToFullScaleAndStoredAsTheLevel) {
    SampleBuffer source(1, 3, 44100.0f);
    source.samples()[0] = 0.25f;
    source.samples()[1] = -0.25f;
    source.samples()[2] = 0.125f;
    const fs::path file = encodeToFile(source);

    const auto blocks = blocksOf(file);
    ASSERT_EQ(kindsOf(blocks), std::vector<std::string>{"MxQv"});
    // The payload holds the int32 1, then the float peak. The peak is the largest magnitude among
    // 0.25, -0.25 and 0.125, which is 0.25.
    EXPECT_EQ(base::loadLittleEndian<std::int32_t>(blocks[0].payload.data()), 1);
    EXPECT_EQ(base::loadLittleEndian<float>(blocks[0].payload.data() + 4), 0.25f);
    ASSERT_EQ(blocks[0].payload.size(), 8u);

    // Without the level the stored samples are at full scale: read them with the level
    // block stripped.
    ASSERT_TRUE(runCommand("metaflac --remove --block-type=APPLICATION " + quoted(file)));
    const auto raw = loadBytes(readFileBytes(file));
    ASSERT_EQ(raw->status(), tasks::TaskStatus::Done) << messageOf(*raw);
    // The peak maps to 8388607 and the loader divides by 8388608, so ±0.25 returns as
    // ±8388607/8388608. 0.125, half the peak, becomes 4194303.5 and is rounded to 4194304.
    const double fullScale = 8388607.0 / 8388608.0;
    EXPECT_DOUBLE_EQ(raw->buffer().samples()[0], fullScale);
    EXPECT_DOUBLE_EQ(raw->buffer().samples()[1], -fullScale);
    EXPECT_DOUBLE_EQ(raw->buffer().samples()[2], 4194304.0 / 8388608.0);  // 0.5 rounded up
}

TEST_F(BankSampleEncoderTest, SilenceHasNoLevelBlockAndStaysZero) {
    const fs::path file = encodeToFile(SampleBuffer(2, 5000, 44100.0f));
    // An all-zero buffer has no peak to store, so no level block is written, and with no author,
    // record or chunk nothing else is written either.
    EXPECT_TRUE(blocksOf(file).empty());

    const auto loader = loadBytes(encoded_);
    ASSERT_EQ(loader->status(), tasks::TaskStatus::Done) << messageOf(*loader);
    ASSERT_EQ(loader->buffer().sampleCount(), 10000);
    // Exact equality: silence must decode to 0.0 itself, not to NaN or a tiny residue.
    for (float sample : loader->buffer().samples()) ASSERT_EQ(sample, 0.0f);
}

TEST_F(BankSampleEncoderTest, EmptyBufferGivesAValidStreamWithoutFrames) {
    const fs::path file = encodeToFile(SampleBuffer(1, 0, 44100.0f));
    EXPECT_TRUE(blocksOf(file).empty());
    // Loaded in info-only mode; only the frame count from the stream information is checked.
    const auto loader = loadBytes(encoded_, true);
    EXPECT_EQ(loader->information().frames, 0);
}

TEST_F(BankSampleEncoderTest, NonFiniteSamplesEncodeAsSilenceOrFullScale) {
    SampleBuffer source(1, 4, 44100.0f);
    source.samples()[0] = 0.5f;
    source.samples()[1] = std::nanf("");
    source.samples()[2] = INFINITY;
    source.samples()[3] = -INFINITY;
    encodeToFile(source);

    const auto loader = loadBytes(encoded_);
    ASSERT_EQ(loader->status(), tasks::TaskStatus::Done) << messageOf(*loader);
    const auto decoded = loader->buffer().samples();
    // Expected: the level comes from the finite samples, 0.5. NaN becomes 0, while the infinities
    // land at ±full scale, and the level of 0.5 brings them back to ±0.5.
    EXPECT_NEAR(decoded[0], 0.5, kStep);
    EXPECT_EQ(decoded[1], 0.0f);
    EXPECT_NEAR(decoded[2], 0.5, kStep);
    EXPECT_NEAR(decoded[3], -0.5, kStep);
}

// A format libFLAC cannot store is a typed failure naming the step and libFLAC's reason.
TEST_F(BankSampleEncoderTest, FormatsLibFlacCannotStoreFailWithTheReason) {
    const SampleMetaData none;
    struct Case {
        SampleBuffer buffer;
        const char* step;
        const char* cause;
    };
    // Zero channels and zero, negative or NaN rates are expected to fail at the "configure" step.
    // Nine channels get past it and fail in libFLAC's initialisation, with its status name as the
    // cause.
    Case cases[] = {
        {SampleBuffer(0, 0, 44100.0f), "configure", "unsupported format"},
        {SampleBuffer(9, 10, 44100.0f), "init", "FLAC__STREAM_ENCODER_INIT_STATUS_INVALID_NUMBER_OF_CHANNELS"},
        {tone(1, 10, 1.0f, 0.0f), "configure", "unsupported format"},
        {tone(1, 10, 1.0f, -5.0f), "configure", "unsupported format"},
        {tone(1, 10, 1.0f, NAN), "configure", "unsupported format"},
    };
    for (const Case& c : cases) {
        try {
            // Each case must throw; reaching the next line means a stream was produced, which
            // fails the test.
            encodeSampleForBank(c.buffer, 16, none, u"", {});
            ADD_FAILURE() << "encoded " << c.buffer.channels() << " channels at "
                          << c.buffer.sampleRate();
        } catch (const SampleEncodingError& e) {
            EXPECT_EQ(e.step(), c.step);
            // Only the start of the cause is fixed, so extra detail after it still passes.
            EXPECT_THAT(e.cause(), ::testing::StartsWith(c.cause));
        }
    }
}

// One row of the parameterised test. Source 1 yields an lpms block and source 2 adds SxQv after
// it. The row also sets an author for the ARTIST comment, whether a chunk is passed, whether
// silence replaces the tone, and the block kinds expected in order.
struct BlockCase {
    const char* name;
    std::int32_t source;
    std::u16string author;
    bool withClm;
    bool silent;
    std::vector<std::string> expected;
};

class BankSampleEncoderBlocks : public BankSampleEncoderTest,
                                public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BankSampleEncoderBlocks, WritesExactlyTheBlocksThatApply) {
    const BlockCase& c = GetParam();
    SampleMetaData record;
    record.source = c.source;
    // The root key gives the record content to write whenever the source calls for a block.
    record.rootKey = 61.0;
    // One chunk with the fourCC "clm ", which the expected lists show coming back as the
    // application id " mlc".
    const std::vector<ChunkRecord> chunks =
        c.withClm ? std::vector<ChunkRecord>{{fourCC("clm "), {'<', '!', '>', '2', '5', '6'}}}
                  : std::vector<ChunkRecord>{};
    const SampleBuffer buffer = c.silent ? SampleBuffer(1, 100, 44100.0f) : tone(1, 100, 0.8f);
    const fs::path file = encodeToFile(buffer, record, c.author, chunks);

    EXPECT_EQ(kindsOf(blocksOf(file)), c.expected);

    // metaflac agrees, in the same order.
    const auto listing = metaflacListing(file);
    ASSERT_TRUE(listing) << "metaflac rejects " << file;
    std::size_t at = 0;
    for (const std::string& kind : c.expected) {
        // Kinds holding '=' are comments, and only one comment is ever written here, so it is
        // listed as comment[0]. Other kinds are application ids, which metaflac prints in hex.
        const std::string line = kind.find('=') != std::string::npos
                                     ? "comment[0]: " + kind
                                     : "application ID: " + hexId(kind);
        // Searching on from the previous match makes the loop fail when the blocks are all present
        // but in another order.
        at = listing->find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " missing or out of order in\n" << *listing;
    }
    // An application block exists exactly when the expected list holds more than the single artist
    // comment. Only "Nothing" has none at all.
    EXPECT_EQ(listing->find("application ID:") != std::string::npos,
              c.expected.size() > (c.author.empty() ? 0u : 1u));
    EXPECT_EQ(listing->find("ARTIST=") != std::string::npos, !c.author.empty());
    // No comment block at all without an author, not even libFLAC's vendor-only one.
    EXPECT_EQ(listing->find("VORBIS_COMMENT") != std::string::npos, !c.author.empty());
}

// Rows are named by their name field so a failure shows which case broke. The silent rows differ
// from their loud counterparts only by the missing trailing MxQv.
INSTANTIATE_TEST_SUITE_P(
    Cases, BankSampleEncoderBlocks,
    ::testing::Values(
        BlockCase{"Nothing", 0, u"", false, true, {}},
        BlockCase{"LevelOnly", 0, u"", false, false, {"MxQv"}},
        BlockCase{"Artist", 0, u"Jürgen", false, false, {"ARTIST=Jürgen", "MxQv"}},
        BlockCase{"FromSmpl", 1, u"", false, false, {"lpms", "MxQv"}},
        BlockCase{"FromVqxs", 2, u"", false, false, {"lpms", "SxQv", "MxQv"}},
        BlockCase{"Wavetable", 0, u"", true, false, {" mlc", "MxQv"}},
        BlockCase{"Everything", 2, u"A", true, false, {"ARTIST=A", "lpms", "SxQv", " mlc", "MxQv"}},
        BlockCase{"EverythingSilent", 2, u"A", true, true, {"ARTIST=A", "lpms", "SxQv", " mlc"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BankSampleEncoderTest, SmplBlockHoldsUnityNoteFractionAndLoop) {
    SampleMetaData record;
    record.source = SampleMetaData::kSourceSmpl;
    record.rootKey = 60.25;
    record.loopMode = 1;
    record.loopStart = 10.5;
    record.loopEnd = 100.75;
    const fs::path file = encodeToFile(tone(1, 200, 1.0f), record);

    const auto blocks = blocksOf(file);
    ASSERT_FALSE(blocks.empty());
    ASSERT_EQ(blocks[0].kind, "lpms");
    const Bytes& smpl = blocks[0].payload;
    // 60 bytes: a 36-byte header and one 24-byte loop record; every field read below is a
    // little-endian uint32.
    ASSERT_EQ(smpl.size(), 60u);
    const auto field = [&](std::size_t offset) {
        return base::loadLittleEndian<std::uint32_t>(&smpl[offset]);
    };
    // The period is 1e9 / 44100 = 22675.7, truncated. Root key 60.25 splits into note 60 and
    // fraction 0.25 * 2^32 = 1073741824. Loop start 10.5 keeps only 10, so the end 100.75 minus
    // that 0.5 is 100.25, stored as 100 plus the same fraction.
    EXPECT_EQ(field(8), 22675u);        // nanoseconds per frame at 44.1 kHz
    EXPECT_EQ(field(12), 60u);          // unity note
    EXPECT_EQ(field(16), 1073741824u);  // a quarter semitone
    EXPECT_EQ(field(28), 1u);           // one loop
    EXPECT_EQ(field(40), 1u);           // its type
    EXPECT_EQ(field(44), 10u);          // start
    EXPECT_EQ(field(48), 100u);         // end, moved back by the start's fraction: 100.25
    EXPECT_EQ(field(52), 1073741824u);  // the end's fraction

    const auto loader = loadBytes(encoded_);
    ASSERT_EQ(loader->status(), tasks::TaskStatus::Done) << messageOf(*loader);
    EXPECT_EQ(loader->metaData().source, SampleMetaData::kSourceSmpl);
    EXPECT_EQ(loader->metaData().rootKey, 60.25);
    EXPECT_EQ(loader->metaData().loopMode, 1);
    // The loader rebuilds the loop from the stored whole numbers and fraction. The start therefore
    // comes back as 10.0 and the end as 100.25, not the values set.
    EXPECT_EQ(loader->metaData().loopStart, 10.0);
    EXPECT_EQ(loader->metaData().loopEnd, 100.25);
}

TEST(BankSampleEncoderSmpl, WithoutALoopTheDataStopsAfterTheHeader) {
    SampleMetaData record;
    record.source = SampleMetaData::kSourceSmpl;
    record.rootKey = 72.0;
    // Called directly, without the fixture. 96 kHz gives 1e9 / 96000 = 10416.7, truncated to
    // 10416, and the whole root key 72 leaves a zero fraction.
    const Bytes smpl = smplChunkData(record, 96000.0f);
    // 36 bytes is the header alone: the loop count at offset 28 is 0 and no loop record follows.
    ASSERT_EQ(smpl.size(), 36u);
    EXPECT_EQ(base::loadLittleEndian<std::uint32_t>(&smpl[8]), 10416u);
    EXPECT_EQ(base::loadLittleEndian<std::uint32_t>(&smpl[12]), 72u);
    EXPECT_EQ(base::loadLittleEndian<std::uint32_t>(&smpl[16]), 0u);
    EXPECT_EQ(base::loadLittleEndian<std::uint32_t>(&smpl[28]), 0u);
}

TEST(BankSampleEncoderSmpl, UnsetOrDamagedValuesDoNotOverflow) {
    SampleMetaData record;  // root key -1, no loop
    record.source = SampleMetaData::kSourceVqxs;
    record.loopMode = 0;
    record.loopStart = NAN;
    record.loopEnd = 1e300;
    // Expected: a rate of 0 gives a period of 0, the unset root key -1 keeps its two's-complement
    // bit pattern, and the NaN loop start becomes 0. Loop mode 0 still writes one loop record,
    // hence 60 bytes.
    const Bytes smpl = smplChunkData(record, 0.0f);
    ASSERT_EQ(smpl.size(), 60u);
    EXPECT_EQ(base::loadLittleEndian<std::uint32_t>(&smpl[8]), 0u);
    EXPECT_EQ(base::loadLittleEndian<std::uint32_t>(&smpl[12]), 0xFFFFFFFFu);  // -1 as stored
    EXPECT_EQ(base::loadLittleEndian<std::uint32_t>(&smpl[44]), 0u);
}

TEST_F(BankSampleEncoderTest, VqxsRecordComesBackThroughTheLoaderButNotTheMarkerBlock) {
    SampleMetaData record;
    record.source = SampleMetaData::kSourceVqxs;
    record.rootKey = 57.5;
    record.loopMode = 0;
    record.loopStart = 12.0;
    record.loopEnd = 4000.5;
    record.auxA = 0.25;
    record.auxB = 3.0;
    const ChunkRecord clm{fourCC("clm "), {'<', '!', '>', '2', '0', '4', '8', ' ', 'x'}};
    // A vqxs record with every field set, an author and a chunk, so all four kinds of block are
    // written.
    encodeToFile(tone(1, 4096, 0.9f), record, u"Zoë Q", {clm});

    const auto loader = loadBytes(encoded_);
    ASSERT_EQ(loader->status(), tasks::TaskStatus::Done) << messageOf(*loader);
    // The whole record, auxA and auxB included, must come back equal, so the SxQv block has to
    // carry every field.
    EXPECT_EQ(loader->metaData(), record);
    EXPECT_EQ(loader->artist(), u"Zoë Q");
    // The marker block is in the stream for the plug-ins; the sample reader leaves it unread.
    EXPECT_EQ(blocksOf(folder_ / "sample1.flac").at(3).kind, " mlc");
}

TEST_F(BankSampleEncoderTest, ChannelCountsThatDoNotDivideTheScratchBlockKeepWholeFrames) {
    // Three channels at a full-scale peak. If whole frames were not kept together, channels would
    // shift, and the per-sample comparison with two steps of tolerance would catch it.
    const SampleBuffer source = tone(3, 5000, 1.0f, 22050.0f);
    encodeToFile(source);
    const auto loader = loadBytes(encoded_);
    ASSERT_EQ(loader->status(), tasks::TaskStatus::Done) << messageOf(*loader);
    EXPECT_EQ(loader->information().channels, 3);
    ASSERT_EQ(loader->buffer().sampleCount(), source.sampleCount());
    for (std::size_t i = 0; i < source.samples().size(); ++i) {
        ASSERT_NEAR(loader->buffer().samples()[i], source.samples()[i], 2 * kStep)
            << "sample " << i;
    }
}

}  // namespace
}  // namespace cw::audio
