/*
 * Builds the files the controller tests feed in: the installer catalogue JSON, silent WAVs with or
 * without an ID3 chunk, preset files and a PNG. Each is written through writeBytes, which creates
 * the parent folders first. Byte layouts come from the audio test writers ByteWriter and
 * ChunkWriter.
 */
#include "controller/support/ContentFixtures.h"

#include "audio/support/ChunkWriter.h"
#include "audio/support/TestFolder.h"
#include "graphics/Image.h"

namespace cw::controller::testing {
namespace fs = std::filesystem;
using audio::testing::ByteWriter;
using audio::testing::ChunkWriter;

void writeCatalogue(const fs::path& dataFolder, std::initializer_list<CataloguePlugin> plugins) {
    std::string json = "{\"plugins\": [";
    // Counts the plug-ins written so far: the pre-increment gives ids "p1", "p2", …, and a
    // non-zero count puts ", " before every entry but the first.
    int id = 0;
    for (const CataloguePlugin& plugin : plugins) {
        if (id > 0) json += ", ";
        // The file name is the display name plus ".so", e.g. "Drift.so".
        json += "{\"id\": \"p" + std::to_string(++id) + "\", \"fileName\": \"" +
                plugin.displayName + ".so\", \"displayName\": \"" + plugin.displayName +
                "\", \"presetExtension\": \"" + plugin.presetExtension + "\"}";
    }
    writeText(dataFolder / "index.json", json + "]}");
}

void writeStandardCatalogue(const fs::path& dataFolder) {
    // Glintfield gets id "p1" and Drift "p2", in this order.
    writeCatalogue(dataFolder, {{"Glintfield", "glintfield"}, {"Drift", "drift"}});
}

void writeBytes(const fs::path& path, const Bytes& bytes) {
    // Creating missing folders lets callers pass nested relative paths such as
    // "Drums/Kit0/hit0.wav".
    fs::create_directories(path.parent_path());
    audio::testing::writeFileBytes(path, bytes);
}

void writeText(const fs::path& path, std::string_view text) {
    writeBytes(path, Bytes(text.begin(), text.end()));
}

Bytes silentWav(std::uint16_t channels, std::uint32_t frames, std::uint32_t rate,
                std::uint16_t bits) {
    // Format tag 1 is PCM. The data size is frames × channels × (bits / 8) zero bytes, e.g. 2
    // channels, 100 frames, 16 bits gives 400 bytes. The division truncates, so 12 bits gives 1
    // byte per sample and 4 bits an empty data chunk.
    return audio::testing::wavFile(audio::testing::wavFormat(1, channels, rate, bits),
                                   Bytes(std::size_t(frames) * channels * (bits / 8), 0));
}

Bytes silentWavWithArtist(std::string_view artist, std::uint32_t frames) {
    // Stereo 16-bit at 44100 Hz, so each frame is 4 zero bytes. The ID3 chunk sits between "fmt "
    // and "data".
    return ChunkWriter()
        .chunk("fmt ", audio::testing::wavFormat(1, 2, 44100, 16))
        .chunk("ID3 ", audio::testing::id3Tag(3, 3, Bytes(artist.begin(), artist.end())))
        .chunk("data", Bytes(std::size_t(frames) * 4, 0))
        .container("WAVE");
}

Bytes preset(std::string_view json, std::string_view body, std::uint32_t version) {
    // Three u32 header values come first, then the metadata length. That length counts the leading
    // zero byte as well as the JSON, e.g. 17 JSON characters give 18.
    return ByteWriter()
        .u32(version)
        .u32(0x1234)
        .u32(0)
        .u32(std::uint32_t(json.size() + 1))
        .u8(0)
        .text(json)
        .text(body)
        .result();
}

Bytes headerPng(int width, int height) {
    // Every channel byte is 0xFF, so alpha is full. The default 4×3 image has 48 bytes.
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4, 0xFF);
    return graphics::Image::fromPixels(width, height, std::move(pixels)).encodePng();
}

}  // namespace cw::controller::testing
