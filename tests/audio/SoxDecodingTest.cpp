// Decodes files that sox and flac wrote, in every supported format and depth, and compares
// the samples with sox's own decoding of the same file.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "audio/FourCC.h"
#include "audio/SampleLoader.h"
#include "audio/LoadSample.h"
#include "audio/support/ChunkWriter.h"
#include "audio/support/TestFolder.h"

namespace cw::audio {
namespace {

using namespace cw::audio::testing;
namespace fs = std::filesystem;

constexpr int kChannels = 2;
constexpr int kRate = 44100;

using Maker = std::function<void(const TestFolder&, const fs::path& source, const fs::path& out)>;

// sox converting the source to `arguments` (type and encoding options).
Maker sox(std::string arguments) {
    return [arguments](const TestFolder&, const fs::path& source, const fs::path& out) {
        ASSERT_TRUE(runCommand("sox -V1 -D " + quoted(source) + " " + arguments + " " + quoted(out)));
    };
}

// flac encoding a sox conversion of the source at `bits`.
Maker flac(int bits) {
    return [bits](const TestFolder& folder, const fs::path& source, const fs::path& out) {
        const fs::path wav = folder / ("flac-input-" + std::to_string(bits) + ".wav");
        ASSERT_TRUE(runCommand("sox -V1 -D " + quoted(source) + " -b " + std::to_string(bits) + " " +
                               quoted(wav)));
        ASSERT_TRUE(runCommand("flac -s -f -o " + quoted(out) + " " + quoted(wav) + " 2>/dev/null"));
    };
}

// Raw samples from sox, wrapped by `wrap` into a file of our own making.
Maker wrapped(std::string rawArguments, std::function<Bytes(const Bytes& samples)> wrap) {
    return [rawArguments, wrap](const TestFolder& folder, const fs::path& source,
                                const fs::path& out) {
        const fs::path raw = folder / (out.filename().string() + ".raw");
        ASSERT_TRUE(runCommand("sox -V1 -D " + quoted(source) + " -t raw " + rawArguments + " " +
                               quoted(raw)));
        const Bytes file = wrap(readFileBytes(raw));
        folder.write(out.filename().string(), file);
    };
}

Bytes sowtAifc(const Bytes& samples) {
    const auto frames = std::uint32_t(samples.size() / (2 * kChannels));
    return ChunkWriter(true)
        .chunk("FVER", ByteWriter(true).u32(0xA2805140).result())
        .chunk("COMM", aiffCommon(kChannels, frames, 16, kRate, "sowt"))
        .chunk("SSND", aiffSoundData(samples))
        .container("AIFC");
}

// AIFC with G.711 bytes; the COMM sample size states the expanded 16 bits, as Apple's files do.
Bytes companded(std::string_view compression, const Bytes& samples) {
    const auto frames = std::uint32_t(samples.size() / kChannels);
    return ChunkWriter(true)
        .chunk("FVER", ByteWriter(true).u32(0xA2805140).result())
        .chunk("COMM", aiffCommon(kChannels, frames, 16, kRate, compression))
        .chunk("SSND", aiffSoundData(samples))
        .container("AIFC");
}

Bytes extensibleFloatWav(const Bytes& samples) {
    return wavFile(wavExtensibleFormat(3, kChannels, kRate, 32), samples);
}

struct FormatCase {
    const char* name;
    const char* extension;
    Maker make;
    std::int32_t kind;
    std::int32_t bits;
    std::uint16_t wavFormatTag = 0;  // checked in the file when not 0
    // For files sox cannot read back: the sox input options of the raw samples `wrapped` kept.
    const char* rawReference = nullptr;
};

class SoxDecodingTest : public ::testing::TestWithParam<FormatCase> {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<TestFolder>();
        // Two different tones, below full scale, in 64-bit float so every depth rounds.
        ASSERT_TRUE(runCommand("sox -D -n -r 44100 -c 2 -e floating-point -b 64 " +
                               quoted(source()) + " synth 0.05 sine 440 sine 1234 vol 0.9"));
    }
    static void TearDownTestSuite() { folder_.reset(); }
    static fs::path source() { return *folder_ / "source.wav"; }

