#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace cw::base {

// The whole content of a regular file of at most `limit` bytes, read with as few system calls
// as the file allows; none when the file is larger, is not a regular file, cannot be read or
// ends before its size said (a file being written), so the caller can fall back to a stream and
// report what is wrong in its own words.
std::optional<std::vector<std::uint8_t>> smallFileBytes(const std::filesystem::path& path,
                                                       std::uintmax_t limit);

}  // namespace cw::base
