#pragma once

// Internal to the graphics module: the Cairo objects behind the public classes. Only the .cpp
// files of this module include this header (and cairo.h).

#include "graphics/Canvas.h"
#include "graphics/ImageData.h"
#include "graphics/Region.h"
#include "graphics/Surface.h"

struct _cairo;
struct _cairo_region;

namespace cw::graphics {

struct Surface::Impl {
    _cairo_surface* surface = nullptr;  // owned; never null, may be in an error state
};

struct Region::Impl {
    _cairo_region* region = nullptr;  // owned; never null
};

// Cairo's view of an image's pixels, made once per image and shared by its copies.
_cairo_surface* cairoSurfaceOf(const Image& image);

}  // namespace cw::graphics
