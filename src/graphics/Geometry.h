/*
 * Plain value types for 2D geometry: points and sizes with arithmetic, integer and float
 * rectangles stored as edges, and corner radii. Rect converts from an IRect and rounds out to one,
 * so float shapes can be snapped outward to whole device pixels. Both rectangle kinds treat a
 * rectangle without area as empty, and intersects returns false whenever either side is empty.
 * Every member is constexpr except roundOut, which needs floor and ceil.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <span>

namespace cw::graphics {

struct Point {
    float x = 0;
    float y = 0;

    friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Point operator*(Point a, float k) { return {a.x * k, a.y * k}; }
    friend constexpr bool operator==(Point, Point) = default;
};

struct Size {
    float width = 0;
    float height = 0;

    friend constexpr Size operator*(Size s, float k) { return {s.width * k, s.height * k}; }
    friend constexpr bool operator==(Size, Size) = default;
};

// Integer rectangle in device pixels; right and bottom are exclusive.
struct IRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr IRect fromXYWH(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    // A zero or inverted extent on either axis makes it empty; {0, 0, 0, 5} is empty even though
    // it has height.
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr bool contains(int x, int y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    constexpr bool intersects(const IRect& o) const {
        // Because right and bottom are exclusive, rectangles that only touch, such as {0, 0, 2, 2}
        // and {2, 0, 4, 2}, do not intersect.
        return !isEmpty() && !o.isEmpty() && left < o.right && o.left < right && top < o.bottom &&
               o.top < bottom;
    }
    friend constexpr bool operator==(const IRect&, const IRect&) = default;
};

// Rectangle in floats, ordered left, top, right, bottom.
struct Rect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    static constexpr Rect fromXYWH(float x, float y, float w, float h) {
        return {x, y, x + w, y + h};
    }
    static constexpr Rect fromSize(Size s) { return {0, 0, s.width, s.height}; }
    static constexpr Rect fromIRect(const IRect& r) {
        return {float(r.left), float(r.top), float(r.right), float(r.bottom)};
    }
    // The smallest rectangle holding all points; empty for no points.
    static constexpr Rect boundsOf(std::span<const Point> points) {
        if (points.empty()) return {};
        // Seeding from the first point rather than from zeros keeps the origin out of the result:
        // points (3, 4) and (5, 1) give {3, 1, 5, 4}, not {0, 0, 5, 4}.
        Rect out{points[0].x, points[0].y, points[0].x, points[0].y};
        for (const Point& p : points) {
            out.left = std::min(out.left, p.x);
            out.top = std::min(out.top, p.y);
            out.right = std::max(out.right, p.x);
            out.bottom = std::max(out.bottom, p.y);
        }
        return out;
    }

    constexpr float width() const { return right - left; }
    constexpr float height() const { return bottom - top; }
    constexpr Size size() const { return {width(), height()}; }
    constexpr Point topLeft() const { return {left, top}; }
    // Written as a negation so that a NaN edge, which fails every comparison, also counts as
    // empty.
    constexpr bool isEmpty() const { return !(left < right && top < bottom); }
    // Half-open: left <= x < right, top <= y < bottom.
    constexpr bool contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr bool intersects(const Rect& o) const {
        return !isEmpty() && !o.isEmpty() && left < o.right && o.left < right && top < o.bottom &&
               o.top < bottom;
    }

    constexpr Rect offsetBy(float dx, float dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    constexpr Rect offsetBy(Point d) const { return offsetBy(d.x, d.y); }
    // Grows by d on every side (shrinks for negative d).
    constexpr Rect outset(float d) const { return {left - d, top - d, right + d, bottom + d}; }
    constexpr Rect intersected(const Rect& o) const {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
               std::min(bottom, o.bottom)};
        // Disjoint inputs would leave an inverted rectangle: {0, 0, 2, 2} with {3, 0, 5, 2} gives
        // left 3 and right 2, which is returned as the all-zero Rect instead.
        return r.isEmpty() ? Rect{} : r;
    }
    // The smallest rectangle holding both; an empty side contributes nothing.
    constexpr Rect united(const Rect& o) const {
        // Skipping empty sides lets a default Rect{} serve as the starting value of an
        // accumulation without pulling the bounds to the origin.
        if (o.isEmpty()) return *this;
        if (isEmpty()) return o;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                std::max(bottom, o.bottom)};
    }
    // Left and top rounded down, right and bottom rounded up.
    IRect roundOut() const {
        // For example {0.5, -0.5, 2.1, 3} becomes {0, -1, 3, 3}, so the result always covers the
        // float rectangle.
        return {int(std::floor(left)), int(std::floor(top)), int(std::ceil(right)),
                int(std::ceil(bottom))};
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Radii of a rounded rectangle's corners, clockwise from the top left.
struct CornerRadii {
    float topLeft = 0;
    float topRight = 0;
    float bottomRight = 0;
    float bottomLeft = 0;

    static constexpr CornerRadii all(float r) { return {r, r, r, r}; }
    constexpr bool isZero() const {
        return topLeft == 0 && topRight == 0 && bottomRight == 0 && bottomLeft == 0;
    }
    friend constexpr bool operator==(const CornerRadii&, const CornerRadii&) = default;
};

}  // namespace cw::graphics
