#pragma once

#include <filesystem>

namespace cw::controller {

// The errno of opening the file for reading, 0 when it opens. The open does not block, so a
// named pipe in the place of a file cannot hold the caller up.
int openErrorOf(const std::filesystem::path& path);

}  // namespace cw::controller
