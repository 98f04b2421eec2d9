/*
 * Backs Surface with a Cairo ARGB32 image surface held in Impl. Size and pixel queries check the
 * surface's status first, so an invalid surface reports zero size and null data. Reads go through
 * data(), which flushes pending Cairo drawing before exposing memory. Pixels are read as native
 * 32-bit words, then either unpremultiplied one at a time or reordered into RGBA bytes for an
 * Image.
 */
#include "graphics/Surface.h"

#include <cairo.h>

#include <cstring>

#include "graphics/CairoHandles.h"

namespace cw::graphics {

Surface::Surface(int width, int height) : impl_(std::make_unique<Impl>()) {
    impl_->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

Surface::Surface(Surface&& other) noexcept : impl_(std::make_unique<Impl>()) {
    // The moved-from object receives this empty 0x0 surface, so its destructor still has a Cairo
    // surface to release.
    impl_->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0);
    std::swap(impl_->surface, other.impl_->surface);
}

Surface& Surface::operator=(Surface&& other) noexcept {
    // The old surface passes to `other` and is released by its destructor.
    std::swap(impl_->surface, other.impl_->surface);
    return *this;
}

Surface::~Surface() { cairo_surface_destroy(impl_->surface); }

bool Surface::isValid() const { return cairo_surface_status(impl_->surface) == CAIRO_STATUS_SUCCESS; }

int Surface::width() const { return isValid() ? cairo_image_surface_get_width(impl_->surface) : 0; }

int Surface::height() const {
    return isValid() ? cairo_image_surface_get_height(impl_->surface) : 0;
}

int Surface::stride() const { return isValid() ? cairo_image_surface_get_stride(impl_->surface) : 0; }

const std::uint8_t* Surface::data() const {
    if (!isValid()) return nullptr;
    // Flushing makes Cairo finish any pending drawing into the pixel memory before it is read.
    cairo_surface_flush(impl_->surface);
    return cairo_image_surface_get_data(impl_->surface);
}

std::uint8_t* Surface::mutableData() {
    if (!isValid()) return nullptr;
    // After writing through this pointer, markDirty tells Cairo that its cached view of the pixels
    // is stale.
    cairo_surface_flush(impl_->surface);
    return cairo_image_surface_get_data(impl_->surface);
}

void Surface::markDirty() {
    if (isValid()) cairo_surface_mark_dirty(impl_->surface);
}

std::uint32_t Surface::premultipliedPixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
    std::uint32_t pixel;
    // memcpy reads the four bytes as one native word without needing the address to be aligned.
    std::memcpy(&pixel, data() + std::size_t(y) * stride() + std::size_t(x) * 4, 4);
    return pixel;
}

Color Surface::pixelAt(int x, int y) const {
    const std::uint32_t p = premultipliedPixelAt(x, y);
    const unsigned a = p >> 24;
    if (a == 0) return 0;
    // Rounded division undoes premultiplication: with a = 128 and a stored channel of 64, (64 *
    // 255 + 64) / 128 = 128; the cap keeps stored channels larger than alpha at 255.
    const auto channel = [a](unsigned v) { return std::uint8_t(std::min(255u, (v * 255 + a / 2) / a)); };
    return makeColor(std::uint8_t(a), channel((p >> 16) & 0xFF), channel((p >> 8) & 0xFF),
                     channel(p & 0xFF));
}

Image Surface::snapshot() const {
    const int w = width(), h = height();
    // An invalid or zero-sized surface gives an empty Image.
    if (w <= 0 || h <= 0) return {};
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    const std::uint8_t* base = data();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = base + std::size_t(y) * stride();
        std::uint8_t* out = rgba.data() + std::size_t(y) * w * 4;
        for (int x = 0; x < w; ++x, out += 4) {
            std::uint32_t p;
            std::memcpy(&p, row + std::size_t(x) * 4, 4);
            // Bytes are reordered to R, G, B, A; the channel values are copied as stored, still
            // premultiplied.
            out[0] = std::uint8_t(p >> 16);
            out[1] = std::uint8_t(p >> 8);
            out[2] = std::uint8_t(p);
            out[3] = std::uint8_t(p >> 24);
        }
    }
    return Image::fromPixels(w, h, std::move(rgba));
}

}  // namespace cw::graphics
