#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace cw::controller {

// Why a file was left out of the bank, in words for the person who added it (the window's
// list of files not added, the command line's "skipped" lines).
namespace skipReason {

// A file or folder the system would not open: the C library's reason, said plainly where it is
// a common one.
std::string unreadable(int errorNumber);
// A file the sample reader refused with `readerMessage`.
std::string sampleRefused(const std::filesystem::path& path, std::string_view readerMessage);
// A file whose extension no content type lists; `presetsInstalled` tells whether any plug-in
// brings a preset type.
std::string notContent(std::string_view extension, bool presetsInstalled);
std::string noExtension();
std::string nameNotUtf8();
std::string brokenLink();

}  // namespace skipReason

}  // namespace cw::controller
