#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "graphics/Color.h"

namespace cw::graphics {

// An immutable decoded picture: 8-bit RGBA, premultiplied by alpha, rows top to bottom.
// Copies share the pixels. A default-constructed image, or one that failed to decode, is empty.
class Image {
public:
    struct Data;

    Image() = default;

    // Takes width*height*4 bytes of premultiplied RGBA; a size mismatch gives an empty image.
    static Image fromPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // PNG or JPEG, recognised by their signatures; anything else or a broken file: empty.
    static Image decode(std::span<const std::uint8_t> bytes);
    static Image load(const std::filesystem::path& path);
    // The width and height a PNG or JPEG header declares, read without decoding any pixels;
    // nothing when the bytes hold no readable header.
    static std::optional<std::pair<std::uint32_t, std::uint32_t>> declaredSize(
        std::span<const std::uint8_t> bytes);

    bool empty() const { return !data_; }
    explicit operator bool() const { return !empty(); }
    int width() const;
    int height() const;
    std::span<const std::uint8_t> pixels() const;
    // The pixel at (x, y) as unpremultiplied ARGB; transparent outside the image.
    Color pixelAt(int x, int y) const;

    // A standard 8-bit RGBA PNG file; empty bytes for an empty image.
    std::vector<std::uint8_t> encodePng() const;

    // For the drawing code in this module.
    const std::shared_ptr<const Data>& data() const { return data_; }

    // Images larger than this many pixels are refused rather than decoded.
    static constexpr std::uint64_t maxPixels = 1ull << 26;

private:
    explicit Image(std::shared_ptr<const Data> data) : data_(std::move(data)) {}
    std::shared_ptr<const Data> data_;
};

}  // namespace cw::graphics
