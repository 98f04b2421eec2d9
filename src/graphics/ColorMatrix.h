#pragma once

#include <array>

#include "graphics/Color.h"

namespace cw::graphics {

// A 4x5 colour matrix, row-major. Rows give red, green, blue and alpha of the result; the first
// four columns multiply the source's red, green, blue and alpha (0 to 1, unpremultiplied), the
// fifth is a constant on the same 0 to 1 scale. Results are clamped to 0 to 1.
struct ColorMatrix {
    std::array<float, 20> values{1, 0, 0, 0, 0,  //
                                 0, 1, 0, 0, 0,  //
                                 0, 0, 1, 0, 0,  //
                                 0, 0, 0, 1, 0};

    static constexpr ColorMatrix identity() { return {}; }
    float& at(int row, int column) { return values[std::size_t(row * 5 + column)]; }
    float at(int row, int column) const { return values[std::size_t(row * 5 + column)]; }

    Color apply(Color c) const;

    friend bool operator==(const ColorMatrix&, const ColorMatrix&) = default;
};

}  // namespace cw::graphics
