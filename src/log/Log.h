#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace cw::log {

// The process-wide logger (Logger::instance()) in short.

void setLogFilePath(std::filesystem::path path);
void setLogLevel(int32_t level);

void logInfo(std::u16string_view message);
void logWarning(std::u16string_view message);

// Narrow texts are UTF-8.
void logInfo(std::string_view message);
void logWarning(std::string_view message);
void logWarning(std::string_view prefix, std::u16string_view text);
void logWarning(std::string_view prefix, std::string_view text);

}  // namespace cw::log