    static std::unique_ptr<TestFolder> folder_;
};

std::unique_ptr<TestFolder> SoxDecodingTest::folder_;

TEST_P(SoxDecodingTest, MatchesSoxDecoding) {
    const FormatCase& c = GetParam();
    const fs::path file = *folder_ / (std::string(c.name) + c.extension);
    c.make(*folder_, source(), file);
    if (c.wavFormatTag != 0) {
        const Bytes bytes = readFileBytes(file);
        ASSERT_GT(bytes.size(), 22u);
        EXPECT_EQ(bytes[20] | bytes[21] << 8, c.wavFormatTag);
    }

    const fs::path reference = *folder_ / (std::string(c.name) + ".f32");
    const std::string referenceInput =
        c.rawReference ? std::string("-t raw -c 2 -r 44100 ") + c.rawReference + " " +
                             quoted(*folder_ / (file.filename().string() + ".raw"))
                       : quoted(file);
    ASSERT_TRUE(runCommand("sox -V1 -D " + referenceInput +
                           " -t raw -e floating-point -b 32 -L " + quoted(reference)));
    const std::vector<float> expected = readRawFloats(reference);
    ASSERT_FALSE(expected.empty());

    SampleLoader loader(file);
    loader.runToCompletion();
    ASSERT_EQ(loader.status(), tasks::TaskStatus::Done) << messageOf(loader);
    const SampleInfo& info = loader.information();
    EXPECT_EQ(info.kind, c.kind);
    EXPECT_EQ(info.channels, kChannels);
    EXPECT_EQ(info.bitsPerSample, c.bits);
    EXPECT_EQ(info.sampleRate, float(kRate));
    EXPECT_EQ(info.frames, std::int64_t(expected.size() / kChannels));

    const SampleBuffer& buffer = loader.buffer();
    EXPECT_EQ(buffer.channels(), kChannels);
    EXPECT_EQ(buffer.sampleRate(), float(kRate));
    ASSERT_EQ(std::size_t(buffer.sampleCount()), expected.size());
    int mismatches = 0;
    for (std::size_t i = 0; i < expected.size() && mismatches < 5; ++i) {
        if (std::fabs(buffer.samples()[i] - expected[i]) > 1e-6f) {
            ADD_FAILURE() << "sample " << i << ": " << buffer.samples()[i] << " vs " << expected[i];
            ++mismatches;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SoxDecodingTest,
    ::testing::Values(
        FormatCase{"Wav8", ".wav", sox("-e unsigned -b 8"), SampleInfo::kWav, 8, 1},
        FormatCase{"Wav16", ".wav", sox("-e signed -b 16"), SampleInfo::kWav, 16, 1},
        FormatCase{"Wav24", ".wav", sox("-e signed -b 24"), SampleInfo::kWav, 24, 0xFFFE},
        FormatCase{"Wav32", ".wav", sox("-e signed -b 32"), SampleInfo::kWav, 32, 0xFFFE},
        FormatCase{"WavFloat32", ".wav", sox("-e floating-point -b 32"), SampleInfo::kWav, 32, 3},
        FormatCase{"WavFloat64", ".wav", sox("-e floating-point -b 64"), SampleInfo::kWav, 64, 3},
        FormatCase{"Wav24Plain", ".wav", sox("-t wavpcm -e signed -b 24"), SampleInfo::kWav,
                   24, 1},
        FormatCase{"WavExtensibleFloat", ".wav",
                   wrapped("-e floating-point -b 32 -L", extensibleFloatWav), SampleInfo::kWav, 32,
                   0xFFFE},
        FormatCase{"WavMuLaw", ".wav", sox("-e u-law -b 8"), SampleInfo::kWav, 8, 7},
        FormatCase{"WavALaw", ".wav", sox("-e a-law -b 8"), SampleInfo::kWav, 8, 6},
        FormatCase{"AifcUlaw", ".aifc",
                   wrapped("-e u-law -b 8", [](const Bytes& b) { return companded("ulaw", b); }),
                   SampleInfo::kAiff, 16, 0, "-e u-law -b 8"},
        FormatCase{"AifcAlaw", ".aifc",
                   wrapped("-e a-law -b 8", [](const Bytes& b) { return companded("alaw", b); }),
                   SampleInfo::kAiff, 16, 0, "-e a-law -b 8"},
        FormatCase{"Aiff8", ".aiff", sox("-t aiff -b 8"), SampleInfo::kAiff, 8},
        FormatCase{"Aiff16", ".aiff", sox("-t aiff -b 16"), SampleInfo::kAiff, 16},
        FormatCase{"Aiff24", ".aiff", sox("-t aiff -b 24"), SampleInfo::kAiff, 24},
        FormatCase{"Aiff32", ".aiff", sox("-t aiff -b 32"), SampleInfo::kAiff, 32},
        FormatCase{"AifcNone16", ".aifc", sox("-t aifc -e signed -b 16"), SampleInfo::kAiff, 16},
        FormatCase{"AifcNone24", ".aifc", sox("-t aifc -e signed -b 24"), SampleInfo::kAiff, 24},
        FormatCase{"AifcSowt16", ".aifc", wrapped("-e signed -b 16 -L", sowtAifc),
                   SampleInfo::kAiff, 16},
        FormatCase{"AifcFl32", ".aifc", sox("-t aifc -e floating-point -b 32"), SampleInfo::kAiff,
                   32},
        FormatCase{"AifcFl64", ".aifc", sox("-t aifc -e floating-point -b 64"), SampleInfo::kAiff,
                   64},
        FormatCase{"Flac16", ".flac", flac(16), SampleInfo::kFlac, 16},
        FormatCase{"Flac24", ".flac", flac(24), SampleInfo::kFlac, 24}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cw::audio
