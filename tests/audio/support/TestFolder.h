#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "audio/support/ByteWriter.h"
#include "base/TemporaryFolder.h"

namespace cw::audio::testing {

// A temporary folder that also writes files of bytes.
class TestFolder : public cw::testing::TemporaryFolder {
public:
    // Writes `bytes` to a file in the folder and returns its path.
    std::filesystem::path write(const std::string& name, const Bytes& bytes) const;
};

Bytes readFileBytes(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path, const Bytes& bytes);
// A file of raw little-endian 32-bit floats.
std::vector<float> readRawFloats(const std::filesystem::path& path);
// Runs a shell command line; true when it exited with status 0.
bool runCommand(const std::string& commandLine);
// The path quoted for a shell command line.
std::string quoted(const std::filesystem::path& path);

}  // namespace cw::audio::testing
