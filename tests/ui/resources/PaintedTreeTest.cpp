#include <gtest/gtest.h>

#include "graphics/ColorAssertions.h"
#include "platform/headless/HeadlessWindow.h"
#include "ui/core/UIRoot.h"
#include "ui/resources/VectorDrawing.h"

namespace cw::ui {
namespace {

using graphics::Color;

constexpr Color kWindow = 0xFF2E2C2A;
constexpr Color kPanel = 0xFF4E4C4A;
constexpr Color kBorder = 0xFFE0E0E0;
constexpr Color kTint = 0xFFF0C040;

using graphics::test::colorNear;

// The shadow: black at alpha 0x20 over an opaque colour.
Color shadowed(Color c) { return graphics::test::blendOver(0x20000000, c); }

// A window with a rounded, bordered panel casting a shadow, holding the program's icons; the
// user icon is tinted.
class PaintedTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = UI::create();
        host->root()->setFixedSize(260, 120);
        host->root()->setBackgroundColor(kWindow);
        window = platform::HeadlessWindow::create(host);

        panel = std::make_shared<UIComponent>();
        panel->setFixedSize(220, 80);
        panel->anchorLeftTop(16, 16);
        panel->setBackgroundColor(kPanel);
        panel->setBorderColor(kBorder);
        panel->setBorderWidth(2);
        panel->setCornerRadius(8);
        panel->setShadowSize(5);
        host->root()->addChild(panel);

        user = addIcon("icons/user.vec", 12, 20, 2);
        user->setOverrideColor(kTint);
        user->setOverrideColorEnabled(true);
        float x = 64;
        for (const char* name :
             {"icons/drag.vec", "icons/download.vec", "icons/bank_open.vec"}) {
            addIcon(name, x, 20, 1);
            x += 44;
        }
        addIcon("icons/chevron_up.vec", x, 24, 1)->setOverrideColorEnabled(true);
        addIcon("icons/chevron_down.vec", x, 44, 1)->setOverrideColorEnabled(true);
    }

    std::shared_ptr<VectorDrawing> addIcon(const char* name, float x, float y, float scale) {
        auto icon = std::make_shared<VectorDrawing>();
        icon->loadDrawing(name);
        icon->setDrawScale(scale);
        icon->anchorLeftTop(x, y);
        panel->addChild(icon);
        return icon;
    }

    std::shared_ptr<UI> host;
    std::shared_ptr<platform::HeadlessWindow> window;
    std::shared_ptr<UIComponent> panel;
    std::shared_ptr<VectorDrawing> user;
};

TEST_F(PaintedTreeTest, ProbePixelsShowBackgroundBorderShadowAndTintedIcon) {
    window->repaint();
    EXPECT_TRUE(window->writePng("painted_tree.png"));

    EXPECT_EQ(window->pixelAt(4, 4), kWindow);
    EXPECT_EQ(window->pixelAt(16 + 30, 16 + 70), kPanel);
    EXPECT_EQ(window->pixelAt(16 + 110, 16), kBorder);        // top edge
    EXPECT_EQ(window->pixelAt(16, 16 + 40), kBorder);         // left edge
    EXPECT_EQ(window->pixelAt(16, 16), kWindow);              // outside the rounded corner
    EXPECT_TRUE(colorNear(window->pixelAt(16 + 222, 16 + 40), shadowed(kWindow)));
    EXPECT_TRUE(colorNear(window->pixelAt(16 + 110, 16 + 83), shadowed(kWindow)));
    EXPECT_EQ(window->pixelAt(16 + 222, 16 + 2), kWindow);   // the shadow starts lower down

    // The user icon's head: a circle at (10, 6) of radius 4.5, drawn at scale 2.
    const int headX = 16 + 12 + 20, headY = 16 + 20 + 12;
    EXPECT_EQ(window->pixelAt(headX, headY), kTint);
    EXPECT_EQ(window->pixelAt(headX, headY - 11), kPanel);   // just above the head
    // Between head and shoulders the panel shows through.
    EXPECT_EQ(window->pixelAt(16 + 12 + 3, 16 + 20 + 12), kPanel);
}

TEST_F(PaintedTreeTest, TintedIconFollowsTheScaleAndColourChanges) {
    host->setUiScale(2);
    window->repaint();
    const int headX = 2 * (16 + 12 + 20), headY = 2 * (16 + 20 + 12);
    EXPECT_EQ(window->pixelAt(headX, headY), kTint);
    EXPECT_EQ(window->pixelAt(headX, headY - 22), kPanel);

    user->setOverrideColor(0xFF40C0F0);
    window->repaint();
    EXPECT_EQ(window->pixelAt(headX, headY), 0xFF40C0F0u);
}

}  // namespace
}  // namespace cw::ui
