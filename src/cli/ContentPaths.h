#pragma once

#include <filesystem>
#include <string>

namespace cw::cli {

// A file or folder named on the command line, made absolute so that items and project files
// keep pointing at it from anywhere; "." and a trailing "/" name the folder itself.
std::filesystem::path contentPath(const std::string& argument);

// The file or folder exists (a symbolic link counts as what it points to).
bool contentExists(const std::filesystem::path& path);

}  // namespace cw::cli
