#pragma once

#include <memory>
#include <vector>

#include "graphics/Geometry.h"

namespace cw::graphics {

// A set of whole pixels, kept as non-overlapping integer rectangles.
class Region {
public:
    Region();
    explicit Region(const IRect& rect);
    Region(const Region& other);
    Region(Region&& other) noexcept;
    Region& operator=(const Region& other);
    Region& operator=(Region&& other) noexcept;
    ~Region();

    bool isEmpty() const;
    IRect bounds() const;
    std::vector<IRect> rects() const;
    bool contains(int x, int y) const;
    bool intersects(const IRect& rect) const;
    bool intersects(const Region& other) const;

    void clear();
    void unite(const IRect& rect);
    void unite(const Region& other);
    void intersect(const IRect& rect);
    void intersect(const Region& other);
    void subtract(const IRect& rect);
    void translate(int dx, int dy);
    // Every rectangle multiplied by k and rounded outward (left and top down, right and bottom up).
    Region scaledOut(float k) const;

    bool operator==(const Region& other) const;

    struct Impl;
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace cw::graphics
