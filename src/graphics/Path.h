#pragma once

#include <vector>

#include "graphics/Geometry.h"
#include "graphics/Matrix.h"

namespace cw::graphics {

enum class FillRule { NonZero, EvenOdd };

// A sequence of contours made of lines and cubic Bezier segments.
class Path {
public:
    enum class Verb { Move, Line, Cubic, Close };

    void moveTo(Point p);
    void moveTo(float x, float y) { moveTo({x, y}); }
    // A segment without a preceding move starts at the current point (0, 0 at first).
    void lineTo(Point p);
    void lineTo(float x, float y) { lineTo({x, y}); }
    void cubicTo(Point c1, Point c2, Point end);
    void close();

    void addRect(const Rect& r);
    // Rounded corners are approximated by cubics; radii are reduced to fit the rectangle.
    void addRoundRect(const Rect& r, const CornerRadii& radii);

    FillRule fillRule() const { return fillRule_; }
    void setFillRule(FillRule rule) { fillRule_ = rule; }

    bool isEmpty() const { return verbs_.empty(); }
    // The number of points stored (a cubic counts three, a close none).
    std::size_t pointCount() const { return points_.size(); }
    const std::vector<Verb>& verbs() const { return verbs_; }
    const std::vector<Point>& points() const { return points_; }
    // The last point of a move or segment; (0, 0) for an empty path.
    Point currentPoint() const { return current_; }
    // Bounds of all stored points, control points included.
    Rect bounds() const;

    Path transformed(const Matrix& m) const;

    friend bool operator==(const Path&, const Path&) = default;

private:
    std::vector<Verb> verbs_;
    std::vector<Point> points_;
    Point current_;
    Point contourStart_;
    FillRule fillRule_ = FillRule::NonZero;
};

}  // namespace cw::graphics
