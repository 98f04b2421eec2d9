#pragma once

#include <filesystem>
#include <span>

namespace cw::cli {

// Writes a file whole or not at all: the bytes go to a temporary file in the same folder,
// which then replaces the target. Nothing is left behind on failure.
class AtomicFileWriter {
public:
    // Throws std::runtime_error("Error writing file: " + path) on any failure.
    static void write(const std::filesystem::path& path, std::span<const std::byte> bytes);
};

}  // namespace cw::cli
