// Decodes arbitrary bytes as a header image (PNG or JPEG) and reads every pixel of a decoded
// picture, so a buffer smaller than the picture shows up. Pictures above the pixel limit must
// be refused before their pixels are allocated; the run's malloc limit catches one that is not.
#include <cstddef>
#include <cstdint>
#include <span>

#include "graphics/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const cw::graphics::Image image = cw::graphics::Image::decode(std::span(data, size));
    if (image.empty()) return 0;
    if (std::uint64_t(image.width()) * std::uint64_t(image.height()) >
            cw::graphics::Image::maxPixels ||
        image.pixels().size() != std::size_t(image.width()) * image.height() * 4)
        __builtin_trap();
    volatile std::uint32_t mix = 0;
    for (std::uint8_t byte : image.pixels()) mix = mix + byte;
    mix = mix + image.pixelAt(image.width() - 1, image.height() - 1);
    return 0;
}
