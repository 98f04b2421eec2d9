/*
 * Builds paths verb by verb: each move, line or cubic appends one verb and its one, one or three
 * points, and updates the current point and the contour start that close returns to. The rectangle
 * helpers are made only of those calls, and transformed maps every stored point through a matrix
 * while keeping the verbs and fill rule.
 */
#include "graphics/Path.h"

namespace cw::graphics {
namespace {

// Control-point distance that makes a cubic approximate a quarter circle.
constexpr float kappa = 0.5522847498f;

}  // namespace

void Path::moveTo(Point p) {
    verbs_.push_back(Verb::Move);
    points_.push_back(p);
    current_ = contourStart_ = p;
}

void Path::lineTo(Point p) {
    // On an empty path a segment first adds a move to the current point, so the verbs always begin
    // with a Move.
    if (verbs_.empty()) moveTo(current_);
    verbs_.push_back(Verb::Line);
    points_.push_back(p);
    current_ = p;
}

void Path::cubicTo(Point c1, Point c2, Point end) {
    if (verbs_.empty()) moveTo(current_);
    verbs_.push_back(Verb::Cubic);
    points_.insert(points_.end(), {c1, c2, end});
    current_ = end;
}

void Path::close() {
    // Closing an empty path, or closing twice in a row, adds nothing.
    if (verbs_.empty() || verbs_.back() == Verb::Close) return;
    verbs_.push_back(Verb::Close);
    current_ = contourStart_;
}

void Path::addRect(const Rect& r) {
    moveTo(r.left, r.top);
    lineTo(r.right, r.top);
    lineTo(r.right, r.bottom);
    lineTo(r.left, r.bottom);
    close();
}

void Path::addRoundRect(const Rect& r, const CornerRadii& radii) {
    const float w = std::abs(r.width()), h = std::abs(r.height());
    float tl = std::max(radii.topLeft, 0.f), tr = std::max(radii.topRight, 0.f);
    float br = std::max(radii.bottomRight, 0.f), bl = std::max(radii.bottomLeft, 0.f);
    // Shrink all radii by one factor so that neighbouring corners never overlap.
    float k = 1;
    // Example: width 100 with top radii 80 and 60 gives k = 100 / 140, about 0.714, which is then
    // applied to all four radii so the corners keep their proportions.
    const auto fit = [&k](float side, float a, float b) {
        if (a + b > side && a + b > 0) k = std::min(k, side / (a + b));
    };
    fit(w, tl, tr);
    fit(w, bl, br);
    fit(h, tl, bl);
    fit(h, tr, br);
    tl *= k, tr *= k, br *= k, bl *= k;
    // When every radius is zero after clamping and fitting, the plain rectangle path is used.
    if (tl == 0 && tr == 0 && br == 0 && bl == 0) return addRect(r);

    const float l = r.left, t = r.top, rt = r.right, b = r.bottom;
    moveTo(l + tl, t);
    lineTo(rt - tr, t);
    if (tr > 0) cubicTo({rt - tr + tr * kappa, t}, {rt, t + tr - tr * kappa}, {rt, t + tr});
    lineTo(rt, b - br);
    if (br > 0) cubicTo({rt, b - br + br * kappa}, {rt - br + br * kappa, b}, {rt - br, b});
    lineTo(l + bl, b);
    if (bl > 0) cubicTo({l + bl - bl * kappa, b}, {l, b - bl + bl * kappa}, {l, b - bl});
    lineTo(l, t + tl);
    if (tl > 0) cubicTo({l, t + tl - tl * kappa}, {l + tl - tl * kappa, t}, {l + tl, t});
    close();
}

Rect Path::bounds() const { return Rect::boundsOf(points_); }

Path Path::transformed(const Matrix& m) const {
    Path out = *this;
    for (Point& p : out.points_) p = m.map(p);
    out.current_ = m.map(current_);
    out.contourStart_ = m.map(contourStart_);
    return out;
}

}  // namespace cw::graphics
