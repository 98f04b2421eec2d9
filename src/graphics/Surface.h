#pragma once

#include <cstdint>
#include <memory>

#include "graphics/Color.h"
#include "graphics/Image.h"

namespace cw::graphics {

// A raster of 32-bit premultiplied ARGB pixels in native byte order (B, G, R, A in memory on
// little-endian machines), top row first. A new surface is fully transparent.
class Surface {
public:
    // Sizes that cannot be allocated (negative, or above 32767 on a side) give an invalid
    // surface, on which drawing does nothing.
    Surface(int width, int height);
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface();

    bool isValid() const;
    int width() const;
    int height() const;
    // Bytes from one row to the next.
    int stride() const;
    const std::uint8_t* data() const;
    // For writing pixels directly; call markDirty() afterwards.
    std::uint8_t* mutableData();
    void markDirty();

    std::uint32_t premultipliedPixelAt(int x, int y) const;
    // Unpremultiplied ARGB; transparent outside the surface.
    Color pixelAt(int x, int y) const;

    // A copy of the current pixels.
    Image snapshot() const;
    std::vector<std::uint8_t> encodePng() const { return snapshot().encodePng(); }

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace cw::graphics
