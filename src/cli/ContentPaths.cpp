/*
 * Makes command-line paths absolute and normalised, and tests existence without ever throwing on
 * filesystem errors.
 */
#include "cli/ContentPaths.h"

#include <system_error>

namespace cw::cli {
namespace fs = std::filesystem;

fs::path contentPath(const std::string& argument) {
    std::error_code error;
    fs::path path = fs::absolute(argument, error);
    if (error) path = argument;
    path = path.lexically_normal();
    // A trailing slash leaves an empty filename, so "/a/b/" becomes "/a/b", while "/" stays as it
    // is.
    if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
    return path;
}

bool contentExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

}  // namespace cw::cli
