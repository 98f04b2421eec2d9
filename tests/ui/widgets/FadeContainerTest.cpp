/*
 * Checks a container that fades its opacity towards a target value. While partway it draws through
 * a layer paint, and it drops the layer once fully shown. Time is driven by setting now: tickAt
 * places it a given number of milliseconds after start and validates so the fade advances.
 * Expected values are floored to steps of 1/255, as the layer opacity is checked against.
 */
#include <gtest/gtest.h>

#include "ui/core/UiTestSupport.h"
#include "ui/widgets/FadeContainer.h"

namespace cw::ui {
namespace {

using testing::HostFixture;

class FadeContainerTest : public ::testing::Test, public HostFixture {
protected:
    void SetUp() override { root()->setFixedSize(100, 100); }

    // The opacity the container is drawn with now.
    float drawnOpacity() const { return fade->hasLayerPaint() ? fade->layerPaint().opacity : 1.0f; }
    void tickAt(uint32_t ms) {
        now = start + ms;
        ui->validate();
    }

    uint32_t start = now;
    std::shared_ptr<FadeContainer> fade = std::make_shared<FadeContainer>();
};

TEST_F(FadeContainerTest, FadesInOver50MillisecondsFromWhenItIsShown) {
    EXPECT_EQ(drawnOpacity(), 0);
    now += 500;  // time before it is shown does not count
    start = now;
    root()->addChild(fade);
    tickAt(0);
    EXPECT_EQ(drawnOpacity(), 0);
    tickAt(20);
    // 20 of the 50 ms fade gives 0.4, floored to a 1/255 step.
    EXPECT_FLOAT_EQ(drawnOpacity(), std::floor(0.4f * 255) / 255);
    tickAt(40);
    EXPECT_FLOAT_EQ(drawnOpacity(), std::floor(0.8f * 255) / 255);
    tickAt(60);
    // By 60 ms the fade has ended: the layer is gone and no further update is requested.
    EXPECT_FALSE(fade->hasLayerPaint());
    EXPECT_FALSE(fade->updateRequested());
}

TEST_F(FadeContainerTest, DelayHoldsTheStartValue) {
    // The checks show that a delay of 0.05 means 50 ms: the opacity is still 1 at 40 ms and
    // halfway through the 50 ms fade at 75 ms.
    fade->setFadeDelay(0.05f);
    root()->addChild(fade);
    fade->fadeTo(1, true);
    ui->validate();
    fade->fadeTo(0);
    tickAt(40);
    EXPECT_EQ(drawnOpacity(), 1);
    tickAt(75);
    EXPECT_FLOAT_EQ(drawnOpacity(), std::floor(0.5f * 255) / 255);
    tickAt(100);
    EXPECT_EQ(drawnOpacity(), 0);
}

TEST_F(FadeContainerTest, ReversingMidwayStartsFromTheCurrentOpacity) {
    root()->addChild(fade);
    tickAt(0);
    tickAt(30);
    // After 30 ms of fading in, the opacity is 0.6. The fade-out then runs from 0.6 over 50 ms, so
    // 25 ms later (at 55) it is halfway, 0.3.
    fade->fadeTo(0);
    EXPECT_FLOAT_EQ(fade->opacity(), 0.6f);
    tickAt(55);
    EXPECT_FLOAT_EQ(fade->opacity(), 0.3f);
}

TEST_F(FadeContainerTest, CloseFadesOutThenRemoves) {
    root()->addChild(fade);
    fade->fadeTo(1, true);
    ui->validate();
    start = now;
    // close fades out over 50 ms and detaches only at the end: still attached at 30 ms, gone at 60
    // ms.
    fade->close();
    tickAt(30);
    EXPECT_EQ(fade->parent(), root());
    tickAt(60);
    EXPECT_EQ(fade->parent(), nullptr);
}

TEST_F(FadeContainerTest, CollapsesWhenFadedOutOnce) {
    root()->addChild(fade);
    fade->setCollapseWhenFadedOut(true);
    // An immediate fade to 0 collapses the container, the flag then clears itself, and the
    // container stays in its parent.
    fade->fadeTo(0, true);
    EXPECT_EQ(fade->visibility(), Visibility::Collapsed);
    EXPECT_FALSE(fade->collapseWhenFadedOut());
    EXPECT_EQ(fade->parent(), root());
}

TEST_F(FadeContainerTest, ImmediateFadeBeforeShowingAppearsAtFullOpacity) {
    // Two immediate fades to 1 before being added leave nothing to animate once it is shown.
    fade->fadeTo(1, true);
    fade->fadeTo(1, true);
    root()->addChild(fade);
    tickAt(0);
    EXPECT_FALSE(fade->hasLayerPaint());
}

}  // namespace
}  // namespace cw::ui
