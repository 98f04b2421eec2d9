#pragma once

#include <filesystem>

#include "bank/MetaData.h"

namespace cw::bank {

// The metadata block of a preset file, read without changing anything. The block follows an
// 8-byte header, or a 12-byte one when the first value (32-bit little-endian) is a plausible
// version number (2 to 999). Throws when the file cannot be read or the block is not valid.
MetaData readPresetMetaData(const std::filesystem::path& path);

}  // namespace cw::bank
