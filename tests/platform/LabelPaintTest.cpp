// Labels painted in the headless window: where the ink lands, how even it is, text in other
// scripts, link underlines. One test also writes labels.png (scale 1 left, scale 2 right) into
// the test's working folder for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "base/ReplacementFile.h"
#include "graphics/Canvas.h"
#include "platform/headless/HeadlessWindow.h"
#include "ui/core/UIRoot.h"
#include "ui/style/Styles.h"
#include "ui/text/Label.h"

namespace cw::platform {
namespace {

using graphics::Color;
using ui::Label;

// With white text on black, inkColumns can judge coverage from the red channel alone, and
// inkBounds can treat any non-black pixel as ink.
constexpr Color kBackground = 0xFF000000;
constexpr Color kText = 0xFFFFFFFF;

// Builds its own UI and headless window rather than using a fixture, so one test can hold windows
// at two scales. Positions given to add() are in units, and surface pixels are units times the
// scale.
struct Window {
    explicit Window(float scale, graphics::Size size = {240, 120}) {
        ui = ui::UI::create();
        ui->root()->setFixedSize(size.width, size.height);
        ui->root()->setBackgroundColor(kBackground);
        ui->root()->setStyle<ui::styles::TextColor>(kText);
        ui->setUiScale(scale);
        window = HeadlessWindow::create(ui);
    }

    std::shared_ptr<Label> add(std::u16string text, graphics::Point at) {
        auto label = std::make_shared<Label>(std::move(text));
        label->anchorLeftTop(at);
        ui->root()->addChild(label);
        return label;
    }

    // Device columns in [x0, x1) of row y whose red channel passes the threshold.
    std::vector<int> inkColumns(int y, int x0, int x1, int threshold) const {
        // Columns come out in ascending order, which the stem search relies on to find adjacent
        // runs.
        std::vector<int> out;
        for (int x = x0; x < x1; ++x)
            if (int(graphics::redOf(window->pixelAt(x, y))) > threshold) out.push_back(x);
        return out;
    }

    // The device rectangle of everything that is not background inside the label.
    graphics::IRect inkBounds(const ui::UIComponent& c) const {
        const float k = ui->scale();
        // Takes the label's window rectangle in units, grows it by 2 on each side to catch ink
        // hanging past the bounds, and rounds out to whole units. The loops below then scale it by
        // k to device pixels.
        const graphics::IRect area = c.windowBounds().outset(2).offsetBy(0, 0).roundOut();
        // Starts inverted because min and max only shrink left and top and grow right and bottom.
        // With no ink, the result keeps left beyond right.
        graphics::IRect ink{1 << 20, 1 << 20, -1, -1};
        for (int y = int(area.top * k); y < int(area.bottom * k); ++y)
            for (int x = int(area.left * k); x < int(area.right * k); ++x)
                if (window->pixelAt(x, y) != kBackground) {
                    ink.left = std::min(ink.left, x);
                    ink.top = std::min(ink.top, y);
                    // Right and bottom are exclusive, one past the last inked pixel.
                    ink.right = std::max(ink.right, x + 1);
                    ink.bottom = std::max(ink.bottom, y + 1);
                }
        return ink;
    }

