/*
 * Builds the plain-language reasons shown when a file is left out of a bank, each one a full
 * sentence ending in a period.
 */
#include "controller/SkipReason.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace cw::controller::skipReason {
namespace fs = std::filesystem;

namespace {

// Compared whole against the reader's message: only this message is refined below, and any other
// is passed on unchanged.
constexpr std::string_view kUnrecognized = "Unrecognized sample format.";

}  // namespace

std::string unreadable(int errorNumber) {
    switch (errorNumber) {
        case EACCES:
        case EPERM: return "No permission to read it.";
        case ENOENT: return "It is no longer there.";
        // Any other error number uses the C library's text with a period added.
        default: return std::string(std::strerror(errorNumber)) + ".";
    }
}

std::string sampleRefused(const fs::path& path, std::string_view readerMessage) {
    if (readerMessage != kUnrecognized) return std::string(readerMessage);
    std::error_code error;
    // A size that cannot be read falls through to the format message instead of claiming the file
    // is empty.
    if (fs::file_size(path, error) == 0 && !error) return "The file is empty.";
    return "Not a WAV, AIFF or FLAC file.";
}

std::string notContent(std::string_view extension, bool presetsInstalled) {
    // For example, extension "txt" gives "(.txt)".
    std::string reason = "Not a kind of file a bank holds (." + std::string(extension) + ").";
    if (!presetsInstalled) reason += " Presets need the Tessarine plug-ins: none are installed.";
    return reason;
}

std::string noExtension() {
    return "It has no file extension, so its kind is unknown.";
}

std::string nameNotUtf8() {
    return "Its name is not valid UTF-8, which a project file cannot hold.";
}

std::string brokenLink() {
    return "A link to a file that is not there.";
}

}  // namespace cw::controller::skipReason
