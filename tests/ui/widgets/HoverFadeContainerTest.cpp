/*
 * Checks a fade container whose target opacity follows whether the pointer is over it, or over a
 * separate hover target when one is set. The pointer starts at (150, 80), outside the 50 x 50
 * container. show adds the container and validates, and tickAfter moves now forward before
 * validating. Inverted shows the container except while hovered, and forced-visible keeps it
 * shown.
 */
#include <gtest/gtest.h>

#include "ui/core/UiTestSupport.h"
#include "ui/widgets/HoverFadeContainer.h"

namespace cw::ui {
namespace {

using testing::HostFixture;
using testing::makeProbe;

// A 50 x 50 container at the top left of a 200 x 100 window; the pointer starts outside it.
class HoverFadeContainerTest : public ::testing::Test, public HostFixture {
protected:
    void SetUp() override {
        root()->setFixedSize(200, 100);
        fade->setFixedSize(50, 50);
        fade->addChild(makeProbe(20, 20));
        ui->pointerMove(150, 80);
    }
    void show() {
        root()->addChild(fade);
        ui->validate();
    }
    void tickAfter(uint32_t ms) {
        now += ms;
        ui->validate();
    }
    // Without a layer paint the container draws at full opacity.
    float drawn() const { return fade->hasLayerPaint() ? fade->layerPaint().opacity : 1.0f; }

    std::shared_ptr<HoverFadeContainer> fade = std::make_shared<HoverFadeContainer>();
};

TEST_F(HoverFadeContainerTest, FadesInWhileHoveredAndOutWhenLeft) {
    show();
    EXPECT_EQ(drawn(), 0);
    ui->pointerMove(10, 10);  // over its child: hovering a descendant counts
    tickAfter(25);
    EXPECT_TRUE(fade->hovered());
    // 25 of the 50 ms fade gives 0.5, floored to a 1/255 step.
    EXPECT_FLOAT_EQ(drawn(), std::floor(0.5f * 255) / 255);
    tickAfter(25);
    EXPECT_EQ(drawn(), 1);
    ui->pointerMove(150, 80);
    tickAfter(50);
    EXPECT_EQ(drawn(), 0);
    // Fading out on leaving does not remove the container, unlike close.
    EXPECT_EQ(fade->parent(), root());
}

TEST_F(HoverFadeContainerTest, InvertedOrForcedStartsShownWithoutAnimation) {
    for (bool inverted : {true, false}) {
        // A fresh container each round, removed again at the end, keeps the inverted case from
        // carrying into the forced one.
        fade = std::make_shared<HoverFadeContainer>();
        fade->setFixedSize(50, 50);
        if (inverted)
            fade->setInverted(true);
        else
            fade->setForcedVisible(true);
        show();
        EXPECT_EQ(drawn(), 1) << inverted;
        ui->pointerMove(10, 10);
        tickAfter(60);
        EXPECT_EQ(drawn(), inverted ? 0 : 1) << inverted;
        ui->pointerMove(150, 80);
        fade->removeFromParent();
    }
}

TEST_F(HoverFadeContainerTest, FollowsTheHoverTarget) {
    auto target = makeProbe(50, 50);
    target->setMargins(0, 0, 0, 100);
    root()->addChild(target);
    fade->setHoverTarget(target);
    show();
    // With a hover target set, the pointer over the container itself at (10, 10) does not show it;
    // only the pointer over the target at (110, 10) does.
    ui->pointerMove(10, 10);
    tickAfter(60);
    EXPECT_EQ(drawn(), 0);
    ui->pointerMove(110, 10);
    tickAfter(60);
    EXPECT_EQ(drawn(), 1);
}

}  // namespace
}  // namespace cw::ui
