#pragma once

#include <filesystem>
#include <string>

#include "graphics/Image.h"

namespace cw::model {

// A header image read and decoded from a file, or the reason it could not be, in words for
// the user.
struct HeaderImageFile {
    graphics::Image image;
    // Empty exactly when image holds the picture.
    std::u16string problem;

    static HeaderImageFile read(const std::filesystem::path& path);
};

}  // namespace cw::model
