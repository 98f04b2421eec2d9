/*
 * Covers the colour scheme code. parseSchemeColor reads a hex value or an "hsl" triple;
 * lumaPreservingHsl and disabledColorMatrix are the colour helpers. ColorScheme loads colors.conf
 * from a folder as JSON and derives a disabled matrix and the startup styles from its colours. The
 * file tests write into a temporary folder, call load and compare against the built-in colours,
 * which any missing, rejected or unreadable value leaves in place.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "base/TemporaryFolder.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Styles.h"

namespace cw::ui {
namespace {

// One parse input with the colour it must give, or nullopt where the text is rejected.
struct ParseCase {
    const char* text;
    std::optional<graphics::Color> expected;
};

class SchemeValueTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SchemeValueTest, ParsesLikeTheSchemeFile) {
    EXPECT_EQ(parseSchemeColor(GetParam().text), GetParam().expected) << GetParam().text;
}

// Hex may have a 0x prefix and leading spaces, stops at the first non-hex character and always
// gets alpha 0xFF, while '#' is refused. "hsl" must be lowercase and be followed by exactly three
// numbers with any spacing. Its third value is a luminance: 0.2126 gives full red, as does a hue
// of 2 here.
INSTANTIATE_TEST_SUITE_P(
    Values, SchemeValueTest,
    ::testing::Values(ParseCase{"ff0000", 0xFFFF0000}, ParseCase{"0x00ff00", 0xFF00FF00},
                      ParseCase{"  1c2026", 0xFF1C2026}, ParseCase{"abcdefzz", 0xFFABCDEF},
                      ParseCase{"7fff0000", 0xFFFF0000},    // the alpha byte is forced
                      ParseCase{"80ff0000", std::nullopt},  // above the signed 32-bit range
                      ParseCase{"#ff0000", std::nullopt}, ParseCase{"zz", std::nullopt},
                      ParseCase{"hsl 0 0 1", 0xFFFFFFFF}, ParseCase{"hsl 0 0 0", 0xFF000000},
                      ParseCase{"hsl 0  0   1  ", 0xFFFFFFFF}, ParseCase{"hsl 0 0", std::nullopt},
                      ParseCase{"hsl 0 0 1 1", std::nullopt}, ParseCase{"hsl a 0 1", std::nullopt},
                      ParseCase{"hsl 2 1 0.2126", 0xFFFF0000},  // pure red at red's luminance
                      ParseCase{"HSL 0 0 1", std::nullopt}));

// A hue of one third gives green.
TEST(LumaPreservingHsl, KeepsTheRequestedLuminance) {
    // Pure green has luminance 0.7152: asking for it gives full green, asking for more blends
    // towards white while keeping the hue.
    EXPECT_EQ(lumaPreservingHsl(1.0f / 3.0f, 1.0f, 0.7152f), 0xFF00FF00u);
    // At 0.9 the green channel stays at 255 while red and blue rise together, so only whiteness is
    // added.
    const auto brighter = lumaPreservingHsl(1.0f / 3.0f, 1.0f, 0.9f);
    EXPECT_EQ(graphics::greenOf(brighter), 255);
    EXPECT_GT(graphics::redOf(brighter), 100);
    EXPECT_EQ(graphics::redOf(brighter), graphics::blueOf(brighter));
    // Half luminance grey: 0.5 ^ (1 / 2.2) * 255 = 186.
    EXPECT_EQ(lumaPreservingHsl(0.7f, 0.0f, 0.5f), 0xFFBABABAu);
}

// With a tint of 0x88 (136) in every channel, each of the three colour groups of five scales by
// 136 / 256 times the luminance weights 0.2126, 0.7152 and 0.0722. Its fourth value is the
// background channel over 512, half of channel / 256, for example 0x4E / 512 = 78 / 512. The last
// group passes alpha through.
TEST(DisabledColorMatrix, TintsLuminanceAndAddsHalfTheBackground) {
    const auto m = disabledColorMatrix(0xFF888888, 0xFF4E4C4A);
    const float expected[20] = {136 * 0.2126f / 256,
                                136 * 0.7152f / 256,
                                136 * 0.0722f / 256,
                                0x4E / 512.0f,
                                0,
                                136 * 0.2126f / 256,
                                136 * 0.7152f / 256,
                                136 * 0.0722f / 256,
                                0x4C / 512.0f,
                                0,
                                136 * 0.2126f / 256,
                                136 * 0.7152f / 256,
                                136 * 0.0722f / 256,
                                0x4A / 512.0f,
                                0,
                                0,
                                0,
                                0,
                                1,
                                0};
    for (int i = 0; i < 20; ++i) EXPECT_FLOAT_EQ(m.values[size_t(i)], expected[i]) << i;
    // The documented coefficients for a tint of 1.
    const auto unit = disabledColorMatrix(0xFF010101, 0xFF010101);
    // For tint 1: 0.2126 / 256 = 0.00083046875, 0.7152 / 256 = 0.00279375, 0.0722 / 256 =
    // 0.00028203125, and background 1 / 512 = 0.001953125.
    EXPECT_FLOAT_EQ(unit.values[0], 0.00083046872f);
    EXPECT_FLOAT_EQ(unit.values[1], 0.00279375f);
    EXPECT_FLOAT_EQ(unit.values[2], 0.00028203125f);
    EXPECT_FLOAT_EQ(unit.values[3], 0.001953125f);
}

// A fixture that writes colors.conf into a fresh temporary folder and loads a default ColorScheme
// from it.
class ColorSchemeFileTest : public ::testing::Test {
protected:
    void write(const std::string& text) { std::ofstream(folder_ / "colors.conf") << text; }

    cw::testing::TemporaryFolder temporary_;
    // Initialised from temporary_, so it must stay declared after that member.
    const std::filesystem::path folder_ = temporary_.path();
    ColorScheme scheme_;
};

// With no file, every name keeps its built-in colour.
TEST_F(ColorSchemeFileTest, MissingFileKeepsDefaults) {
    scheme_.load(folder_);
    for (int i = 0; i < ColorScheme::Count; ++i)
        EXPECT_EQ(scheme_.color(ColorScheme::Name(i)),
                  ColorScheme::builtInColor(ColorScheme::Name(i)));
    EXPECT_EQ(ColorScheme::key(ColorScheme::DisabledTint), "disabled_tint");
}

// Only "active", "text" and "disabled_tint" hold values parseSchemeColor accepts. The '#' value,
// the two-number hsl, the empty string and the nested object are each rejected and leave their key
// at its default, and the unknown key is ignored.
TEST_F(ColorSchemeFileTest, ReadsEachKeyAndKeepsDefaultsForBadValues) {
    write(R"({"active": "ff0000", "alert": "#00ff00", "text": "hsl 0 0 1",
              "handle": "hsl 0 0", "panel_background": "", "foreground": {"nested": "ff"},
              "disabled_tint": "ffffff", "unknown": "123456"})");
    scheme_.load(folder_);
    EXPECT_EQ(scheme_.color(ColorScheme::Active), 0xFFFF0000u);
    EXPECT_EQ(scheme_.color(ColorScheme::Alert), 0xFFBF312Eu);
    EXPECT_EQ(scheme_.color(ColorScheme::Text), 0xFFFFFFFFu);
    EXPECT_EQ(scheme_.color(ColorScheme::Handle), 0xFFCACACAu);
    EXPECT_EQ(scheme_.color(ColorScheme::PanelBackground), 0xFF2F2E2Du);
    EXPECT_EQ(scheme_.color(ColorScheme::Foreground), 0xFF8E8A87u);
    // Derived values follow the file.
    EXPECT_EQ(scheme_.disabledColorMatrix(), disabledColorMatrix(0xFFFFFFFF, 0xFF4E4C4A));
    EXPECT_EQ(scheme_.startupStyles().get<styles::ActiveColor>(), 0xFFFF0000u);
    EXPECT_EQ(scheme_.startupStyles().get<styles::TextColor>(), 0xFFFFFFFFu);
}

// The text breaks off after "alert", so even the valid "active" before the error is not applied;
// it keeps the value a missing file would give.
TEST_F(ColorSchemeFileTest, SyntaxErrorIgnoresTheWholeFile) {
    write(R"({"active": "ff0000", "alert": )");
    scheme_.load(folder_);
    EXPECT_EQ(scheme_.color(ColorScheme::Active), 0xFF71AAFFu);
}

// The root defaults hold 17 entries, including the text metrics 12, 4 and 15 that the label tests
// rely on, and no selection background.
TEST_F(ColorSchemeFileTest, StartupStylesCarryTheRootDefaults) {
    scheme_.load(folder_);
    const auto& s = scheme_.startupStyles();
    EXPECT_EQ(s.size(), 17u);
    EXPECT_EQ(s.get<styles::TextTypeFace>(), "Sans");
    EXPECT_EQ(s.get<styles::TextSize>(), 12.0f);
    EXPECT_EQ(s.get<styles::TextBaseLine>(), 12.0f);
    EXPECT_EQ(s.get<styles::TextCapLine>(), 4.0f);
    EXPECT_EQ(s.get<styles::TextLineHeight>(), 15.0f);
    EXPECT_EQ(s.get<styles::TextColor>(), 0xFFBDBDBDu);
    EXPECT_EQ(s.get<styles::WindowBackgroundColor>(), 0xFF1C2026u);
    EXPECT_EQ(s.get<styles::DisabledColorMatrix>(), scheme_.disabledColorMatrix());
    EXPECT_EQ(s.find<styles::SelectionBackgroundColor>(), nullptr);
}

}  // namespace
}  // namespace cw::ui