    std::shared_ptr<ui::UI> ui;
    std::shared_ptr<HeadlessWindow> window;
};

// Instantiated below at scales 1 and 2; each test builds its Window from the parameter.
class LabelPaintTest : public ::testing::TestWithParam<float> {};

TEST_P(LabelPaintTest, InkEndsWhereTheTextIsMeasured) {
    const float k = GetParam();
    Window w(k);
    const std::u16string text = u"illlliiiilll Wave";
    auto label = w.add(text, {10, 10});
    w.window->repaint();
    const graphics::TextMeasure m = label->measureText(text);
    const graphics::IRect ink = w.inkBounds(*label);
    // Ink must match measureText's bounds within one device pixel. Horizontal bounds are relative
    // to the pen start at x = 10; vertical ones are relative to the base line, 12 units below the
    // top. If bounds.top were -9 at scale 2, the ink top would be expected near (10 + 12 - 9) * 2
    // = 26.
    EXPECT_NEAR(float(ink.right), (10 + m.bounds.right) * k, 1.0f);
    EXPECT_NEAR(float(ink.left), (10 + m.bounds.left) * k, 1.0f);
    EXPECT_NEAR(float(ink.top), (10 + 12 + m.bounds.top) * k, 1.0f);  // root base line 12
}

TEST_P(LabelPaintTest, RepeatedLettersAreEvenlySpaced) {
    const float k = GetParam();
    Window w(k);
    auto label = w.add(u"illlliiiilll", {10, 10});
    w.window->repaint();
    // A row through the stems, below the dots of the i.
    const int row = int((10 + 12 - 3) * k);
    const std::vector<int> columns = w.inkColumns(row, 0, int(label->windowBounds().right * k) + 2, 160);
    std::vector<int> stems;  // first column of each stem
    // A column starts a new stem when it is not adjacent to the previous inked column. Twelve
    // letters must give twelve stems, so no two glyphs merge and none splits.
    for (size_t i = 0; i < columns.size(); ++i)
        if (i == 0 || columns[i] != columns[i - 1] + 1) stems.push_back(columns[i]);
    ASSERT_EQ(stems.size(), 12u);
    const char letters[] = "illlliiiilll";
    // Reference gaps are taken from stems 1 to 2 (l after l) and 5 to 6 (i after i). Every other
    // neighbouring pair of equal letters must sit exactly the same number of pixels apart.
    const int lGap = stems[2] - stems[1], iGap = stems[6] - stems[5];
    for (size_t i = 1; i < stems.size(); ++i) {
        // Pairs across an i and l boundary have a mixed gap and are skipped.
        if (letters[i] != letters[i - 1]) continue;
        EXPECT_EQ(stems[i] - stems[i - 1], letters[i] == 'l' ? lGap : iGap) << i;
    }
}

TEST_P(LabelPaintTest, OtherScriptsAndEmojiDrawFromFallbackFaces) {
    const float k = GetParam();
    Window w(k);
    struct Case {
        std::u16string name;
        bool colored;
    };
    // The first case must have no coloured ink and the second must have coloured ink. Both must
    // measure and ink like ordinary text.
    for (const Case& c : {Case{u"\u97F3\u697D\u30D5\u30A1\u30A4\u30EB.wav", false},
                          Case{u"\U0001F3B8 guitar.wav", true}}) {
        auto label = w.add(c.name, {10, 10});
        w.window->repaint();
        const graphics::TextMeasure m = label->measureText(c.name);
        // Label width is the measured advance rounded up to a whole unit.
        EXPECT_EQ(label->width(), std::ceil(m.advance));
        const graphics::IRect ink = w.inkBounds(*label);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_NEAR(float(ink.right), (10 + m.bounds.right) * k, 1.0f);
        EXPECT_NEAR(float(ink.left), (10 + m.bounds.left) * k, 1.0f);
        // The first character's own ink: no empty box, no pair of boxes.
        const float firstEnd = 10 + label->measureText(c.name, c.colored ? 2 : 1).advance;
        int inked = 0, colored = 0;
        for (int y = ink.top; y < ink.bottom; ++y)
            for (int x = int(10 * k); x < int(firstEnd * k); ++x) {
                const Color p = w.window->pixelAt(x, y);
                if (p == kBackground) continue;
                ++inked;
                const int r = graphics::redOf(p), g = graphics::greenOf(p), b = graphics::blueOf(p);
                // White text blended on black stays grey, so only pixels whose channels spread by
                // more than 40 count as coloured.
                if (std::abs(r - g) > 40 || std::abs(g - b) > 40) ++colored;
            }
        // Thresholds grow with k squared because ink area does. At scale 2 the first character
        // needs over 160 inked pixels, and the colour glyph over 80 coloured ones.
        EXPECT_GT(inked, int(40 * k * k));
        if (c.colored) {
            EXPECT_GT(colored, int(20 * k * k));
        } else {
            EXPECT_EQ(colored, 0);
        }
        label->removeFromParent();
        // The whole surface is repainted for the next case, which draws at the same spot.
        w.window->invalidateAll();
    }
}

TEST_P(LabelPaintTest, LinkUnderlineFollowsTheHoverWhenAskedTo) {
    const float k = GetParam();
    Window w(k);
    // The bracketed text is marked up as a link. With TextLinkUnderline set to 1, no underline may
    // show until the pointer is over it.
    auto label = w.add(u"[c=x|link here]", {10, 10});
    label->setStyle<ui::styles::TextLinkUnderline>(1);
    w.window->repaint();
    // The probe row is 1.5 units below the base line at 12, row 47 at scale 2, below the glyphs of
    // this text.
    const int row = int((10 + 12 + 1.5f) * k);
    const int x1 = int(label->windowBounds().right * k);
    EXPECT_TRUE(w.inkColumns(row, 0, x1, 40).empty());

    // The pointer position is given in device pixels, hence the k factor; (15,15) units falls
    // inside the label.
    w.ui->pointerMove(15 * k, 15 * k);
    w.window->repaint();
    // Underlined means more than 80% of the label's device width is inked on the probe row.
    EXPECT_GT(float(w.inkColumns(row, 0, x1, 40).size()), 0.8f * label->width() * k);

    // The default underlines links always, hovered or not.
    label->clearStyle<ui::styles::TextLinkUnderline>();
    // The pointer has left, so ink on the row can only come from the default underline.
    w.ui->pointerLeave();
    w.window->repaint();
    EXPECT_GT(float(w.inkColumns(row, 0, x1, 40).size()), 0.8f * label->width() * k);
}

// The same rich text is drawn plain, turned vertical and upside down. The vertical label swaps
// width and height, and the flipped one keeps them.
TEST_P(LabelPaintTest, TurnedTextIsTheSameInkTurned) {
    const float k = GetParam();
    Window w(k, {240, 160});
    const std::u16string text = u"Turn [b|Me] gently";
    auto plain = w.add(text, {10, 10});
    auto vertical = w.add(text, {10, 40});
    vertical->setVertical(true);
    auto upsideDown = w.add(text, {40, 40});
    upsideDown->setUpsideDown(true);
    w.window->repaint();
    const float width = plain->width(), height = plain->height();
    EXPECT_EQ(vertical->size(), (graphics::Size{height, width}));
    EXPECT_EQ(upsideDown->size(), plain->size());

    // Ink rectangles relative to each label, in units.
    auto relativeInk = [&](const ui::UIComponent& c) {
        const graphics::IRect ink = w.inkBounds(c);
        const graphics::Point at = c.windowBounds().topLeft();
        return graphics::Rect{ink.left / k - at.x, ink.top / k - at.y, ink.right / k - at.x,
                              ink.bottom / k - at.y};
    };
    const graphics::Rect ink = relativeInk(*plain);
    const graphics::Rect turned = relativeInk(*vertical);
    const graphics::Rect flipped = relativeInk(*upsideDown);
    // 1.5 device pixels expressed in units: 1.5 at scale 1 and 0.75 at scale 2.
    const float tolerance = 1.5f / k;
    // Vertical: text x runs up from the bottom, text y runs right.
    EXPECT_NEAR(turned.left, ink.top, tolerance);
    EXPECT_NEAR(turned.right, ink.bottom, tolerance);
    EXPECT_NEAR(turned.top, width - ink.right, tolerance);
    EXPECT_NEAR(turned.bottom, width - ink.left, tolerance);
    // Upside down: both axes mirrored.
    EXPECT_NEAR(flipped.left, width - ink.right, tolerance);
    EXPECT_NEAR(flipped.right, width - ink.left, tolerance);
    EXPECT_NEAR(flipped.top, height - ink.bottom, tolerance);
    EXPECT_NEAR(flipped.bottom, height - ink.top, tolerance);
}

// Each label is 200 units wide at x = 10, with 24-unit text. The ink's right edge must lie at 210
// units within 2.5, and its left edge past 130, so the short word sits at the right of the box.
TEST_P(LabelPaintTest, ArabicTitleIsRightAlignedAndItsLettersJoin) {
    const float k = GetParam();
    Window w(k);
    auto add = [&](std::u16string text, float y) {
        auto label = w.add(std::move(text), {10, y});
        label->setAlignment(Label::TextAlignment::Start);
        label->setFixedWidth(200);
        // Large enough that letters standing alone keep clear of each other.
        label->setStyle<ui::styles::TextSize>(24.0f);
        label->setStyle<ui::styles::TextLineHeight>(36.0f);
        label->setStyle<ui::styles::TextBaseLine>(26.0f);
        return label;
    };
    // "Nghamat" (tunes) joined as written, and the same letters kept apart by non-joiners.
    auto joined = add(u"\u0646\u063A\u0645\u0627\u062A", 5);
    auto apart = add(u"\u0646\u200C\u063A\u200C\u0645\u200C\u0627\u200C\u062A", 50);
    w.window->repaint();

    // Stretches of ink-free columns between the word's ends.
    auto gaps = [&](const ui::UIComponent& c) {
        const graphics::IRect ink = w.inkBounds(c);
        int count = 0;
        bool inGap = false;
        for (int x = ink.left; x < ink.right; ++x) {
            bool empty = true;
            for (int y = ink.top; y < ink.bottom && empty; ++y)
                empty = w.window->pixelAt(x, y) == kBackground;
            if (empty && !inGap) ++count;
            inGap = empty;
        }
        return count;
    };
    const graphics::IRect ink = w.inkBounds(*joined);
    ASSERT_FALSE(ink.isEmpty());
    // Start alignment puts the start of right-to-left text at the right.
    EXPECT_NEAR(float(ink.right), (10 + 200) * k, 2.5f * k);
    EXPECT_GT(float(ink.left), (10 + 120) * k);
    // Noon, ghain, meem and alef run together in one stroke; only teh after alef stands apart.
    EXPECT_LE(gaps(*joined), 1);
    EXPECT_GE(gaps(*apart), 3);
    // The separated letters must also take more width than the joined word.
    EXPECT_LT(w.inkBounds(*joined).width(), w.inkBounds(*apart).width());
}

// Names the instances x1 and x2 so a failure shows its scale.
INSTANTIATE_TEST_SUITE_P(Scales, LabelPaintTest, ::testing::Values(1.0f, 2.0f),
                         [](const auto& info) { return info.param == 1.0f ? "x1" : "x2"; });

// A window of labels of every kind, as a person would look at it.
void buildShowcase(Window& w) {
    w.ui->root()->setBackgroundColor(
        ui::ColorScheme::instance().color(ui::ColorScheme::PanelBackground));
    w.ui->root()->setStyle<ui::styles::TextColor>(
        ui::ColorScheme::instance().color(ui::ColorScheme::Text));
    w.add(u"Plain label", {10, 8});
    w.add(u"Some [b|bold] words", {10, 28});
    auto link = w.add(u"Open [c=site|the project page] now", {10, 48});
    link->setStyle<ui::styles::TextColorLink>(
        ui::ColorScheme::instance().color(ui::ColorScheme::Active));
    w.add(u"[u|Underlined] note", {10, 68});
    // Elide and Wrap only act when the fixed width is narrower than the text; the grey fill shows
    // the box edge in the picture.
    auto elided = w.add(u"A rather long sample name that cannot fit.wav", {10, 88});
    elided->setAlignment(Label::TextAlignment::Start);
    elided->setOverflow(Label::Overflow::Elide);
    elided->setFixedWidth(150);
    elided->setBackgroundColor(0xFF3A3A3A);
    auto wrapped = w.add(u"Wrapped text breaks after the spaces between its words", {10, 108});
    wrapped->setAlignment(Label::TextAlignment::Start);
    wrapped->setOverflow(Label::Overflow::Wrap);
    wrapped->setFixedWidth(150);
    wrapped->setBackgroundColor(0xFF3A3A3A);
    w.add(u"illlliiiilll office", {10, 160});
    w.add(u"\u97F3\u697D\u30D5\u30A1\u30A4\u30EB.wav", {175, 8});
    w.add(u"\u9F13\u30EB\u30FC\u30D7 \U0001F941 drums.flac", {175, 28});
    w.add(u"\U0001F3B9 Piano \U0001F3B8 Guitar", {175, 48});
    w.add(u"\u041A\u0438\u0440\u0438\u043B\u043B\u0438\u0446\u0430 \u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC", {175, 68});
    // Arabic and Hebrew right to left, Devanagari with its conjunct, Thai.
    auto arabic = w.add(u"\u0646\u063A\u0645\u0627\u062A \u0921\u094D\u0930\u092E", {175, 128});
    arabic->setAlignment(Label::TextAlignment::Start);
    arabic->setFixedWidth(110);
    arabic->setBackgroundColor(0xFF3A3A3A);
    w.add(u"\u05EA\u05D5\u05E3 01.wav  \u0E01\u0E25\u0E2D\u0E07\u0E44\u0E17\u0E22", {175, 148});
    auto upsideDown = w.add(u"Upside down", {175, 88});
    upsideDown->setUpsideDown(true);
    auto centred = w.add(u"Centred", {175, 108});
    centred->setAlignment(Label::TextAlignment::Center);
    centred->setFixedWidth(100);
    centred->setBackgroundColor(0xFF3A3A3A);
    auto vertical = w.add(u"Vertical text", {300, 100});
    vertical->setVertical(true);
    vertical->setBackgroundColor(0xFF3A3A3A);
}

// Both windows are built identically at scales 1 and 2, so the scale-2 surface is exactly twice as
// wide, 660 pixels.
TEST(LabelShowcase, WritesLabelsAtScaleOneAndTwo) {
    const graphics::Size size{330, 180};
    Window one(1, size), two(2, size);
    buildShowcase(one);
    buildShowcase(two);
    one.window->repaint();
    two.window->repaint();
    const graphics::Surface& a = one.window->surface();
    const graphics::Surface& b = two.window->surface();
    ASSERT_EQ(a.width(), 330);
    ASSERT_EQ(b.width(), 660);

    // The strip holds both surfaces side by side with a 10-pixel gap, and its height is that of
    // the taller scale-2 surface.
    graphics::Surface both(a.width() + b.width() + 10, b.height());
    {
        // The canvas is scoped to this block, so it is destroyed before encodePng reads the
        // surface.
        graphics::Canvas canvas(both);
        canvas.clear(0xFFFFFFFF);
        canvas.drawSurface(a, 0, 0);
        canvas.drawSurface(b, float(a.width() + 10), 0);
    }
    const std::vector<std::uint8_t> png = both.encodePng();
    base::ReplacementFile file("labels.png");
    // Commit runs only if write succeeded. A file over 1000 bytes is taken as a real image.
    ASSERT_TRUE(file.write(std::as_bytes(std::span(png))) && file.commit());
    EXPECT_TRUE(std::filesystem::file_size("labels.png") > 1000);
}

}  // namespace
}  // namespace cw::platform
