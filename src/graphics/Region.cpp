/*
 * Wraps a Cairo integer region behind Region's Impl, whose one cairo_region_t each Region owns and
 * destroys. Rectangles go to Cairo as x, y, width, height and come back as left, top, right,
 * bottom. Every rectangle operation filters out empty rectangles first: unite and subtract ignore
 * them, intersects reports no overlap, and intersect clears the region. Copies duplicate the Cairo
 * region, while moves swap handles so the moved-from object still holds a region its destructor
 * can release.
 */
#include "graphics/Region.h"

#include <cairo.h>

#include <cmath>

#include "graphics/CairoHandles.h"

namespace cw::graphics {
namespace {

cairo_rectangle_int_t toCairo(const IRect& r) {
    // Negative widths or heights are clamped to 0, since a Cairo rectangle carries a size rather
    // than a far corner.
    return {r.left, r.top, std::max(0, r.width()), std::max(0, r.height())};
}

IRect fromCairo(const cairo_rectangle_int_t& r) {
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

}  // namespace

Region::Region() : impl_(std::make_unique<Impl>()) { impl_->region = cairo_region_create(); }

Region::Region(const IRect& rect) : Region() { unite(rect); }

Region::Region(const Region& other) : impl_(std::make_unique<Impl>()) {
    impl_->region = cairo_region_copy(other.impl_->region);
}

// Delegating to the default constructor gives this object a fresh empty region to swap out, so
// `other` is left holding an empty, destroyable region.
Region::Region(Region&& other) noexcept : Region() { std::swap(impl_->region, other.impl_->region); }

Region& Region::operator=(const Region& other) {
    if (this != &other) {
        // The copy is made before the old region is destroyed, so this object never holds a freed
        // handle.
        cairo_region_t* copy = cairo_region_copy(other.impl_->region);
        cairo_region_destroy(impl_->region);
        impl_->region = copy;
    }
    return *this;
}

Region& Region::operator=(Region&& other) noexcept {
    std::swap(impl_->region, other.impl_->region);
    return *this;
}

Region::~Region() { cairo_region_destroy(impl_->region); }

bool Region::isEmpty() const { return cairo_region_is_empty(impl_->region); }

IRect Region::bounds() const {
    cairo_rectangle_int_t r;
    cairo_region_get_extents(impl_->region, &r);
    return fromCairo(r);
}

std::vector<IRect> Region::rects() const {
    const int n = cairo_region_num_rectangles(impl_->region);
    std::vector<IRect> out;
    out.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(impl_->region, i, &r);
        out.push_back(fromCairo(r));
    }
    return out;
}

bool Region::contains(int x, int y) const {
    return cairo_region_contains_point(impl_->region, x, y);
}

bool Region::intersects(const IRect& rect) const {
    if (rect.isEmpty()) return false;
    const cairo_rectangle_int_t r = toCairo(rect);
    // Cairo reports a rectangle as wholly in, wholly out or partly in; anything but out means at
    // least one pixel is shared.
    return cairo_region_contains_rectangle(impl_->region, &r) != CAIRO_REGION_OVERLAP_OUT;
}

bool Region::intersects(const Region& other) const {
    // Works on a copy so this region is left unchanged.
    Region both = *this;
    both.intersect(other);
    return !both.isEmpty();
}

void Region::clear() {
    cairo_region_destroy(impl_->region);
    impl_->region = cairo_region_create();
}

void Region::unite(const IRect& rect) {
    if (rect.isEmpty()) return;
    const cairo_rectangle_int_t r = toCairo(rect);
    cairo_region_union_rectangle(impl_->region, &r);
}

void Region::unite(const Region& other) { cairo_region_union(impl_->region, other.impl_->region); }

void Region::intersect(const IRect& rect) {
    // Intersecting with an empty rectangle leaves nothing, so the region is cleared.
    if (rect.isEmpty()) return clear();
    const cairo_rectangle_int_t r = toCairo(rect);
    cairo_region_intersect_rectangle(impl_->region, &r);
}

void Region::intersect(const Region& other) {
    cairo_region_intersect(impl_->region, other.impl_->region);
}

void Region::subtract(const IRect& rect) {
    if (rect.isEmpty()) return;
    const cairo_rectangle_int_t r = toCairo(rect);
    cairo_region_subtract_rectangle(impl_->region, &r);
}

void Region::translate(int dx, int dy) { cairo_region_translate(impl_->region, dx, dy); }

Region Region::scaledOut(float k) const {
    Region out;
    // Each rectangle is scaled and rounded on its own and the results are united, so overlaps made
    // by rounding merge; {1, 1, 3, 3} at k = 1.5 becomes {1.5, 1.5, 4.5, 4.5} and then {1, 1, 5,
    // 5}.
    for (const IRect& r : rects()) {
        const Rect scaled{r.left * k, r.top * k, r.right * k, r.bottom * k};
        out.unite(scaled.roundOut());
    }
    return out;
}

bool Region::operator==(const Region& other) const {
    return cairo_region_equal(impl_->region, other.impl_->region);
}

}  // namespace cw::graphics
