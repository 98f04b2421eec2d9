#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "audio/support/ByteWriter.h"

namespace cw::audio::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Writes `bytes` to a file in the folder and returns its path.
    std::filesystem::path write(const std::string& name, const Bytes& bytes) const;

private:
    std::filesystem::path path_;
};

Bytes readFileBytes(const std::filesystem::path& path);
// A file of raw little-endian 32-bit floats.
std::vector<float> readRawFloats(const std::filesystem::path& path);
// Runs a shell command line; true when it exited with status 0.
bool runCommand(const std::string& commandLine);
// The path quoted for a shell command line.
std::string quoted(const std::filesystem::path& path);

}  // namespace cw::audio::testing
