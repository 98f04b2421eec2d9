#include "graphics/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <fstream>
#include <iterator>

#include "graphics/Canvas.h"
#include "graphics/Surface.h"

using namespace cw::graphics;

namespace {

const std::filesystem::path robotoFolder = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF";

// Font bytes must outlive the typeface, so they are kept for the whole test run.
std::span<const std::uint8_t> fontBytes(const std::string& name) {
    static std::map<std::string, std::vector<std::uint8_t>> loaded;
    auto& bytes = loaded[name];
    if (bytes.empty()) {
        std::ifstream in(robotoFolder / name, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return bytes;
}

std::shared_ptr<const Typeface> roboto(const std::string& name = "Roboto-Regular.ttf") {
    return Typeface::fromData(fontBytes(name));
}

}  // namespace

TEST(Typeface, ReadsFacesFromMemoryAndReportsTheirStyle) {
    const auto regular = roboto();
    ASSERT_TRUE(regular);
    EXPECT_EQ(regular->familyName(), "Roboto");
    EXPECT_EQ(regular->style(), (FontStyle{400, 5, FontSlant::Upright}));
    EXPECT_EQ(regular->unitsPerEm(), 2048);
    const auto boldItalic = roboto("Roboto-BoldItalic.ttf");
    ASSERT_TRUE(boldItalic);
    EXPECT_EQ(boldItalic->style(), (FontStyle{700, 5, FontSlant::Italic}));
}

TEST(Typeface, RejectsDataThatIsNoFont) {
    const std::vector<std::uint8_t> junk(100, 0x42);
    EXPECT_FALSE(Typeface::fromData(junk));
    EXPECT_FALSE(Typeface::fromData({}));
    EXPECT_FALSE(Typeface::fromFile("/nonexistent/font.ttf"));
}

TEST(Typeface, ListsInstalledFontsAndHasADefault) {
    const auto fonts = Typeface::installed();
    const bool hasRobotoBoldItalic = std::any_of(fonts.begin(), fonts.end(), [](const auto& f) {
        return f.family == "Roboto" && f.style.weight == 700 && f.style.slant == FontSlant::Italic;
    });
    EXPECT_TRUE(hasRobotoBoldItalic);
    const auto fallback = Typeface::systemDefault();
    ASSERT_TRUE(fallback);
    EXPECT_NE(fallback->glyphFor(U'a'), 0);
}

TEST(Font, MapsOneGlyphPerCharacter) {
    const Font font(roboto(), 12);
    const auto glyphs = font.glyphs(u"Ab\U0001F600\xD800z");
    ASSERT_EQ(glyphs.size(), 5u);  // the pair is one character, the lone surrogate another
    EXPECT_NE(glyphs[0], 0);
    EXPECT_NE(glyphs[0], glyphs[1]);
    EXPECT_NE(glyphs[4], 0);
}

TEST(Font, AdvancesAndBoundsScaleWithTheSize) {
    const auto typeface = roboto();
    const Font small(typeface, 10), large(typeface, 20);
    const TextMeasure a = small.measureText(u"Hello"), b = large.measureText(u"Hello");
    EXPECT_GT(a.advance, 15);
    // Each advance is rounded to a whole pixel, so the doubled size is about twice as wide.
    EXPECT_NEAR(b.advance, 2 * a.advance, 5 * 1.0);
    EXPECT_LT(a.bounds.top, -6);  // cap height above the baseline
    EXPECT_NEAR(a.bounds.bottom, 0, 0.5);
    EXPECT_NEAR(b.bounds.height(), 2 * a.bounds.height(), 0.5);
    // Measuring at pixel scale 2 is measuring the doubled size, in units of the small one.
    EXPECT_FLOAT_EQ(small.measureText(u"Hello", 2).advance, b.advance / 2);

    const GlyphRun run = small.layout(u"Hello");
    ASSERT_EQ(run.glyphs.size(), 5u);
    EXPECT_EQ(run.glyphs[0].x, 0);
    EXPECT_EQ(run.xAt(5), a.advance);
    for (const auto& g : run.glyphs) EXPECT_EQ(g.x, std::floor(g.x));  // whole pixels

    EXPECT_EQ(small.measureText(u" ").bounds, Rect{});  // no ink
    EXPECT_GT(small.measureText(u" ").advance, 0);
}

TEST(Font, WholePixelAdvancesAtEveryScale) {
    const Font font(roboto(), 12);
    for (float scale : {1.0f, 1.25f, 1.5f, 2.0f}) {
        const GlyphRun run = font.layout(u"illlliiiilll", scale);
        for (const auto& g : run.glyphs) {
            const float px = g.x * scale;
            EXPECT_NEAR(px, std::round(px), 1e-3) << "scale " << scale;
        }
        // Equal letters take equal room.
        const float l = run.glyphs[2].x - run.glyphs[1].x;
        EXPECT_NEAR(run.glyphs[3].x - run.glyphs[2].x, l, 1e-4);
        EXPECT_NEAR(run.glyphs[11].x - run.glyphs[10].x, l, 1e-4);
    }
}

TEST(Font, FitCountKeepsWholeCharactersThatEndInside) {
    const Font font(roboto(), 12);
    const std::u16string text = u"ab\U0001F600cd";
    const GlyphRun run = font.layout(text);
    ASSERT_EQ(run.glyphs.size(), 5u);
    EXPECT_EQ(run.glyphs[3].offset, 4u);  // the pair is one glyph
    struct Case {
        float width;
        std::size_t units;
    };
    const float emojiEnd = run.xAt(4);
    for (const Case& c : {Case{0, 0}, Case{run.xAt(1) - 0.5f, 0}, Case{run.xAt(1), 1},
                          Case{emojiEnd - 0.5f, 2}, Case{emojiEnd, 4}, Case{run.advance, 6},
                          Case{1e9f, 6}})
        EXPECT_EQ(font.fitCount(text, c.width), c.units) << "width " << c.width;
}

TEST(Font, CharactersTheFaceLacksComeFromInstalledFallbacks) {
    const Font font(roboto(), 12);
    // CJK, an emoji outside the BMP, Thai, and a private-use character no font has.
    const GlyphRun run = font.layout(u"a\u97F3\U0001F3B8\u0E01\U0010FFFD");
    ASSERT_EQ(run.glyphs.size(), 5u);
    EXPECT_EQ(run.faces[run.glyphs[0].face], run.faces[0]);
    for (int i : {1, 2, 3}) {
        const auto& g = run.glyphs[size_t(i)];
        EXPECT_NE(g.face, 0) << i;
        EXPECT_NE(g.id, 0) << i;
        EXPECT_NE(run.faces[g.face]->familyName(), "Roboto") << i;
    }
    EXPECT_TRUE(run.faces[run.glyphs[2].face]->isColor());
    EXPECT_FALSE(run.faces[run.glyphs[1].face]->isColor());
    // What nothing covers is one missing-glyph box of the font's own face.
    EXPECT_EQ(run.glyphs[4].face, 0);
    EXPECT_EQ(run.glyphs[4].id, 0);
    EXPECT_EQ(run.glyphs[4].offset, 5u);
    // Fallback glyphs are measured like any other: whole pixels, ink inside the advance.
    for (const auto& g : run.glyphs) EXPECT_EQ(g.x, std::floor(g.x));
    EXPECT_GT(run.advance, 4 * 6);
    EXPECT_LE(run.bounds.right, run.advance + 1);
}

TEST(Font, LineFeedsAndFormatCharactersTakeNoRoom) {
    const Font font(roboto(), 12);
    EXPECT_EQ(font.measureText(u"ab\n").advance, font.measureText(u"ab").advance);
    EXPECT_EQ(font.layout(u"a\u200Db\uFE0F").glyphs.size(), 2u);
}

TEST(Font, ReportsVerticalMetrics) {
    const FontMetrics m = Font(roboto(), 20).metrics();
    EXPECT_LT(m.ascent, -15);
    EXPECT_GT(m.descent, 3);
    ASSERT_TRUE(m.underlineThickness);
    EXPECT_GT(*m.underlineThickness, 0.5);
    EXPECT_LT(*m.underlineThickness, 3);
    EXPECT_NEAR(m.capHeight, 14.2, 0.5);
}

TEST(Font, EmboldeningWidensTheInk) {
    Font font(roboto(), 30);
    const float plain = font.measureText(u"l").bounds.width();
    font.setEmbolden(true);
    EXPECT_GT(font.measureText(u"l").bounds.width(), plain + 0.5);
}

TEST(Font, WithoutTypefaceOrSizeMeasuresNothing) {
    EXPECT_EQ(Font().measureText(u"abc").advance, 0);
    EXPECT_EQ(Font(roboto(), 0).measureText(u"abc").advance, 0);
    Surface surface(10, 10);
    Canvas canvas(surface);
    canvas.drawText(u"abc", {0, 8}, Font(), Paint::fill(colors::black));
    canvas.drawText(u"abc", {0, 8}, Font(roboto(), -3), Paint::fill(colors::black));
    canvas.drawRect({0, 0, 1, 1}, Paint::fill(colors::black));  // the canvas still works
    EXPECT_EQ(surface.pixelAt(0, 0), colors::black);
}

TEST(Canvas, DrawsTextInkWhereTheFontMeasuresIt) {
    const Font font(roboto(), 20);
    Surface surface(60, 30);
    {
        Canvas canvas(surface);
        canvas.drawText(u"H", {10, 22}, font, Paint::fill(0xFF0000FF));
    }
    const Rect ink = font.measureText(u"H").bounds.offsetBy(10, 22);
    int inside = 0, outside = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            const Color c = surface.pixelAt(x, y);
            if (alphaOf(c) == 0) continue;
            EXPECT_EQ(c & 0xFFFFFF, 0x0000FFu);
            if (ink.outset(1).contains({x + 0.5f, y + 0.5f}))
                ++inside;
            else
                ++outside;
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    // The stem of the H is solid.
    EXPECT_EQ(surface.pixelAt(int(ink.left) + 1, int(ink.top + ink.height() / 2)), 0xFF0000FFu);
}

// ---------------------------------------------------------------------------------------------
// Shaping and bidirectional order

namespace {

// UTF-16 offsets of the glyphs' clusters, left to right on screen.
std::vector<std::uint32_t> visualOffsets(const GlyphRun& run) {
    std::vector<std::uint32_t> out;
    for (const auto& g : run.glyphs) out.push_back(g.offset);
    return out;
}

float isolatedAdvanceSum(const Font& font, std::u16string_view text) {
    float sum = 0;
    for (char16_t c : text) sum += font.layout(std::u16string(1, c)).advance;
    return sum;
}

}  // namespace

TEST(Shaping, ScriptsGetTheirJoiningFormsConjunctsLigaturesAndEmojiSequences) {
    const Font font(roboto(), 16);
    struct Case {
        const char* what;
        std::u16string text;
        std::size_t glyphs;    // the count expected
        std::size_t clusters;  // user-perceived characters that the shaper kept apart
    };
    const Case cases[] = {
        {"Devanagari conjunct", u"\u0921\u094D\u0930", 1, 1},  // da, virama, ra
        {"ffi ligature", u"office", 4, 4},
        {"emoji family joined by ZWJ", u"\U0001F468\u200D\U0001F469\u200D\U0001F467", 1, 1},
        {"Latin stays one glyph a letter", u"Kick", 4, 4},
    };
    for (const Case& c : cases) {
        const GlyphRun run = font.layout(c.text);
        EXPECT_EQ(run.glyphs.size(), c.glyphs) << c.what;
        EXPECT_EQ(run.clusters.size(), c.clusters) << c.what;
        for (const auto& g : run.glyphs) EXPECT_NE(g.id, 0) << c.what << ": no missing glyph";
    }
    // The conjunct and the emoji sequence are one caret step; the ligature shares its room
    // among its three letters.
    EXPECT_EQ(font.layout(u"\u0921\u094D\u0930").stops, (std::vector<std::uint32_t>{0, 3}));
    const GlyphRun office = font.layout(u"office");
    EXPECT_EQ(office.stops.size(), 7u);
    EXPECT_LT(office.xAt(1), office.xAt(2));
    EXPECT_LT(office.xAt(2), office.xAt(3));
    EXPECT_LT(office.xAt(3), office.xAt(4));
    EXPECT_LT(office.advance, isolatedAdvanceSum(font, u"office") + 0.5f);
}

TEST(Shaping, ArabicLettersJoinAndReadRightToLeft) {
    const Font font(roboto(), 16);
    const std::u16string word = u"\u0646\u063A\u0645\u0627\u062A";  // nghmat
    const GlyphRun joined = font.layout(word);
    ASSERT_EQ(joined.glyphs.size(), 5u);
    EXPECT_TRUE(joined.rightToLeft);
    // Right to left: the first letter is the rightmost glyph.
    EXPECT_EQ(visualOffsets(joined), (std::vector<std::uint32_t>{4, 3, 2, 1, 0}));
    // Noon, ghain and meem join their neighbours and alef joins the meem: four of the five
    // letters take other forms than alone; the last (teh after alef) stands alone.
    int changed = 0;
    for (const auto& g : joined.glyphs) {
        const GlyphRun alone = font.layout(word.substr(g.offset, 1));
        ASSERT_EQ(alone.glyphs.size(), 1u);
        if (alone.glyphs[0].id != g.id) ++changed;
    }
    EXPECT_EQ(changed, 4);
    EXPECT_LT(joined.advance, isolatedAdvanceSum(font, word) - 2);
}

TEST(Shaping, MixedDirectionsAreReorderedForDisplay) {
    const Font font(roboto(), 16);
    struct Case {
        std::u16string text;
        bool rightToLeft;
        std::vector<std::uint32_t> order;
    };
    const Case cases[] = {
        // A Latin paragraph keeps its order; the Arabic word and the number after it read
        // right to left as one stretch.
        {u"Kick \u0637\u0628\u0644\u0629 2", false, {0, 1, 2, 3, 4, 10, 9, 8, 7, 6, 5}},
        // A Hebrew paragraph: the file name's Latin and digits read left to right inside it.
        {u"\u05EA\u05D5\u05E3 01.wav", true, {7, 8, 9, 6, 4, 5, 3, 2, 1, 0}},
        // Mirrored brackets in a right-to-left paragraph.
        {u"\u05EA(\u05D5)", true, {3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        const GlyphRun run = font.layout(c.text);
        EXPECT_EQ(run.rightToLeft, c.rightToLeft);
        EXPECT_EQ(visualOffsets(run), c.order);
    }
    // Mirroring: in right-to-left text ")" shows as the glyph of "(" and the other way round.
    const Font hebrew(Typeface::fallbackFor(U'\u05EA', {}), 16);
    ASSERT_TRUE(hebrew.isUsable());
    const GlyphRun brackets = hebrew.layout(u"\u05EA(\u05D5)");
    const GlyphRun plain = hebrew.layout(u"()");
    ASSERT_EQ(brackets.glyphs.size(), 4u);
    EXPECT_EQ(brackets.glyphs[0].id, plain.glyphs[0].id);  // ")", leftmost, drawn as "("
    EXPECT_EQ(brackets.glyphs[2].id, plain.glyphs[1].id);  // "(" drawn as ")"
    // The direction of a paragraph comes from its first strong letter.
    EXPECT_EQ(Font::paragraphDirection(u"12 \u05EA abc"), TextDirection::RightToLeft);
    EXPECT_EQ(Font::paragraphDirection(u"Kick \u0637"), TextDirection::LeftToRight);
    EXPECT_EQ(Font::paragraphDirection(u"123"), TextDirection::LeftToRight);
    // A paragraph direction given overrides the letters.
    EXPECT_TRUE(font.layout(u"abc", 1, TextDirection::RightToLeft).rightToLeft);
}

TEST(Shaping, CaretsAndHitsFollowTheTextAcrossDirectionBoundaries) {
    const Font font(roboto(), 16);
    const std::u16string text = u"Kick \u0637\u0628\u0644\u0629 2";
    for (float scale : {1.0f, 2.0f}) {
        const GlyphRun run = font.layout(text, scale);
        const float kickEnd = font.layout(u"Kick ", scale).advance;
        // After the space the caret stays at the end of the Latin text just typed.
        EXPECT_FLOAT_EQ(run.xAt(5), kickEnd);
        // Inside the Arabic word it moves leftwards as the text goes on.
        for (std::size_t i = 7; i <= 9; ++i) EXPECT_LT(run.xAt(i), run.xAt(i - 1));
        EXPECT_NEAR(run.xAt(6), run.advance - font.layout(u"\u0637", scale).advance, 2.5f);
        // Every caret stop inside a stretch of one direction is found again where it is drawn.
        for (std::size_t i : {1u, 2u, 3u, 4u, 6u, 7u, 8u})
            EXPECT_EQ(run.offsetAt(run.xAt(i)), i) << "scale " << scale;
        EXPECT_EQ(run.offsetAt(-5), 0u);
        // Selecting "k " and the first two Arabic letters lights two stretches.
        const auto pieces = run.rangeExtents(3, 7);
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_FLOAT_EQ(pieces[0].second, kickEnd);
        EXPECT_FLOAT_EQ(pieces[1].second, run.advance);
        // Fitting counts the logical text: the Latin part and the space fit at its width.
        EXPECT_EQ(run.fitCount(kickEnd), 5u);
        EXPECT_FLOAT_EQ(run.prefixAdvance(5), kickEnd);
    }
}
