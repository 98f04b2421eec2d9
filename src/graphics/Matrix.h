#pragma once

#include <optional>

#include "graphics/Geometry.h"

namespace cw::graphics {

// An affine transform of the plane (the top two rows of a 3x3 matrix):
//   x' = scaleX * x + skewX * y + transX
//   y' = skewY * x + scaleY * y + transY
struct Matrix {
    float scaleX = 1;
    float skewX = 0;
    float transX = 0;
    float skewY = 0;
    float scaleY = 1;
    float transY = 0;

    static constexpr Matrix identity() { return {}; }
    static constexpr Matrix translate(float dx, float dy) { return {1, 0, dx, 0, 1, dy}; }
    static constexpr Matrix scale(float sx, float sy) { return {sx, 0, 0, 0, sy, 0}; }
    static Matrix rotate(float degrees);

    constexpr bool isIdentity() const { return *this == Matrix{}; }
    constexpr bool isTranslate() const {
        return scaleX == 1 && skewX == 0 && skewY == 0 && scaleY == 1;
    }

    // this * other: `other` is applied first, then this.
    constexpr Matrix operator*(const Matrix& o) const {
        return {scaleX * o.scaleX + skewX * o.skewY,
                scaleX * o.skewX + skewX * o.scaleY,
                scaleX * o.transX + skewX * o.transY + transX,
                skewY * o.scaleX + scaleY * o.skewY,
                skewY * o.skewX + scaleY * o.scaleY,
                skewY * o.transX + scaleY * o.transY + transY};
    }

    constexpr Point map(Point p) const {
        return {scaleX * p.x + skewX * p.y + transX, skewY * p.x + scaleY * p.y + transY};
    }
    // The bounds of the mapped corners.
    Rect mapRect(const Rect& r) const;
    std::optional<Matrix> inverted() const;

    friend constexpr bool operator==(const Matrix&, const Matrix&) = default;
};

}  // namespace cw::graphics
