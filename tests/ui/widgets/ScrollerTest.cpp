/*
 * Tests the vertical and horizontal Scroller: clamping at both ends, wheel notches that animate
 * over several ticks and add up on the running animation's target, fractional notches snapped to
 * device pixels, passing a swipe along the other axis to an enclosing scroller, scrollIntoView,
 * and fit-height sizing. The fixture puts a 200 x 100 scroller in a 400 x 300 root. It measures
 * progress by the content's y position. Tests move time by adding to `now` and then calling
 * validate.
 */
#include <gtest/gtest.h>

#include "ui/core/UiTestSupport.h"
#include "ui/widgets/Scroller.h"

namespace cw::ui {
namespace {

using testing::HostFixture;

// A vertical scroller of 200 x 100 over content 200 units wide and `contentHeight` high.
class ScrollerTest : public ::testing::Test, public HostFixture {
protected:
    void SetUp() override {
        root()->setFixedSize(400, 300);
        root()->addChild(scroller);
        scroller->setFixedSize(200, 100);
        setContentHeight(300);
    }

    void setContentHeight(float h) {
        scroller->content()->setFixedSize(200, h);
        ui->validate();
    }
    // Moves the clock in steps of one tick, validating after each.
    void advance(uint32_t ms) {
        while (ms > 0) {
            // Each step is at most one tick interval plus one millisecond, so every validate sees
            // time move past a tick and the animation gets one frame per step.
            const uint32_t step = std::min<uint32_t>(ms, UI::kTickInterval + 1);
            now += step;
            ms -= step;
            ui->validate();
        }
    }
    // Turns the wheel with the pointer over the scroller, as the window reports it.
    void turnWheel(float notches) {
        // The pointer goes to the scroller's centre (100, 50) in layout units, multiplied by the
        // UI scale because pointerMove takes window pixels; this keeps the hit inside the scroller
        // after setUiScale changes the scale.
        ui->pointerMove(100 * ui->scale(), 50 * ui->scale());
        EXPECT_TRUE(ui->wheel(0, notches));
    }
    float contentTop() const { return scroller->content()->position().y; }

