/*
 * Checks how parseVectorDrawing reads the ".vec" bytes that VecBuilder writes, and how
 * paintDrawing paints the result. The reader tests start from a header of one leading byte and
 * four little-endian floats (x, y, width, height). They append one-letter commands with their
 * operands, then inspect the Drawing's size, entries, paths, paint state and extraOutset. Broken
 * input (truncated operands, unknown bytes, non-finite or oversized numbers) must leave every
 * entry read before it intact. The painting tests go through a local helper that sizes a
 * transparent surface from the drawing and a scale, then calls paintDrawing.
 */
#include <gtest/gtest.h>

#include <limits>

#include "graphics/Surface.h"
#include "ui/resources/Drawing.h"
#include "ui/resources/VecBuilder.h"

using namespace cw::ui;
using cw::graphics::Point;
using cw::ui::testing::VecBuilder;
using Verb = cw::graphics::Path::Verb;

// The header alone is 17 bytes: the leading byte and four floats. With no commands there are no
// entries, and with no strokes there is no outset.
TEST(VecReader, HeaderAloneGivesAnEmptyDrawingWithItsSize) {
    const Drawing d = parseVectorDrawing(VecBuilder(24, 16).bytes);
    EXPECT_TRUE(d.isEmpty());
    EXPECT_EQ(d.size, (cw::graphics::Size{24, 16}));
    EXPECT_EQ(d.extraOutset(), 0);

    // An empty buffer gives the zero size rather than a failure.
    const Drawing none = parseVectorDrawing({});
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(none.size, (cw::graphics::Size{0, 0}));

    // Cut inside the height: the width was read, the rest is not there.
    auto cut = VecBuilder(24, 16).bytes;
    // Of the 17 header bytes, 9 to 12 hold the width and 13 to 16 the height. Keeping 15 leaves
    // the width whole and only two bytes of the height, so only the width is taken.
    cut.resize(15);
    EXPECT_EQ(parseVectorDrawing(cut).size, (cw::graphics::Size{24, 0}));
}

// Each point maps to (x, height - y), so in a 24-unit drawing (0, 24) becomes (0, 0) and (10, 4)
// becomes (10, 20); the lowercase 'l' is read as absolute, like 'L'.
TEST(VecReader, FlipsYAndReadsColoursAndPaintState) {
    VecBuilder b(24, 24);
    b.c('p').c('f').rgb(0x12, 0x34, 0x56).c('m').pt(0, 24).c('l').pt(10, 4);
    b.c('p').c('s').rgb(1, 2, 3).f(3).c('m').pt(1, 1).c('L').pt(2, 2);
    const Drawing d = parseVectorDrawing(b.bytes);
    ASSERT_EQ(d.entries.size(), 2u);
    const auto& first = d.entries[0];
    EXPECT_TRUE(first.hasFill);
    EXPECT_FALSE(first.hasStroke);
    // The three colour bytes fill the low 24 bits and the alpha byte is set to 0xFF.
    EXPECT_EQ(first.fillColor, 0xFF123456u);
    EXPECT_EQ(first.path.points(), (std::vector<Point>{{0, 0}, {10, 20}}));
    const auto& second = d.entries[1];
    EXPECT_FALSE(second.hasFill);  // 'p' reset the fill
    EXPECT_TRUE(second.hasStroke);
    EXPECT_EQ(second.strokeColor, 0xFF010203u);
    EXPECT_EQ(second.strokeWidth, 3);
    // With a stroke of width 3 the outset is 5, against 2 for the fill-only drawings in the tests
    // below.
    EXPECT_EQ(d.extraOutset(), 5);
}

// 'p' starts a new path, and a path is kept only when it has both paint and points, so the first
// two paths are dropped.
TEST(VecReader, DropsPathsWithoutPaintOrPoints) {
    VecBuilder b(10, 10);
    b.c('p').c('m').pt(1, 1).c('L').pt(5, 5);  // points, no paint
    b.c('p').c('f').rgb(0, 0, 0);              // paint, no points
    b.c('p').c('f').rgb(9, 9, 9).c('m').pt(1, 1).c('L').pt(2, 1);
    const Drawing d = parseVectorDrawing(b.bytes);
    ASSERT_EQ(d.entries.size(), 1u);
    EXPECT_EQ(d.entries[0].fillColor, 0xFF090909u);
    EXPECT_EQ(d.extraOutset(), 2);
}

