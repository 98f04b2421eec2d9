/*
 * Draws through a Canvas onto a 20×20 Surface and reads pixels back. Covered: fills and blending,
 * rectangle and region clips, the save/restore stack and CanvasStateGuard, matrix order, layers
 * with opacity and colour matrices, rounded rectangles, strokes, dashes, fill rules, and drawn
 * images and surfaces. Two standalone tests cover invalid Surface sizes and the PNG round trip of
 * a snapshot. Colours are 32-bit values with alpha in the top byte, then red, green and blue.
 */
#include "graphics/Canvas.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "graphics/CanvasStateGuard.h"
#include "graphics/Surface.h"

using namespace cw::graphics;

namespace {

constexpr Color red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF;

class CanvasTest : public ::testing::Test {
protected:
    Surface surface{20, 20};
    Canvas canvas{surface};

    // Pixels read back as the same alpha-first 32-bit colour as the constants.
    Color at(int x, int y) const { return surface.pixelAt(x, y); }
};

}  // namespace

TEST_F(CanvasTest, NewSurfaceIsTransparentAndFillsStayInside) {
    EXPECT_EQ(at(5, 5), 0u);
    // Rectangles are left, top, right, bottom with right and bottom excluded: this one covers
    // pixels 2 to 5. (6,6) and (1,3) therefore stay clear.
    canvas.drawRect({2, 2, 6, 6}, Paint::fill(red));
    EXPECT_EQ(at(2, 2), red);
    EXPECT_EQ(at(5, 5), red);
    EXPECT_EQ(at(6, 6), 0u);
    EXPECT_EQ(at(1, 3), 0u);
}

TEST_F(CanvasTest, BlendsTranslucentColoursOverWhatIsThere) {
    canvas.drawRect({0, 0, 20, 20}, Paint::fill(blue));
    // Alpha 0x80 is about half. Red becomes 255 × 128/255 ≈ 128 and blue 255 × (1 − 128/255) ≈
    // 127, and the result stays opaque.
    canvas.drawRect({0, 0, 20, 20}, Paint::fill(0x80FF0000));
    const Color c = at(3, 3);
    EXPECT_EQ(alphaOf(c), 255);
    EXPECT_NEAR(redOf(c), 128, 1);
    EXPECT_NEAR(blueOf(c), 127, 1);
}

TEST_F(CanvasTest, ClearReplacesPixelsInsideTheClipOnly) {
    canvas.drawRect({0, 0, 20, 20}, Paint::fill(red));
    canvas.save();
    canvas.clipRect({0, 0, 10, 20});
    // clear replaces instead of blending, so the translucent black reads back exactly as given
    // inside the clip.
    canvas.clear(0x40000000);
    canvas.restore();
    EXPECT_EQ(at(5, 5), 0x40000000u);
    EXPECT_EQ(at(15, 5), red);
}

TEST_F(CanvasTest, RestoreBringsBackMatrixAndClip) {
    // save returns the count before saving; the count starts at 1.
    EXPECT_EQ(canvas.save(), 1);
    canvas.translate(10, 0);
    canvas.clipRect({0, 0, 5, 5});
    EXPECT_EQ(canvas.saveCount(), 2);
    EXPECT_EQ(canvas.totalMatrix(), Matrix::translate(10, 0));
    canvas.drawRect({0, 0, 20, 20}, Paint::fill(red));
    canvas.restore();
    EXPECT_EQ(canvas.saveCount(), 1);
    EXPECT_TRUE(canvas.totalMatrix().isIdentity());
    // The clip is {0,0,5,5} after a translate of 10, so it covers device x 10 to 14 and y 0 to 4.
    EXPECT_EQ(at(12, 2), red);
    EXPECT_EQ(at(2, 2), 0u);   // left of the translated clip
    EXPECT_EQ(at(12, 8), 0u);  // below it
    // After restore this rectangle is drawn untranslated and unclipped.
    canvas.drawRect({0, 10, 2, 12}, Paint::fill(green));
    EXPECT_EQ(at(1, 11), green);
    canvas.restore();  // nothing saved: no effect
    EXPECT_EQ(canvas.saveCount(), 1);
}

