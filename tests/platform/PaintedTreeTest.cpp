// A small window painted end to end: panel with rounded border and shadow, a tinted icon and an
// icon in its own colours. The PNG is left in the test's working folder for a look.
#include <gtest/gtest.h>

#include "PixelAssertions.h"
#include "platform/headless/HeadlessWindow.h"
#include "ui/core/UIRoot.h"
#include "ui/resources/VectorDrawing.h"
#include "ui/style/Styles.h"

namespace cw::platform {
namespace {

using graphics::Color;

using testing::near;

class PaintedTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui = ui::UI::create();
        auto root = ui->root();
        root->setFixedSize(240, 160);
        root->bindBackgroundColor<ui::styles::WindowBackgroundColor>();

        panel = std::make_shared<ui::UIComponent>();
        panel->fill(20);
        panel->setCornerRadius(8);
        panel->setBorderWidth(2);
        panel->setShadowSize(6);
        panel->bindBackgroundColor<ui::styles::PanelBackgroundColor>();
        panel->bindBorderColor<ui::styles::TextColor>();
        panel->setStyle<ui::styles::TextColor>(kBorder);
        root->addChild(panel);

        tinted = std::make_shared<ui::VectorDrawing>();
        tinted->loadDrawing("icons/user.vec");
        tinted->setDrawScale(2);
        tinted->setOverrideColor(kTint);
        tinted->setOverrideColorEnabled(true);
        tinted->anchorLeftTop(20, 20);
        panel->addChild(tinted);

        plain = std::make_shared<ui::VectorDrawing>();
        plain->loadDrawing("icons/download.vec");
        plain->anchorLeftTop(120, 20);
        panel->addChild(plain);

        window = HeadlessWindow::create(ui);
        window->repaint();
    }

    static constexpr Color kBorder = 0xFFE0E0E0;
    static constexpr Color kTint = 0xFF71AAFF;
    std::shared_ptr<ui::UI> ui;
    std::shared_ptr<ui::UIComponent> panel;
    std::shared_ptr<ui::VectorDrawing> tinted;
    std::shared_ptr<ui::VectorDrawing> plain;
    std::shared_ptr<HeadlessWindow> window;
};

TEST_F(PaintedTreeTest, ProbePixelsShowEveryLayer) {
    ASSERT_EQ(tinted->size(), (graphics::Size{40, 40}));
    const Color windowColor = ui::ColorScheme::instance().color(ui::ColorScheme::WindowBackground);
    const Color panelColor = ui::ColorScheme::instance().color(ui::ColorScheme::PanelBackground);
    EXPECT_EQ(window->pixelAt(5, 5), windowColor);
    EXPECT_EQ(window->pixelAt(30, 120), panelColor);
    EXPECT_EQ(window->pixelAt(120, 20), kBorder);   // top border
    EXPECT_EQ(window->pixelAt(21, 21), windowColor);  // outside the rounded corner
    EXPECT_NE(window->pixelAt(223, 100), windowColor);  // shadow right of the panel
    EXPECT_EQ(window->pixelAt(223, 23), windowColor);   // the shadow is offset down
    // The head and the shoulders of the tinted icon, the arrow of the plain one.
    EXPECT_EQ(window->pixelAt(40 + 20, 40 + 12), kTint);
    EXPECT_EQ(window->pixelAt(40 + 20, 40 + 36), kTint);
    EXPECT_EQ(window->pixelAt(140 + 20, 40 + 10), 0xFFB4B4B4u);
    EXPECT_TRUE(window->writePng("painted_tree.png"));
}

TEST_F(PaintedTreeTest, StyleChangeRepaintsBoundColours) {
    panel->setStyle<ui::styles::TextColor>(0xFFFF0000);
    ui->root()->setStyle<ui::styles::PanelBackgroundColor>(0xFF003300);
    window->repaint();
    EXPECT_EQ(window->pixelAt(120, 20), 0xFFFF0000u);
    EXPECT_EQ(window->pixelAt(30, 120), 0xFF003300u);
}

TEST_F(PaintedTreeTest, DisabledPanelDrawsThroughTheStyleMatrix) {
    const auto matrix = panel->style<ui::styles::DisabledColorMatrix>();
    panel->setLayerPaint({1.0f, matrix});
    window->repaint();
    EXPECT_TRUE(near(window->pixelAt(40 + 20, 40 + 12), matrix.apply(kTint), 2));
    EXPECT_TRUE(near(window->pixelAt(30, 120),
                     matrix.apply(ui::ColorScheme::instance().color(ui::ColorScheme::PanelBackground)), 2));
}

}  // namespace
}  // namespace cw::platform
