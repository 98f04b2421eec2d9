/*
 * Computes where an image lands when it covers an area, and renders such a cover-scaled copy.
 * scaleToCover draws the image once into a new surface of the target size at the rectangle from
 * coverRect, then returns a snapshot.
 */
#include "graphics/CoverScaling.h"

#include <algorithm>

#include "graphics/Canvas.h"
#include "graphics/Surface.h"

namespace cw::graphics {

Rect coverRect(Size image, Size area) {
    if (image.width <= 0 || image.height <= 0) return {};
    // The larger ratio wins. For an image of 200x100 covering 100x100, s = max(1, 0.5) = 1, so w =
    // 200, h = 100 and the rect starts at (-50, 0).
    const float s = std::max(area.height / image.height, area.width / image.width);
    const float w = s * image.width;
    const float h = s * image.height;
    return Rect::fromXYWH((area.width - w) / 2, (area.height - h) / 2, w, h);
}

Image scaleToCover(const Image& image, int width, int height) {
    if (image.empty() || width <= 0 || height <= 0) return {};
    Surface surface(width, height);
    if (!surface.isValid()) return {};
    {
        Canvas canvas(surface);
        const Size area{float(width), float(height)};
        canvas.drawImageRect(image, coverRect({float(image.width()), float(image.height())}, area));
    }
    return surface.snapshot();
}

}  // namespace cw::graphics
