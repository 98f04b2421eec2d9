#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/TemporaryFolder.h"

namespace cw::bench {

// A mono 16-bit WAV of `frames` silent frames.
inline std::string silentWav(std::uint32_t frames) {
    std::string wav = "RIFF";
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) wav += char((v >> (8 * i)) & 0xFF);
    };
    const std::uint32_t dataSize = frames * 2;
    put(36 + dataSize, 4);
    wav += "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(44100, 4), put(88200, 4), put(2, 2), put(16, 2);
    wav += "data";
    put(dataSize, 4);
    wav.append(dataSize, '\0');
    return wav;
}

// A temporary folder with `count` WAV files in "samples", 100 to a subfolder, and a plug-in
// catalogue in "data" beside it; removed with the object.
class SampleFolder {
public:
    SampleFolder(int count, std::uint32_t framesPerFile) {
        namespace fs = std::filesystem;
        fs::create_directories(dataFolder());
        std::ofstream(dataFolder() / "index.json")
            << R"({"plugins": [{"id": "g", "fileName": "G", "displayName": "Glintfield",)"
            << R"( "presetExtension": "glintfield"}]})";
        const std::string wav = silentWav(framesPerFile);
        for (int i = 0; i < count; ++i) {
            const fs::path folder = samples() / ("Folder " + std::to_string(i / 100));
            if (i % 100 == 0) fs::create_directories(folder);
            std::ofstream(folder / ("sample " + std::to_string(i) + ".wav"), std::ios::binary)
                << wav;
        }
    }

    std::filesystem::path dataFolder() const { return root_.path() / "data"; }
    std::filesystem::path samples() const { return root_.path() / "samples"; }
    // An empty folder for XDG_CACHE_HOME, so what the program caches stays in the temporary folder.
    std::filesystem::path cacheFolder() const { return root_.path() / "cache"; }

private:
    cw::testing::TemporaryFolder root_;
};

}  // namespace cw::bench
