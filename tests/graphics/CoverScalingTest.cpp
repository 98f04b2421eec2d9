/*
 * Checks cover scaling: coverRect scales an image to fill the whole area, centred so the overhang
 * is split evenly, and scaleToCover returns a copy of exactly the area's size showing that centred
 * part.
 */
#include <gtest/gtest.h>

#include "graphics/CoverScaling.h"

namespace cw::graphics {
namespace {

TEST(CoverScaling, FillsTheAreaAndCentresTheOverhang) {
    struct Case {
        Size image, area;
        Rect expected;
    };
    // Wide case: 400x100 into 100x50 scales by 0.5 to 200x50, and the 100 surplus width is split
    // evenly, giving left -50 and right 150.
    const Case cases[] = {
        {{400, 100}, {100, 50}, {-50, 0, 150, 50}},    // wide: scaled to the height
        {{100, 400}, {100, 50}, {0, -175, 100, 225}},  // tall: scaled to the width
        {{10, 5}, {100, 50}, {0, 0, 100, 50}},         // same aspect, enlarged
        {{0, 5}, {100, 50}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Rect r = coverRect(c.image, c.area);
        EXPECT_FLOAT_EQ(r.left, c.expected.left);
        EXPECT_FLOAT_EQ(r.top, c.expected.top);
        EXPECT_FLOAT_EQ(r.right, c.expected.right);
        EXPECT_FLOAT_EQ(r.bottom, c.expected.bottom);
    }
}

// Two halves split across the long axis: red first, blue second.
Image halves(int width, int height, bool splitAcrossX) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool first = splitAcrossX ? x < width / 2 : y < height / 2;
            rgba.insert(rgba.end(),
                        {std::uint8_t(first ? 255 : 0), 0, std::uint8_t(first ? 0 : 255), 255});
        }
    return Image::fromPixels(width, height, std::move(rgba));
}

TEST(CoverScaling, TheCopyHasTheAreaSizeAndShowsTheCentre) {
    const Color red = 0xFFFF0000, blue = 0xFF0000FF;
    // At scale 0.5 the image is 200x50 with the colour split at x 100; the centred 60-wide window
    // starts at 70, so the split lands at x 30, between pixels 5 and 55.
    const Image wide = scaleToCover(halves(400, 100, true), 60, 50);
    ASSERT_EQ(wide.width(), 60);
    ASSERT_EQ(wide.height(), 50);
    EXPECT_EQ(wide.pixelAt(5, 25), red);
    EXPECT_EQ(wide.pixelAt(55, 25), blue);

    const Image tall = scaleToCover(halves(100, 400, false), 50, 60);
    ASSERT_EQ(tall.width(), 50);
    EXPECT_EQ(tall.pixelAt(25, 5), red);
    EXPECT_EQ(tall.pixelAt(25, 55), blue);

    // An empty source or a zero-sized target both give an empty image.
    EXPECT_TRUE(scaleToCover(Image{}, 10, 10).empty());
    EXPECT_TRUE(scaleToCover(wide, 0, 10).empty());
}

}  // namespace
}  // namespace cw::graphics
