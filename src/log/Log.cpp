/*
 * Thin free functions over the process-wide Logger. Narrow UTF-8 texts are converted to UTF-16
 * before logging, and the two-part warnings join prefix and text with no separator between them.
 */
#include "log/Log.h"

#include "base/TextConversion.h"
#include "log/Logger.h"

namespace cw::log {

void setLogFilePath(std::filesystem::path path) {
    Logger::instance().setFilePath(std::move(path));
}

void setLogLevel(int32_t level) {
    Logger::instance().setLevel(level);
}

void logInfo(std::u16string_view message) {
    Logger::instance().information(message);
}

void logWarning(std::u16string_view message) {
    Logger::instance().warning(message);
}

void logInfo(std::string_view message) {
    logInfo(base::toUtf16(message));
}

void logWarning(std::string_view message) {
    logWarning(base::toUtf16(message));
}

// The prefix is converted and the text appended after it as given, so the caller supplies any
// spacing or colon.
void logWarning(std::string_view prefix, std::u16string_view text) {
    logWarning(base::toUtf16(prefix) + std::u16string(text));
}

void logWarning(std::string_view prefix, std::string_view text) {
    logWarning(base::toUtf16(prefix) + base::toUtf16(text));
}

}  // namespace cw::log
