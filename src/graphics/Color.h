/*
 * Packs and unpacks 32-bit ARGB colours with constexpr helpers, so they also work in constant
 * expressions. Each channel is one byte at a fixed shift, with alpha highest.
 */
#pragma once

#include <cstdint>

namespace cw::graphics {

// 32-bit ARGB, alpha in the top byte (0 = fully transparent), not premultiplied.
using Color = std::uint32_t;

constexpr Color makeColor(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (Color(a) << 24) | (Color(r) << 16) | (Color(g) << 8) | Color(b);
}
constexpr std::uint8_t alphaOf(Color c) { return std::uint8_t(c >> 24); }
constexpr std::uint8_t redOf(Color c) { return std::uint8_t(c >> 16); }
constexpr std::uint8_t greenOf(Color c) { return std::uint8_t(c >> 8); }
constexpr std::uint8_t blueOf(Color c) { return std::uint8_t(c); }
// Keeps red, green and blue and replaces only the top byte, e.g. withAlpha(0xFF336699, 0x80) gives
// 0x80336699.
constexpr Color withAlpha(Color c, std::uint8_t a) { return (c & 0x00FFFFFFu) | (Color(a) << 24); }

namespace colors {
inline constexpr Color transparent = 0x00000000;
inline constexpr Color black = 0xFF000000;
inline constexpr Color white = 0xFFFFFFFF;
}  // namespace colors

}  // namespace cw::graphics