// Cubic operands are absolute too: 'c' ends at file point (3, 7), which the 10-unit height flips
// to (3, 3).
TEST(VecReader, CubicFormsAndLetterCase) {
    VecBuilder b(10, 10);
    b.c('p').c('f').rgb(0, 0, 0).c('m').pt(0, 10);
    b.c('c').pt(1, 9).pt(2, 8).pt(3, 7);
    b.c('p').c('f').rgb(0, 0, 0);
    // 'V' takes the current point (3,7), which survives 'p', as its first control point.
    b.c('V').pt(4, 6).pt(5, 5);
    // 'y' mirrors 'V': its first operand is the first control point, and its end point also serves
    // as the second control point, which is why (7, 7) appears twice.
    b.c('y').pt(6, 4).pt(7, 3);
    const Drawing d = parseVectorDrawing(b.bytes);
    ASSERT_EQ(d.entries.size(), 2u);
    EXPECT_EQ(d.entries[0].path.verbs(), (std::vector{Verb::Move, Verb::Cubic}));
    EXPECT_EQ(d.entries[0].path.points().back(), (Point{3, 3}));
    const auto& second = d.entries[1].path;
    // A segment on a fresh path starts with an implied move to the origin.
    EXPECT_EQ(second.verbs(), (std::vector{Verb::Move, Verb::Cubic, Verb::Cubic}));
    EXPECT_EQ(second.points(), (std::vector<Point>{{0, 0},
                                                   {3, 3}, {4, 4}, {5, 5},    // V
                                                   {6, 6}, {7, 7}, {7, 7}}));  // y
}

// 'Z', the zero byte and '?' are not commands. Each is skipped on its own, so the 'f' and 'm' that
// follow are still read as commands.
TEST(VecReader, SkipsUnknownBytesOneAtATime) {
    VecBuilder b(10, 10);
    b.c('p').c('Z').c('\0').c('f').rgb(1, 1, 1).c('?').c('m').pt(1, 1).c('L').pt(2, 2);
    const Drawing d = parseVectorDrawing(b.bytes);
    ASSERT_EQ(d.entries.size(), 1u);
    EXPECT_EQ(d.entries[0].path.pointCount(), 2u);
}

// Each tail is one command with fewer operand bytes than it needs: 'm' and 'L' need 8, 'C' 24, 'v'
// and 'Y' 16, 'f' 3, 's' 7 and 'X' 4.
TEST(VecReader, StopsWhereOperandsRunPastTheEndKeepingWhatWasRead) {
    VecBuilder whole(10, 10);
    whole.c('p').c('f').rgb(1, 1, 1).c('m').pt(1, 1).c('L').pt(2, 2);
    const std::size_t complete = whole.bytes.size();
    struct Case {
        const char* name;
        std::vector<std::uint8_t> tail;
    };
    const Case cases[] = {
        {"move", {'m', 0, 0, 0, 0, 0, 0, 0}},
        {"line", {'L', 1, 2, 3}},
        {"cubic", {'C', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"v cubic", {'v', 0, 0, 0, 0}},
        {"y cubic", {'Y'}},
        {"fill", {'f', 1, 2}},
        {"stroke", {'s', 1, 2, 3, 0, 0}},
        {"fill rule", {'X', 0, 0, 128}},
    };
    for (const auto& c : cases) {
        auto bytes = whole.bytes;
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        // Guards that the tail was really appended, so the checks below would fail if the
        // truncated command were applied.
        ASSERT_GT(bytes.size(), complete);
        const Drawing d = parseVectorDrawing(bytes);
        // The partial command changes nothing: the point count, the missing stroke, the fill
        // colour (1, 1, 1) and the default NonZero rule all stay as 'whole' left them.
        ASSERT_EQ(d.entries.size(), 1u) << c.name;
        EXPECT_EQ(d.entries[0].path.pointCount(), 2u) << c.name;
        EXPECT_FALSE(d.entries[0].hasStroke) << c.name;
        EXPECT_EQ(d.entries[0].fillColor, 0xFF010101u) << c.name;
        EXPECT_EQ(d.entries[0].path.fillRule(), cw::graphics::FillRule::NonZero) << c.name;
    }
}

// Each tail carries one bad number. Reading stops there, so neither that command nor the trailing
// 'L' has any effect. A coordinate of 2e6 already counts as too large, and a negative width is
// refused like a non-finite one.
TEST(VecReader, StopsAtNumbersThatAreNotFiniteOrTooLargeKeepingWhatWasRead) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    VecBuilder whole(10, 10);
    whole.c('p').c('f').rgb(1, 1, 1).c('m').pt(1, 1).c('L').pt(2, 2);
    struct Case {
        const char* name;
        VecBuilder tail;
    };
    Case cases[] = {
        {"stroke width nan", VecBuilder::empty().c('s').rgb(1, 2, 3).f(nan)},
        {"stroke width infinite", VecBuilder::empty().c('s').rgb(1, 2, 3).f(inf)},
        {"stroke width huge", VecBuilder::empty().c('s').rgb(1, 2, 3).f(3e38f)},
        {"stroke width negative", VecBuilder::empty().c('s').rgb(1, 2, 3).f(-1)},
        {"move nan", VecBuilder::empty().c('m').pt(nan, 1)},
        {"line infinite", VecBuilder::empty().c('L').pt(1, -inf)},
        {"line huge", VecBuilder::empty().c('l').pt(2e6f, 1)},
        {"cubic nan end", VecBuilder::empty().c('C').pt(1, 1).pt(2, 2).pt(3, nan)},
        {"v cubic infinite", VecBuilder::empty().c('v').pt(inf, 1).pt(2, 2)},
        {"y cubic huge", VecBuilder::empty().c('y').pt(1, 1).pt(1, 1e30f)},
    };
    for (auto& c : cases) {
        auto bytes = whole.bytes;
        c.tail.c('L').pt(5, 5);  // never read
        bytes.insert(bytes.end(), c.tail.bytes.begin(), c.tail.bytes.end());
        const Drawing d = parseVectorDrawing(bytes);
        ASSERT_EQ(d.entries.size(), 1u) << c.name;
        EXPECT_EQ(d.entries[0].path.pointCount(), 2u) << c.name;
        EXPECT_FALSE(d.entries[0].hasStroke) << c.name;
        // An outset of 2 shows that no stroke width was taken from a rejected 's'.
        EXPECT_EQ(d.extraOutset(), 2) << c.name;
    }

    // A size that is not finite stops reading in the header.
    const Drawing badSize = parseVectorDrawing(VecBuilder(10, nan).c('p').c('f').rgb(1, 1, 1)
                                                   .c('m').pt(1, 1).c('L').pt(2, 2).bytes);
    EXPECT_TRUE(badSize.isEmpty());
    // The width 10 was read before the NaN height stopped the header, so the size keeps it and the
    // commands after are never reached.
    EXPECT_EQ(badSize.size, (cw::graphics::Size{10, 0}));
}