// The guard restores what was saved when its scope ends, also over saves and layers left open
// inside it and when an exception leaves the scope.
TEST_F(CanvasTest, StateGuardRestoresAtTheEndOfItsScope) {
    canvas.translate(1, 0);
    {
        CanvasStateGuard saved(canvas);
        canvas.translate(10, 0);
        canvas.save();
        canvas.saveLayer(std::nullopt, LayerPaint{0.5f, std::nullopt});
        // 4 is the base state plus the guard's save, the save and the layer.
        EXPECT_EQ(canvas.saveCount(), 4);
    }
    EXPECT_EQ(canvas.saveCount(), 1);
    // The guard restores to the state it saved, keeping the translate made before it.
    EXPECT_EQ(canvas.totalMatrix(), Matrix::translate(1, 0));
    try {
        CanvasStateGuard saved(canvas);
        canvas.clipRect({0, 0, 1, 1});
        throw std::runtime_error("drawing failed");
    } catch (const std::runtime_error&) {
    }
    canvas.drawRect({0, 0, 20, 20}, Paint::fill(red));
    // The clip from the scope left by the exception no longer applies.
    EXPECT_EQ(at(15, 15), red);
}

TEST_F(CanvasTest, MatricesComposeLocalFirst) {
    canvas.translate(4, 2);
    canvas.scale(2, 3);
    canvas.concat(Matrix::translate(1, 1));
    // The call made last applies first. (0,0) becomes (1,1) by the translate, then (2,3) by the
    // scale, then (6,5) by the translate of (4,2).
    EXPECT_EQ(canvas.totalMatrix().map({0, 0}), (Point{6, 5}));
    canvas.drawRect({0, 0, 1, 1}, Paint::fill(red));  // device (6,5)-(8,8)
    EXPECT_EQ(at(6, 5), red);
    EXPECT_EQ(at(7, 7), red);
    EXPECT_EQ(at(8, 7), 0u);
    EXPECT_EQ(at(5, 5), 0u);
}

TEST_F(CanvasTest, AntiAliasedClipLeavesPartialCoverageAtFractionalEdges) {
    canvas.save();
    canvas.clipRect({2.5f, 0, 10, 20}, true);
    canvas.drawRect({0, 0, 20, 20}, Paint::fill(red));
    canvas.restore();
    // Column 2 is half inside the clip edge at 2.5, so its alpha is about 128. Without
    // anti-aliasing a pixel is wholly in or out.
    EXPECT_NEAR(alphaOf(at(2, 5)), 128, 2);
    EXPECT_EQ(at(3, 5), red);

    Surface other(20, 20);
    Canvas sharp(other);
    sharp.clipRect({2.5f, 0, 10, 20}, false);
    sharp.drawRect({0, 0, 20, 20}, Paint::fill(red));
    const auto a = alphaOf(other.pixelAt(2, 5));
    EXPECT_TRUE(a == 0 || a == 255) << int(a);
}

TEST_F(CanvasTest, RegionClipIsInDevicePixelsWhateverTheMatrix) {
    Region region(IRect{0, 0, 4, 4});
    region.unite(IRect{10, 10, 12, 12});
    canvas.scale(2, 2);
    // The region is taken in device pixels, while the scaled rectangle covers the whole surface.
    canvas.clipRegion(region);
    canvas.drawRect({0, 0, 10, 10}, Paint::fill(red));
    EXPECT_EQ(at(3, 3), red);
    EXPECT_EQ(at(4, 4), 0u);
    EXPECT_EQ(at(11, 11), red);
    EXPECT_EQ(at(12, 11), 0u);
    // The bounds span both parts of the region: 0 to 12.
    EXPECT_EQ(canvas.deviceClipBounds(), (IRect{0, 0, 12, 12}));
}

TEST_F(CanvasTest, LayerIsCompositedWithItsOpacity) {
    canvas.saveLayer(std::nullopt, LayerPaint{0.5f, std::nullopt});
    canvas.drawRect({0, 0, 10, 10}, Paint::fill(red));
    // The layer is composited once at half opacity, so x 5 to 9 get the same alpha as x 0 to 4.
    canvas.drawRect({5, 0, 15, 10}, Paint::fill(red));  // overlap must not double up
    canvas.restore();
    EXPECT_NEAR(alphaOf(at(2, 2)), 128, 1);
    EXPECT_NEAR(alphaOf(at(7, 2)), 128, 1);
    EXPECT_EQ(redOf(at(7, 2)), 255);
}

