#pragma once

#include "graphics/Geometry.h"
#include "graphics/Image.h"

namespace cw::graphics {

// Where a picture of `image` size lands when it covers `area`: scaled by the larger of the two
// axis ratios, keeping its aspect, and centred, so it overhangs the area on one axis.
Rect coverRect(Size image, Size area);

// A copy of `image` of exactly width x height pixels that shows it covering that area: scaled
// smoothly once, centred, with the overhang cut off. Empty for an empty image or size.
Image scaleToCover(const Image& image, int width, int height);

}  // namespace cw::graphics