    std::shared_ptr<Scroller> scroller = Scroller::create(Scroller::Vertical);
};

TEST_F(ScrollerTest, StopsAtBothEnds) {
    scroller->scrollTo(-1000, false);
    ui->validate();
    // The range is content 300 minus viewport 100, so the lowest position is -200 and -1000 clamps
    // to it.
    EXPECT_EQ(scroller->position(), -200);
    EXPECT_EQ(contentTop(), -200);  // the content's bottom on the viewport's bottom
    // A positive position clamps to 0, the content's top on the viewport's top.
    scroller->scrollTo(40, false);
    ui->validate();
    EXPECT_EQ(contentTop(), 0);
}

TEST_F(ScrollerTest, ContentShorterThanTheViewportDoesNotScroll) {
    // Content of 60 is shorter than the viewport of 100, so the range is empty and neither
    // scrollTo nor the wheel moves it.
    setContentHeight(60);
    scroller->scrollTo(-30, false);
    turnWheel(-1);
    advance(100);
    EXPECT_EQ(contentTop(), 0);
}

// One notch is 50 units. Three notches 5 ms apart build a target of -150, instead of each one
// restarting from the half-animated position.
TEST_F(ScrollerTest, WheelNotchesAddUpOnTheTargetOfARunningAnimation) {
    turnWheel(-1);
    now += 5;
    turnWheel(-1);
    now += 5;
    turnWheel(-1);
    EXPECT_EQ(scroller->targetPosition(), -150);
    EXPECT_TRUE(scroller->animating());
    advance(60);
    EXPECT_EQ(contentTop(), -150);
    EXPECT_FALSE(scroller->animating());
}

TEST_F(ScrollerTest, OneNotchAnimatesOver37AndAHalfMilliseconds) {
    turnWheel(-1);
    now += 17;
    ui->validate();
    // 17 / 37.5 of 50 units is 22.7, snapped to the pixel.
    EXPECT_EQ(contentTop(), -23);
    now += 17;
    ui->validate();
    // 34 / 37.5 of 50 is 45.3, snapped to 45.
    EXPECT_EQ(contentTop(), -45);
    now += 17;
    ui->validate();
    // 51 ms is past the 37.5 ms duration, so the content lands exactly on -50 and the animation
    // ends.
    EXPECT_EQ(contentTop(), -50);
    EXPECT_FALSE(scroller->animating());
}

TEST_F(ScrollerTest, AnimationStopsWhereItMeetsTheEnd) {
    // From -180, one notch aims at -230, past the end at -200. The animation stops at the end and
    // the target is clamped to -200.
    scroller->scrollTo(-180, false);
    turnWheel(-1);
    advance(20);
    EXPECT_EQ(contentTop(), -200);
    EXPECT_FALSE(scroller->animating());
    EXPECT_EQ(scroller->targetPosition(), -200);
    // The next notch up starts from the end, not from the overshooting target.
    turnWheel(1);
    advance(60);
    // -200 + 50 = -150.
    EXPECT_EQ(contentTop(), -150);
}

TEST_F(ScrollerTest, FractionalNotchesAreKeptAndSnappedToDevicePixels) {
    struct Case {
        float scale;
        float notches;
        float expected;
    };
    // At scale 1, 0.3 notch is 15 units. At scale 2, 12.5 units is 25 device pixels, so the half
    // stays. At scale 1, 12.5 snaps to 12. At scale 1.5, 10.2 units is 15.3 pixels, which snaps to
    // 15 pixels, which is 10 units.
    for (const Case& c : {Case{1, -0.3f, -15}, Case{2, -0.25f, -12.5f}, Case{1, -0.25f, -12},
                          Case{1.5f, -0.204f, -10}}) {
        ui->setUiScale(c.scale);
        // Each case starts again from the top.
        scroller->scrollTo(0, false);
        turnWheel(c.notches);
        advance(60);
        EXPECT_FLOAT_EQ(contentTop(), c.expected)
            << "scale " << c.scale << " notches " << c.notches;
    }
}

// Content 400 wide in a 100-wide viewport placed at x 250. The scroller uses only the horizontal
// delta: half a notch gives -25, and the larger vertical -3 is ignored.
TEST_F(ScrollerTest, HorizontalScrollerTakesTheHorizontalDelta) {
    auto horizontal = Scroller::create(Scroller::Horizontal);
    horizontal->setFixedSize(100, 50);
    horizontal->content()->setFixedSize(400, 50);
    root()->addChild(horizontal);
    ui->validate();
    horizontal->setMargins(0, 0, 0, 250);
    ui->validate();
    ui->pointerMove(260, 10);
    EXPECT_TRUE(ui->wheel(-0.5f, -3));
    advance(60);
    EXPECT_EQ(horizontal->content()->position(), (graphics::Point{-25, 0}));
}

// The inner vertical scroller lies under the pointer but gets a purely horizontal delta. It leaves
// that delta alone, so the outer horizontal scroller takes it and moves one notch, -50.
TEST_F(ScrollerTest, SwipeAlongTheOtherAxisReachesTheScrollerAbove) {
    auto outer = Scroller::create(Scroller::Horizontal);
    outer->setFixedSize(200, 100);
    outer->content()->setFixedSize(600, 100);
    scroller->removeFromParent();
    outer->content()->addChild(scroller);
    root()->addChild(outer);
    ui->validate();
    ui->pointerMove(100, 50);
    EXPECT_TRUE(ui->wheel(-1, 0));
    advance(60);
    EXPECT_EQ(outer->content()->position().x, -50);
    EXPECT_EQ(contentTop(), 0);
}

TEST_F(ScrollerTest, DisabledWheelLeavesTheEventUnhandled) {
    scroller->setWheelEnabled(false);
    ui->pointerMove(100, 50);
    // A false return from wheel tells the window the event was not handled, and no scroll target
    // is set.
    EXPECT_FALSE(ui->wheel(0, -1));
    EXPECT_EQ(scroller->targetPosition(), 0);
}

TEST_F(ScrollerTest, ScrollIntoViewMovesAsLittleAsNeeded) {
    struct Case {
        float start;
        float coordinate;
        float expected;
    };
    // The viewport is 100 high. From 0, coordinate 250 is below the view, so the content moves
    // until 250 is at the bottom (-150). From -150, coordinate 50 is above the view and goes to
    // the top (-50). At -100 the view covers 150, so nothing moves. At 0, coordinate 100 sits on
    // the bottom edge, which counts as visible.
    for (const Case& c :
         {Case{0, 250, -150}, Case{-150, 50, -50}, Case{-100, 150, -100}, Case{0, 100, 0}}) {
        scroller->scrollTo(c.start, false);
        scroller->scrollIntoView(c.coordinate, false);
        ui->validate();
        EXPECT_EQ(contentTop(), c.expected) << "from " << c.start << " to " << c.coordinate;
    }
}

// The row covers 170 to 190. From 0, its bottom must reach the viewport bottom: -(190 - 100) =
// -90. From -200 the row is above the view, so its top goes to the viewport top: -170.
TEST_F(ScrollerTest, ScrollIntoViewOfAComponentShowsItWhole) {
    auto row = std::make_shared<UIComponent>();
    row->setFixedSize(200, 20);
    row->setMargins(170, 0, 0, 0);
    scroller->content()->addChild(row);
    ui->validate();
    scroller->scrollIntoView(*row, false);
    ui->validate();
    EXPECT_EQ(contentTop(), -90);
    scroller->scrollTo(-200, false);
    ui->validate();
    scroller->scrollIntoView(*row, false);
    ui->validate();
    EXPECT_EQ(contentTop(), -170);
}

TEST_F(ScrollerTest, GrowingViewportKeepsTheContentsEndInView) {
    scroller->scrollTo(-200, false);
    ui->validate();
    // Growing the viewport to 150 shrinks the range to 150. The position clamps to -150, which
    // keeps the content's end on the viewport's bottom.
    scroller->setFixedSize(200, 150);
    ui->validate();
    EXPECT_EQ(contentTop(), -150);
    // Content of 120 is shorter than the viewport of 150, so the range becomes empty and the
    // content returns to the top.
    setContentHeight(120);
    advance(20);
    EXPECT_EQ(contentTop(), 0);
}

// With fit height, the minimum height and the height follow the content's height, 80 here, and are
// capped at the maximum of 250 when the content is 400.
TEST_F(ScrollerTest, FitHeightFollowsTheContentUpToTheMaximum) {
    scroller->clearFixedSize();
    scroller->setFixedWidth(200);
    scroller->setMaximumHeight(250);
    scroller->setFitHeight(true);
    setContentHeight(80);
    EXPECT_EQ(scroller->minimumSize().height, 80);
    EXPECT_EQ(scroller->height(), 80);
    setContentHeight(400);
    EXPECT_EQ(scroller->minimumSize().height, 250);
    EXPECT_EQ(scroller->height(), 250);
}

}  // namespace
}  // namespace cw::ui
