#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/Typeface.h"

namespace cw::ui {

// A font style packed into 32 bits: weight in bits 0-15 (100 to 900), width in bits 16-23
// (5 is normal), slant in bits 24-31 (0 upright, 1 italic, 2 oblique).
constexpr std::uint32_t packFontStyle(int weight, int width = 5,
                                      graphics::FontSlant slant = graphics::FontSlant::Upright) {
    return (std::uint32_t(weight) & 0xFFFF) | (std::uint32_t(width) & 0xFF) << 16 |
           std::uint32_t(slant) << 24;
}
graphics::FontStyle unpackFontStyle(std::uint32_t style);

// The cache key of a lookup: name, slant letter (n, i, o), width and weight, e.g. "Sans_n_5_400".
std::string typefaceCacheKey(std::string_view name, std::uint32_t style);

// The embedded font behind a name: "Sans" picks a Roboto file by weight and slant; a name ending
// in ".ttf" is itself a resource name. Nothing for other names.
std::optional<std::string> embeddedFontResource(std::string_view name, std::uint32_t style);

// The typeface for a name and packed style, cached: the embedded font when there is one, else the
// closest style of the installed family of that exact name, else the system's default face.
// Null only on a system without any font.
std::shared_ptr<const graphics::Typeface> typeface(std::string_view name, std::uint32_t style);

}  // namespace cw::ui
