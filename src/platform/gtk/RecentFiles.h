#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace cw::platform::gtk {

// The desktop's list of recently used files (GtkRecentManager): local files of the MIME type,
// newest first, at most `limit`.
std::vector<std::filesystem::path> listRecentFiles(const std::string& mimeType, size_t limit);
// Adds the file, or moves it to the top, as used by this program.
void addRecentFile(const std::filesystem::path& file, const std::string& mimeType);
void removeRecentFile(const std::filesystem::path& file);

}  // namespace cw::platform::gtk
