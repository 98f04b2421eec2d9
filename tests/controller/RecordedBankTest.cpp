#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "audio/BankSampleEncoder.h"
#include "audio/SampleLoader.h"
#include "audio/support/ChunkWriter.h"
#include "bank/BankReader.h"
#include "controller/support/ControllerFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace cw::controller::testing;
using cw::audio::testing::ByteWriter;
using cw::audio::testing::ChunkWriter;
using cw::audio::testing::readFileBytes;

// FNV-1a, 64 bits: enough to notice any change in an entry's bytes.
std::uint64_t fnv1a(std::span<const std::uint8_t> bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    std::uint32_t next() { return state_ = state_ * 1664525u + 1013904223u; }
    // A smooth signal with noise on top, in [-amplitude, amplitude].
    double sample(std::size_t i, double amplitude) {
        const double noise = double(next() >> 8) / double(1 << 24) - 0.5;
        return amplitude * (0.7 * std::sin(double(i) * 0.01) + 0.6 * noise);
    }

private:
    std::uint32_t state_;
};

Bytes pcmWav(std::uint16_t channels, std::uint32_t frames, std::uint16_t bits, std::uint32_t seed,
             const Bytes& extraChunks = {}) {
    Noise noise(seed);
    ByteWriter data;
    const double full = double((std::uint64_t(1) << (bits - 1)) - 1);
    for (std::size_t i = 0; i < std::size_t(frames) * channels; ++i) {
        const auto value = std::int64_t(std::llround(noise.sample(i / channels, full * 0.6)));
        if (bits == 8) data.u8(std::uint8_t(value + 128));
        if (bits == 16) data.u16(std::uint16_t(value));
        if (bits == 24) data.u24(std::uint32_t(value) & 0xFFFFFF);
        if (bits == 32) data.u32(std::uint32_t(value));
    }
    ChunkWriter chunks;
    chunks.chunk("fmt ", cw::audio::testing::wavFormat(1, channels, 48000, bits));
    chunks.raw(extraChunks);
    chunks.chunk("data", data.result());
    return chunks.container("WAVE");
}

// Floats with exact rounding ties once scaled to 24 bits (peak 1.0 gives the gain 1), negative
// ties, and values a damaged file may hold (infinities, NaN, beyond full scale).
Bytes floatWav(bool doubles) {
    ByteWriter data;
    const double special[] = {1.0,
                              0.5,
                              -0.5,
                              0.25,
                              -0.25,
                              0.125,
                              -1.0,
                              0.75,
                              -0.75,
                              1.0 / 8388607.0 * 2.5,
                              -1.0 / 8388607.0 * 2.5,
                              0.0};
    Noise noise(77);
    for (int round = 0; round < 400; ++round) {
        for (const double value : special) {
            if (doubles)
                data.f64(value);
            else
                data.f32(float(value));
        }
        const double value = noise.sample(std::size_t(round), 0.9);
        if (doubles)
            data.f64(value);
        else
            data.f32(float(value));
    }
    if (!doubles) {
        data.f32(std::numeric_limits<float>::infinity());
        data.f32(-std::numeric_limits<float>::infinity());
        data.f32(std::numeric_limits<float>::quiet_NaN());
        data.f32(3.0f);
    }
    return cw::audio::testing::wavFile(
        cw::audio::testing::wavFormat(3, 1, 44100, doubles ? 64 : 32), data.result());
}

Bytes aiff(bool compressed, std::uint16_t bits, std::uint32_t frames) {
    Noise noise(9);
    ByteWriter data(!compressed);
    const double full = double((1 << (bits - 1)) - 1);
    for (std::size_t i = 0; i < std::size_t(frames) * 2; ++i) {
        const auto value = std::int32_t(std::lround(noise.sample(i / 2, full * 0.8)));
        if (bits == 16)
            data.u16(std::uint16_t(value));
        else
            data.u24(std::uint32_t(value) & 0xFFFFFF);
    }
    ChunkWriter chunks(true);
    chunks.chunk("COMM", cw::audio::testing::aiffCommon(2, frames, bits, 44100.0,
                                                        compressed ? "sowt" : std::string_view()));
    chunks.chunk("SSND", cw::audio::testing::aiffSoundData(data.result()));
    return chunks.container(compressed ? "AIFC" : "AIFF");
}

// A FLAC file as the bank stores one: its level record makes the reader scale the samples.
Bytes flacFile() {
    cw::audio::SampleBuffer buffer(2, 20000, 32000.0f);
    Noise noise(5);
    auto samples = buffer.samples();
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = float(noise.sample(i / 2, 0.4));
    return cw::audio::encodeSampleForBank(buffer, 16, {}, u"Flac Author", {});
}

