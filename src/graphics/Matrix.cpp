/*
 * Implements the Matrix operations that need trigonometry or division: building a rotation,
 * mapping a rectangle to the axis-aligned bounds of its transformed corners, and inverting the
 * affine transform.
 */
#include "graphics/Matrix.h"

#include <numbers>

namespace cw::graphics {

Matrix Matrix::rotate(float degrees) {
    const double radians = double(degrees) * std::numbers::pi / 180.0;
    double s = std::sin(radians), c = std::cos(radians);
    // Keep quarter turns exact.
    if (std::abs(s) < 1e-12) s = 0;
    if (std::abs(c) < 1e-12) c = 0;
    // For 90 degrees cos is about 6e-17 and becomes 0, giving {0, -1, 0, 1, 0, 0}, which maps (1,
    // 0) exactly to (0, 1).
    return {float(c), float(-s), 0, float(s), float(c), 0};
}

Rect Matrix::mapRect(const Rect& r) const {
    const Point corners[] = {map({r.left, r.top}), map({r.right, r.top}),
                             map({r.right, r.bottom}), map({r.left, r.bottom})};
    return Rect::boundsOf(corners);
}

std::optional<Matrix> Matrix::inverted() const {
    const double det = double(scaleX) * scaleY - double(skewX) * skewY;
    // A zero determinant means the transform flattens the plane onto a line or point and has no
    // inverse.
    if (det == 0 || !std::isfinite(det)) return std::nullopt;
    const double a = scaleY / det, b = -skewX / det, d = -skewY / det, e = scaleX / det;
    return Matrix{float(a), float(b), float(-(a * transX + b * transY)),
                  float(d), float(e), float(-(d * transX + e * transY))};
}

}  // namespace cw::graphics
