#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "audio/support/ByteWriter.h"

namespace cw::controller::testing {

using audio::testing::Bytes;

// A plug-in line of the installer's catalogue.
struct CataloguePlugin {
    std::string displayName;
    std::string presetExtension;
};

// Writes the installer's catalogue "index.json" into `dataFolder`.
void writeCatalogue(const std::filesystem::path& dataFolder,
                    std::initializer_list<CataloguePlugin> plugins);
// Glintfield (a plug-in whose presets carry a metadata block) and Drift (one whose don't).
void writeStandardCatalogue(const std::filesystem::path& dataFolder);

// Writes the bytes, creating the folders on the way.
void writeBytes(const std::filesystem::path& path, const Bytes& bytes);
void writeText(const std::filesystem::path& path, std::string_view text);

// A 16-bit PCM WAV of silence.
Bytes silentWav(std::uint16_t channels, std::uint32_t frames, std::uint32_t rate = 44100,
                std::uint16_t bits = 16);
// The same with an ID3 tag naming the artist.
Bytes silentWavWithArtist(std::string_view artist, std::uint32_t frames);

// A preset: 12-byte header (first value `version`), a metadata block holding a zero byte and
// `json`, then `body`.
Bytes preset(std::string_view json, std::string_view body, std::uint32_t version = 2);

// A small opaque PNG image.
Bytes headerPng(int width = 4, int height = 3);

}  // namespace cw::controller::testing
