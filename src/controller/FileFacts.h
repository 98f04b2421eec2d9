#pragma once

#include <filesystem>

#include "model/ContentInformation.h"

namespace cw::controller {

// The size and last write time (seconds since 1970-01-01 UTC) of a file; both 0 when either
// cannot be read.
model::ContentInformation readFileFacts(const std::filesystem::path& path);

}  // namespace cw::controller
