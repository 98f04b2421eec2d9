#pragma once

// Internal to the graphics module: the shared state behind Image.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "graphics/Image.h"

struct _cairo_surface;

namespace cw::graphics {

struct Image::Data {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // premultiplied
    // Cairo's copy of the pixels, made the first time the image is drawn.
    mutable std::once_flag surfaceOnce;
    mutable std::shared_ptr<_cairo_surface> surface;
};

}  // namespace cw::graphics
