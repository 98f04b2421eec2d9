/*
 * Checks the geometry value types with hand-worked numbers: rectangle union, intersection and
 * rounding; matrix composition, mapping and inversion; colour matrices with clamping; path
 * building; and band-split regions.
 */
#include <gtest/gtest.h>

#include "graphics/ColorMatrix.h"
#include "graphics/Geometry.h"
#include "graphics/Matrix.h"
#include "graphics/Path.h"
#include "graphics/Region.h"

using namespace cw::graphics;

TEST(Rect, UnionIgnoresEmptySidesAndIntersectionCanBeEmpty) {
    const Rect a{0, 0, 10, 10}, b{5, 5, 20, 8}, empty{};
    EXPECT_EQ(a.united(b), (Rect{0, 0, 20, 10}));
    EXPECT_EQ(empty.united(b), b);
    EXPECT_EQ(a.intersected(b), (Rect{5, 5, 10, 8}));
    // The rectangles share only the edge x = 10, and contains() excludes the right edge, so the
    // overlap is empty.
    EXPECT_TRUE(a.intersected(Rect{10, 0, 12, 5}).isEmpty());
    EXPECT_FALSE(a.contains({10, 5}));
    EXPECT_TRUE(a.contains({0, 0}));
    // roundOut floors left and top and ceils right and bottom: -0.5 becomes -1, 0.2 becomes 0, and
    // 3.1 becomes 4.
    EXPECT_EQ((Rect{-0.5f, 0.2f, 3.1f, 4.0f}.roundOut()), (IRect{-1, 0, 4, 4}));
}

TEST(Matrix, ProductAppliesTheRightOperandFirst) {
    // (1,1) is scaled to (2,2) first, then translated to (12,2).
    const Matrix m = Matrix::translate(10, 0) * Matrix::scale(2, 2);
    EXPECT_EQ(m.map({1, 1}), (Point{12, 2}));
    EXPECT_EQ(Matrix::rotate(90).map({1, 0}), (Point{0, 1}));
    // The corners (2,0) and (0,1) map to (0,2) and (-1,0), so the bounds are {-1,0,0,2}.
    EXPECT_EQ(Matrix::rotate(90).mapRect({0, 0, 2, 1}), (Rect{-1, 0, 0, 2}));
    const auto inverse = m.inverted();
    ASSERT_TRUE(inverse);
    EXPECT_EQ(inverse->map({12, 2}), (Point{1, 1}));
    // A zero scale collapses an axis, so no inverse exists.
    EXPECT_FALSE(Matrix::scale(0, 1).inverted());
}

TEST(ColorMatrix, WorksOnUnpremultipliedUnitValuesAndClamps) {
    EXPECT_EQ(ColorMatrix::identity().apply(0x80336699), 0x80336699u);
    ColorMatrix m;
    m.at(0, 0) = 2;    // red doubled
    m.at(2, 4) = 0.5f;  // blue plus half
    m.at(3, 3) = 0;    // alpha from the constant only
    m.at(3, 4) = 1;
    // Red 0xA0 is 0.63, doubled to 1.25 and clamped to 0xFF; blue 0 plus 0.5 is 127.5, which
    // becomes 0x80; alpha is the constant 1, so 0xFF.
    EXPECT_EQ(m.apply(0x20A01000), 0xFFFF1080u);
}

TEST(Path, SegmentsWithoutMoveStartAtTheCurrentPoint) {
    Path p;
    p.lineTo(5, 5);
    EXPECT_EQ(p.verbs(), (std::vector{Path::Verb::Move, Path::Verb::Line}));
    EXPECT_EQ(p.points().front(), (Point{0, 0}));
    p.cubicTo({6, 0}, {8, 9}, {10, 10});
    EXPECT_EQ(p.currentPoint(), (Point{10, 10}));
    // The inserted move and the line add one point each, and the cubic adds three, which makes 5.
    EXPECT_EQ(p.pointCount(), 5u);
    EXPECT_EQ(p.bounds(), (Rect{0, 0, 10, 10}));
    p.close();
    EXPECT_EQ(p.currentPoint(), (Point{0, 0}));
}

// The two vertical radii of 5 sum to 10 against a height of 4, so every radius shrinks by 4/10 to
// 2.
TEST(Path, RoundRectRadiiShrinkToFit) {
    Path p;
    p.addRoundRect({0, 0, 10, 4}, CornerRadii::all(5));
    EXPECT_EQ(p.bounds(), (Rect{0, 0, 10, 4}));
    // Radii scaled to 2: the top edge starts 2 units in.
    EXPECT_EQ(p.points().front(), (Point{2, 0}));
    Path square;
    square.addRoundRect({0, 0, 4, 4}, {});
    EXPECT_EQ(square.pointCount(), 4u);
}

TEST(Region, UnionIntersectionBoundsAndEmptiness) {
    Region r;
    EXPECT_TRUE(r.isEmpty());
    r.unite(IRect{0, 0, 10, 10});
    r.unite(IRect{20, 0, 30, 5});
    r.unite(IRect{5, 5, 0, 0});  // empty rectangle: no change
    EXPECT_EQ(r.bounds(), (IRect{0, 0, 30, 10}));
    // Rows 0-5 hold [0,10) and [20,30), and rows 5-10 hold only [0,10), which makes 3 rectangles.
    EXPECT_EQ(r.rects().size(), 3u);  // split into bands
    EXPECT_TRUE(r.contains(25, 2));
    EXPECT_FALSE(r.contains(15, 2));
    EXPECT_FALSE(r.intersects(IRect{12, 0, 18, 10}));
    EXPECT_TRUE(r.intersects(IRect{9, 9, 12, 12}));

    Region copy = r;
    copy.intersect(IRect{5, 0, 25, 3});
    // Rows 0-3 keep [5,10) and [20,25), so the bounds are {5,0,25,3}; the next cut [11,19) falls
    // in the gap.
    EXPECT_EQ(copy.bounds(), (IRect{5, 0, 25, 3}));
    EXPECT_FALSE(copy == r);
    copy.intersect(Region(IRect{11, 0, 19, 10}));
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_EQ(r.bounds(), (IRect{0, 0, 30, 10}));  // the copy was independent

    r.subtract(IRect{0, 0, 30, 10});
    EXPECT_TRUE(r.isEmpty());
}

TEST(Region, ScaledOutCoversEveryTouchedPixel) {
    Region r(IRect{1, 1, 3, 3});
    // {1,1,3,3} at 0.5 is {0.5,0.5,1.5,1.5}, rounded out to {0,0,2,2}; at 1.5 it is {1.5,...,4.5},
    // rounded out to {1,1,5,5}.
    EXPECT_EQ(r.scaledOut(0.5f).bounds(), (IRect{0, 0, 2, 2}));
    EXPECT_EQ(r.scaledOut(1.5f).bounds(), (IRect{1, 1, 5, 5}));
    Region moved = r;
    moved.translate(2, -1);
    EXPECT_EQ(moved.bounds(), (IRect{3, 0, 5, 2}));
    Region other = std::move(moved);
    EXPECT_EQ(other.bounds(), (IRect{3, 0, 5, 2}));
}