TEST_F(CanvasTest, LayerColourMatrixFiltersItsContentOnly) {
    canvas.drawRect({10, 0, 20, 20}, Paint::fill(red));
    ColorMatrix swap{};
    // Rows give red, green, blue and alpha, each as four factors and an offset. Red in gives red
    // 0, green 255, blue from the 0.5 offset ≈ 128, and alpha unchanged.
    swap.values = {0, 0, 0, 0, 0,  //
                   1, 0, 0, 0, 0,  // green := red
                   0, 0, 0, 0, 0.5f,
                   0, 0, 0, 1, 0};
    canvas.saveLayer(Rect{0, 0, 10, 20}, LayerPaint{1, swap});
    canvas.drawRect({0, 0, 20, 20}, Paint::fill(red));
    canvas.restore();
    const Color inLayer = at(5, 5);
    EXPECT_EQ(redOf(inLayer), 0);
    EXPECT_EQ(greenOf(inLayer), 255);
    EXPECT_NEAR(blueOf(inLayer), 128, 1);
    // Drawing outside the layer bounds is cut off, so the earlier red stays there unfiltered.
    EXPECT_EQ(at(15, 5), red);  // outside the layer bounds: untouched
}

TEST_F(CanvasTest, RoundedRectangleLeavesCornersOut) {
    canvas.drawRoundRect({0, 0, 20, 20}, CornerRadii::all(8), Paint::fill(red));
    EXPECT_EQ(at(0, 0), 0u);
    EXPECT_EQ(at(19, 19), 0u);
    EXPECT_EQ(at(10, 0), red);
    EXPECT_EQ(at(0, 10), red);
    EXPECT_EQ(at(10, 10), red);
    const CornerRadii onlyTopLeft{8, 0, 0, 0};
    // No clip is active, so the whole surface becomes transparent.
    canvas.clear(0);
    canvas.drawRoundRect({0, 0, 20, 20}, onlyTopLeft, Paint::fill(red));
    EXPECT_EQ(at(0, 0), 0u);
    EXPECT_EQ(at(19, 0), red);
    EXPECT_EQ(at(19, 19), red);
}

TEST_F(CanvasTest, HalfPixelStrokeCoversTheOuterPixelRing) {
    // A width-1 stroke centred on 0.5 covers exactly pixel 0, and centred on 19.5 exactly pixel
    // 19.
    canvas.drawRect({0.5f, 0.5f, 19.5f, 19.5f}, Paint::stroke(green, 1));
    EXPECT_EQ(at(0, 0), green);
    EXPECT_EQ(at(10, 0), green);
    EXPECT_EQ(at(19, 10), green);
    EXPECT_EQ(at(1, 1), 0u);
    EXPECT_EQ(at(10, 10), 0u);
}

TEST_F(CanvasTest, DashesFollowIntervalsAndPhase) {
    Paint paint = Paint::stroke(red, 2);
    // Intervals {4, 4} draw on x 0 to 3, off 4 to 7, on 8 to 11 and so on. The width-2 line covers
    // y 4 and 5.
    paint.dash = DashEffect{{4, 4}, 0};
    canvas.drawLine({0, 5}, {20, 5}, paint);
    // A phase of 4 starts in the gap, which inverts the pattern on the second line.
    paint.dash->phase = 4;
    canvas.drawLine({0, 15}, {20, 15}, paint);
    for (int x : {1, 2, 9, 10, 17}) EXPECT_EQ(at(x, 5), red) << x;
    for (int x : {5, 6, 13, 14}) EXPECT_EQ(at(x, 5), 0u) << x;
    for (int x : {1, 2, 9, 10}) EXPECT_EQ(at(x, 15), 0u) << x;
    for (int x : {5, 6, 13, 14}) EXPECT_EQ(at(x, 15), red) << x;

    // All-zero intervals must not stall or break drawing; the line comes out solid.
    paint.dash = DashEffect{{0, 0}, 0};  // meaningless dash: drawn solid, canvas keeps working
    canvas.drawLine({0, 10}, {20, 10}, paint);
    EXPECT_EQ(at(6, 10), red);
}

TEST_F(CanvasTest, FillRulesDecideAboutNestedContours) {
    Path path;
    path.addRect({0, 0, 20, 10});
    // Both contours wind the same way, so the nonzero rule fills the inner rectangle and even-odd
    // leaves it as a hole.
    path.addRect({5, 2, 15, 8});  // same direction
    canvas.drawPath(path, Paint::fill(red));
    path.setFillRule(FillRule::EvenOdd);
    canvas.translate(0, 10);
    canvas.drawPath(path, Paint::fill(green));
    EXPECT_EQ(at(10, 5), red);
    EXPECT_EQ(at(1, 5), red);
    EXPECT_EQ(at(10, 15), 0u);
    EXPECT_EQ(at(1, 15), green);
}