class RecordedBank : public ControllerFixture {
protected:
    RecordedBank() { controller(); }

    // One line per entry: name, size, hash.
    std::string entryDigest(const fs::path& bank) {
        cw::bank::BankReader reader(bank);
        std::ostringstream out;
        for (std::size_t i = 0; i < reader.entries().size(); ++i) {
            const auto data = reader.entryData(i);
            out << reader.entries()[i].name << ' ' << data.size() << ' ' << std::hex << fnv1a(data)
                << std::dec << '\n';
        }
        return out.str();
    }

    cw::audio::testing::TestFolder out;
};

// The bytes of a bank of samples in every format the readers know, recorded once: a change in
// how samples are read, scaled, quantised or encoded shows here. The recording depends on the
// libFLAC version (1.4.2 made it).
TEST_F(RecordedBank, SamplesOfEveryFormatEncodeToTheRecordedBytes) {
    const Bytes columns =
        ChunkWriter().chunk("clm ", ByteWriter().text("<!>256 4").result()).body();
    const Bytes loop =
        ChunkWriter()
            .chunk("smpl", cw::audio::testing::smplData(60, 0x40000000, 0, 1000, 60000))
            .body();
    add("Long/stereo24.wav", pcmWav(2, 70001, 24, 1, loop));
    add("Long/mono16.wav", pcmWav(1, 3001, 16, 2, columns))->author().setValue(u"Someone");
    add("eight.wav", pcmWav(1, 5000, 8, 3));
    add("int32.wav", pcmWav(2, 4097, 32, 4));
    add("floats.wav", floatWav(false));
    add("doubles.wav", floatWav(true));
    add("Aiff/big16.aif", aiff(false, 16, 9000));
    add("Aiff/sowt24.aifc", aiff(true, 24, 9000));
    add("level.flac", flacFile());
    add("silence.wav", silentWav(2, 3000));
    controller().generateBank(out.path() / "recorded.bank");

    EXPECT_EQ(entryDigest(out.path() / "recorded.bank"),
              "index.json 74 1fbc72a1b01fad52\n"
              "samples 0 cbf29ce484222325\n"
              "samples/Long 0 cbf29ce484222325\n"
              "samples/Long/stereo24.flac 397774 896d27f019c12aa1\n"
              "wavetables 0 cbf29ce484222325\n"
              "wavetables/Long 0 cbf29ce484222325\n"
              "wavetables/Long/mono16.flac 8725 a780e5923834887d\n"
              "samples/eight.flac 14346 a670e4fba474fa66\n"
              "samples/int32.flac 23347 afe9daafeea54b49\n"
              "samples/floats.flac 14546 cb17404fd814b9f1\n"
              "samples/doubles.flac 15599 f8cfcb698d46e564\n"
              "samples/Aiff 0 cbf29ce484222325\n"
              "samples/Aiff/big16.flac 51210 1e04e9fb6e065caf\n"
              "samples/Aiff/sowt24.flac 51210 b1fe6f9d950413c5\n"
              "samples/level.flac 113725 9266d46d92983191\n"
              "samples/silence.flac 60 ddd00fa89dd137c4\n");
}

// An encoded sample too long to be held in memory goes through an unnamed temporary file beside
// the bank: the entry has the bytes of one encoder given the whole decoded sample (the bank's
// encoder cuts it into segments), and nothing is left in the bank's folder.
TEST_F(RecordedBank, ALongSampleIsStoredAsAnEncodingOfItsWholeDecode) {
    const fs::path source = content("long.wav", pcmWav(2, 1000000, 24, 11));
    add("long.wav", readFileBytes(source))->author().setValue(u"");
    add("short.wav", pcmWav(1, 100, 16, 12));
    controller().generateBank(out.path() / "long.bank");

    cw::audio::SampleLoader loader(source);
    loader.runToCompletion();
    const Bytes expected = cw::audio::encodeSampleForBank(loader.buffer(), 24, loader.metaData(),
                                                          u"", {}, {nullptr, 0});
    ASSERT_GT(expected.size(), 4u * 1024u * 1024u);
    cw::bank::BankReader reader(out.path() / "long.bank");
    ASSERT_EQ(reader.entries()[2].name, "samples/long.flac");
    const auto stored = reader.entryData(2);
    EXPECT_TRUE(Bytes(stored.begin(), stored.end()) == expected);
    EXPECT_EQ(std::distance(fs::directory_iterator(out.path()), fs::directory_iterator()), 1);
}

}  // namespace
