/*
 * Reads a file's size and last write time in whole seconds, both zero on any failure.
 */
#include "controller/FileFacts.h"

#include <chrono>
#include <cstdint>
#include <system_error>

namespace cw::controller {
namespace fs = std::filesystem;

namespace {

std::int64_t secondsSinceEpoch(fs::file_time_type time) {
    // The file clock is converted to the system clock, then floored to whole seconds.
    const auto system = std::chrono::file_clock::to_sys(time);
    return std::chrono::floor<std::chrono::seconds>(system).time_since_epoch().count();
}

}  // namespace

model::ContentInformation readFileFacts(const fs::path& path) {
    std::error_code sizeError;
    std::error_code timeError;
    const std::uintmax_t size = fs::file_size(path, sizeError);
    const fs::file_time_type time = fs::last_write_time(path, timeError);
    // A failure in either read returns the value-initialised result.
    if (sizeError || timeError) return {};
    return {std::int64_t(size), secondsSinceEpoch(time)};
}

}  // namespace cw::controller