TEST_F(CanvasTest, DrawsImagesAtAPositionAndScaledIntoARectangle) {
    // Bytes are red, green, blue, alpha per pixel. The expected 0x800000FF implies the second
    // pixel's 128 blue is read as premultiplied by its half alpha.
    const Image image = Image::fromPixels(2, 1, {255, 0, 0, 255, 0, 0, 128, 128});
    canvas.drawImage(image, 3, 4);
    EXPECT_EQ(at(3, 4), red);
    EXPECT_EQ(at(4, 4), 0x800000FFu);
    EXPECT_EQ(at(5, 4), 0u);
    // The 2×1 image is stretched to 8×4. Nearest sampling makes each source pixel an exact 4×4
    // block: x 0 to 3 red and x 4 to 7 blue.
    canvas.drawImageRect(image, {0, 10, 8, 14}, Sampling::Nearest);
    EXPECT_EQ(at(0, 10), red);
    EXPECT_EQ(at(3, 13), red);
    EXPECT_EQ(at(4, 13), 0x800000FFu);
    EXPECT_EQ(at(7, 10), 0x800000FFu);
    EXPECT_EQ(at(8, 10), 0u);
    // A default Image is empty; drawing it does nothing and must not fail.
    canvas.drawImage(Image(), 0, 0);  // empty image: nothing
}

TEST_F(CanvasTest, DrawsAnotherSurface) {
    Surface small(3, 3);
    {
        Canvas c(small);
        c.drawRect({0, 0, 3, 3}, Paint::fill(green));
    }
    // The 3×3 surface lands on pixels 10 to 12, so (13,12) stays clear.
    canvas.drawSurface(small, 10, 10, Sampling::Nearest, 1);
    EXPECT_EQ(at(10, 10), green);
    EXPECT_EQ(at(12, 12), green);
    EXPECT_EQ(at(13, 12), 0u);
}

TEST_F(CanvasTest, SingularMatrixDrawsNothingUntilRestored) {
    canvas.save();
    // A zero scale collapses all geometry, so nothing is drawn. The restore brings back the
    // identity matrix.
    canvas.scale(0, 0);
    canvas.drawRect({0, 0, 20, 20}, Paint::fill(red));
    EXPECT_EQ(canvas.totalMatrix(), Matrix::scale(0, 0));
    canvas.restore();
    EXPECT_EQ(at(0, 0), 0u);
    canvas.drawRect({0, 0, 20, 20}, Paint::fill(red));
    EXPECT_EQ(at(0, 0), red);
}

TEST(Surface, InvalidSizesGiveAnInertSurface) {
    // A negative width and a very large width both give an invalid surface of width 0. Drawing on
    // it has no effect, and its snapshot is empty.
    for (auto [w, h] : {std::pair{-1, 4}, std::pair{40000, 2}}) {
        Surface surface(w, h);
        EXPECT_FALSE(surface.isValid());
        EXPECT_EQ(surface.width(), 0);
        Canvas canvas(surface);
        canvas.drawRect({0, 0, 5, 5}, Paint::fill(red));
        EXPECT_TRUE(surface.snapshot().empty());
    }
}

TEST(Surface, SnapshotMatchesPixelsAndEncodesAsPng) {
    Surface surface(4, 3);
    {
        Canvas canvas(surface);
        canvas.drawRect({0, 0, 2, 3}, Paint::fill(0x80FF0000));
        // The canvas is destroyed with the layer still open and composites it, so the blue is on
        // the surface before encoding.
        canvas.saveLayer(std::nullopt, {});  // left open: the canvas restores it
        canvas.drawRect({2, 0, 4, 3}, Paint::fill(blue));
    }
    const Image back = Image::decode(surface.encodePng());
    ASSERT_EQ(back.width(), 4);
    // Decoding the PNG gives back the surface's own value for the translucent pixel and exact blue
    // for the opaque one.
    EXPECT_EQ(back.pixelAt(1, 1), surface.pixelAt(1, 1));
    EXPECT_EQ(back.pixelAt(3, 2), blue);
}