namespace {

// Paints the drawing on a transparent surface of its size.
cw::graphics::Surface paint(const Drawing& d, const DrawingPaintOptions& options = {}) {
    // The surface is the drawing size times the scale, truncated to whole pixels.
    cw::graphics::Surface surface(int(d.size.width * options.scale),
                                  int(d.size.height * options.scale));
    cw::graphics::Canvas canvas(surface);
    paintDrawing(canvas, d, options);
    return surface;
}

}  // namespace

// Both squares cover the whole surface, yet the centre comes out red, from the first entry, so
// entries are painted from last to first.
TEST(VecPainting, FirstEntryOfTheFileEndsOnTop) {
    VecBuilder b(10, 10);
    b.c('p').c('f').rgb(255, 0, 0).square(0, 0, 10);
    b.c('p').c('f').rgb(0, 0, 255).square(0, 0, 10);
    const auto surface = paint(parseVectorDrawing(b.bytes));
    EXPECT_EQ(surface.pixelAt(5, 5), 0xFFFF0000u);
}

// square() winds both squares the same way, so inside the inner one the winding count is two. With
// rule 0 the centre stays filled; with rule 1 it becomes a hole. (1, 1) lies only in the outer
// square and is filled either way.
TEST(VecPainting, FillRuleCommandDecidesAboutHoles) {
    for (const auto& [rule, centre] : {std::pair{0.f, 0xFF000000u}, std::pair{1.f, 0u}}) {
        VecBuilder b(10, 10);
        b.c('p').c('f').rgb(0, 0, 0).c('X').f(rule).square(0, 0, 10).square(3, 3, 4);
        const auto surface = paint(parseVectorDrawing(b.bytes));
        EXPECT_EQ(surface.pixelAt(5, 5), centre) << rule;
        EXPECT_EQ(surface.pixelAt(1, 1), 0xFF000000u) << rule;
    }
}

// At scale 2 the 10-unit drawing paints on 20 by 20 pixels. The square at file (0, 0) with side 5
// flips to screen y 5 to 10, which is pixels x 0 to 10 and y 10 to 20; the override colour applies
// to fill and stroke alike.
TEST(VecPainting, OverridesColourAndStrokeWidthAndScales) {
    VecBuilder b(10, 10);
    b.c('p').c('f').rgb(255, 0, 0).square(0, 0, 5);                          // bottom left
    b.c('p').c('s').rgb(0, 255, 0).f(1).c('m').pt(0, 8).c('L').pt(10, 8);  // y = 2 on screen
    const Drawing d = parseVectorDrawing(b.bytes);
    DrawingPaintOptions options;
    options.scale = 2;
    options.overrideColor = 0xFF0000FF;
    options.overrideStrokeWidth = 4;
    const auto surface = paint(d, options);
    EXPECT_EQ(surface.pixelAt(2, 18), 0xFF0000FFu);  // the fill, tinted and doubled
    // (12, 12) lies right of the square and below the stroke, so it stays transparent.
    EXPECT_EQ(surface.pixelAt(12, 12), 0u);
    // The 4-unit stroke around y = 2 covers y 0..4, that is 0..8 pixels.
    EXPECT_EQ(surface.pixelAt(10, 1), 0xFF0000FFu);
    EXPECT_EQ(surface.pixelAt(10, 7), 0xFF0000FFu);
    // Pixel row 9 is past the 8-pixel band of the widened stroke.
    EXPECT_EQ(surface.pixelAt(10, 9), 0u);
}
