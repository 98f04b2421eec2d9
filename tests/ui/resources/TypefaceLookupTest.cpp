/*
 * Checks font lookup. A style packs into a value that unpacks losslessly and names a cache key.
 * The family "Sans" maps to one of the embedded Roboto files by weight and slant. Loaded typefaces
 * are cached per family and style. Names that find nothing embedded fall back first to installed
 * fonts, then to a default typeface.
 */
#include "ui/resources/TypefaceLookup.h"

#include <gtest/gtest.h>

using namespace cw::ui;
using cw::graphics::FontSlant;
using cw::graphics::FontStyle;

TEST(TypefaceLookup, CacheKeyNamesSlantWidthAndWeight) {
    // Keys take the form family_slant_width_weight. The default style is weight 400, width 5 and
    // upright, written as the letter n.
    EXPECT_EQ(typefaceCacheKey("Sans", packFontStyle(400)), "Sans_n_5_400");
    EXPECT_EQ(typefaceCacheKey("Sans", packFontStyle(700, 3, FontSlant::Italic)), "Sans_i_3_700");
    EXPECT_EQ(typefaceCacheKey("X", packFontStyle(100, 5, FontSlant::Oblique)), "X_o_5_100");
    EXPECT_EQ(unpackFontStyle(packFontStyle(900, 7, FontSlant::Italic)),
              (FontStyle{900, 7, FontSlant::Italic}));
}

TEST(TypefaceLookup, SansPicksARobotoFileByWeightAndSlant) {
    struct Case {
        int weight;
        FontSlant slant;
        const char* resource;
    };
    // Weights above 400 pick a Bold file, even 401, and 400 or less picks Regular. Oblique counts
    // as italic.
    const Case cases[] = {
        {700, FontSlant::Italic, "fonts/Roboto-BoldItalic.ttf"},
        {500, FontSlant::Upright, "fonts/Roboto-Bold.ttf"},
        {300, FontSlant::Upright, "fonts/Roboto-Regular.ttf"},
        {400, FontSlant::Upright, "fonts/Roboto-Regular.ttf"},
        {400, FontSlant::Oblique, "fonts/Roboto-Italic.ttf"},
        {401, FontSlant::Italic, "fonts/Roboto-BoldItalic.ttf"},
    };
    for (const auto& c : cases) {
        const auto style = packFontStyle(c.weight, 5, c.slant);
        EXPECT_EQ(embeddedFontResource("Sans", style), c.resource) << c.weight;
    }
    // A name that is itself an embedded resource path is returned as it is.
    EXPECT_EQ(embeddedFontResource("fonts/Roboto-Bold.ttf", packFontStyle(400)),
              "fonts/Roboto-Bold.ttf");
    // "sans" does not match, so the family name is case-sensitive. An unknown .TTF name is no
    // resource either.
    EXPECT_EQ(embeddedFontResource("sans", packFontStyle(400)), std::nullopt);
    EXPECT_EQ(embeddedFontResource("Font.TTF", packFontStyle(400)), std::nullopt);
}

TEST(TypefaceLookup, LoadsTheEmbeddedFontsAndCachesThem) {
    const auto boldItalic = typeface("Sans", packFontStyle(700, 5, FontSlant::Italic));
    ASSERT_TRUE(boldItalic);
    EXPECT_EQ(boldItalic->familyName(), "Roboto");
    EXPECT_EQ(boldItalic->style(), (FontStyle{700, 5, FontSlant::Italic}));
    // A second request with the same family and style returns the same cached typeface pointer.
    EXPECT_EQ(typeface("Sans", packFontStyle(700, 5, FontSlant::Italic)), boldItalic);
    // Weight 300 loads the Regular file, whose own style reports 400.
    EXPECT_EQ(typeface("Sans", packFontStyle(300))->style().weight, 400);
}

TEST(TypefaceLookup, FallsBackToTheClosestInstalledStyleThenTheDefault) {
    // The system's Roboto family has Light (300) and Black Italic (900).
    const auto light = typeface("Roboto", packFontStyle(300));
    ASSERT_TRUE(light);
    // An installed family keeps the exact style it has, here weight 300.
    EXPECT_EQ(light->style(), (FontStyle{300, 5, FontSlant::Upright}));
    const auto blackItalic = typeface("Roboto", packFontStyle(900, 5, FontSlant::Italic));
    EXPECT_EQ(blackItalic->style(), (FontStyle{900, 5, FontSlant::Italic}));
    // A missing embedded file falls through to the installed fonts and then the default.
    EXPECT_TRUE(typeface("fonts/Missing.ttf", packFontStyle(400)));
    const auto unknown = typeface("No Such Family", packFontStyle(400));
    ASSERT_TRUE(unknown);
    // The default typeface is not empty and has a glyph for 'a'.
    EXPECT_NE(unknown->glyphFor(U'a'), 0);
}
