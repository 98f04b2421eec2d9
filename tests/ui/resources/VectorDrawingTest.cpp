#include "ui/resources/VectorDrawing.h"

#include <gtest/gtest.h>

#include "graphics/Canvas.h"
#include "graphics/Surface.h"
#include "ui/resources/VecBuilder.h"

using namespace cw::ui;
using cw::ui::testing::VecBuilder;

namespace {

std::vector<std::uint8_t> strokedSquare() {
    VecBuilder b(10, 6);
    b.c('p').c('f').rgb(255, 0, 0).square(0, 0, 6);
    b.c('p').c('s').rgb(0, 0, 0).f(3).c('m').pt(0, 0).c('L').pt(10, 0);
    return b.bytes;
}

}  // namespace

TEST(VectorDrawing, SizesItselfByTheDrawingAndScale) {
    auto icon = std::make_shared<VectorDrawing>(strokedSquare());
    EXPECT_EQ(icon->fixedSize(), (cw::graphics::Size{10, 6}));
    EXPECT_TRUE(icon->cachedRendering());
    icon->setDrawScale(2);
    EXPECT_EQ(icon->fixedSize(), (cw::graphics::Size{20, 12}));  // before any validation
    icon->validate();
    EXPECT_EQ(icon->fixedSize(), (cw::graphics::Size{20, 12}));
    EXPECT_EQ(icon->size(), (cw::graphics::Size{20, 12}));
    EXPECT_EQ(icon->extraOutset(), 5);

    icon->setDrawing(Drawing{});
    icon->validate();
    EXPECT_EQ(icon->fixedSize(), (cw::graphics::Size{0, 0}));
    EXPECT_EQ(icon->extraOutset(), 0);

    auto empty = std::make_shared<VectorDrawing>();
    EXPECT_EQ(empty->fixedSize(), (cw::graphics::Size{0, 0}));
    empty->loadDrawing("icons/user.vec");
    EXPECT_FALSE(empty->drawing().isEmpty());
    EXPECT_EQ(empty->fixedSize(), empty->drawing().size);
    // A drawing set under a draw scale takes the scaled size at once too.
    empty->setDrawScale(0.5f);
    empty->loadDrawing("icons/drag.vec");
    EXPECT_EQ(empty->fixedSize(), empty->drawing().size * 0.5f);
}

TEST(VectorDrawing, SettersInvalidateOnlyOnChange) {
    auto icon = std::make_shared<VectorDrawing>(strokedSquare());
    icon->validate();
    icon->setDrawScale(1);
    icon->setAntiAlias(true);
    icon->setOverrideColor(0xFFFFFFFF);
    EXPECT_TRUE(icon->invalidatedKeys().empty());
    icon->setOverrideColorEnabled(true);
    EXPECT_EQ(icon->invalidatedKeys().size(), 1u);
}

namespace {

// Paints the component at (10, 10) component units on a surface scaled by k.
cw::graphics::Surface paintAt(VectorDrawing& icon, float k) {
    cw::graphics::Surface surface(int(30 * k), int(30 * k));
    cw::graphics::Canvas canvas(surface);
    canvas.scale(k, k);
    canvas.translate(10, 10);
    icon.paintComponent(canvas, k);
    return surface;
}

}  // namespace

TEST(VectorDrawing, PaintsTintedThroughItsCache) {
    auto icon = std::make_shared<VectorDrawing>(strokedSquare());
    icon->setOverrideColor(0xFF00FF00);
    icon->setOverrideColorEnabled(true);
    icon->validate();
    auto surface = paintAt(*icon, 1);
    EXPECT_EQ(surface.pixelAt(12, 13), 0xFF00FF00u);  // inside the square, tinted
    EXPECT_EQ(surface.pixelAt(18, 12), 0u);            // right of the square, above the stroke
    EXPECT_EQ(surface.pixelAt(18, 16), 0xFF00FF00u);  // on the stroke along the bottom edge

    // The cache is redrawn for another scale and after a change of colour.
    surface = paintAt(*icon, 2);
    EXPECT_EQ(surface.pixelAt(2 * 12, 2 * 13), 0xFF00FF00u);
    EXPECT_EQ(surface.pixelAt(2 * 18, 2 * 12), 0u);
    icon->setOverrideColor(0xFF0000FF);
    surface = paintAt(*icon, 2);
    EXPECT_EQ(surface.pixelAt(2 * 12, 2 * 13), 0xFF0000FFu);
    icon->setOverrideColorEnabled(false);
    surface = paintAt(*icon, 2);
    EXPECT_EQ(surface.pixelAt(2 * 12, 2 * 13), 0xFFFF0000u);  // the file's own colour
}
