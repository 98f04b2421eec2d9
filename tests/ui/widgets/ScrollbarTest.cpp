/*
 * Checks the scrollbar of a SnapinScroller: where it sits, how its thumb is sized and moved as
 * content scrolls, its colours and modes, dragging, snap-content and a horizontal bar. The fixture
 * fills a 200 x 100 root with a vertical scroller whose content stretches across its width, and
 * setContentHeight fixes the content height and validates. As the checks show, the thumb is the
 * track length times the viewport over the content, never more than the whole track. Its position
 * follows the scroll offset in that same ratio.
 */
#include <gtest/gtest.h>

#include "ui/core/UiTestSupport.h"
#include "ui/style/Styles.h"
#include "ui/widgets/Scrollbar.h"
#include "ui/widgets/SnapinScroller.h"

namespace cw::ui {
namespace {

using testing::HostFixture;

// A vertical SnapinScroller of 200 x 100 filling a fixed parent, like the main window's.
class ScrollbarTest : public ::testing::Test, public HostFixture {
protected:
    void SetUp() override {
        root()->setFixedSize(200, 100);
        scroller->fill(0);
        root()->addChild(scroller);
        scroller->content()->anchorLeftRight(0, 0);
        ui->validate();
    }
    void setContentHeight(float h) {
        scroller->content()->setFixedHeight(h);
        ui->validate();
    }
    // Both accessors read the scroller's bar and thumb at call time.
    const Scrollbar& bar() const { return *scroller->scrollbar(); }
    const UIComponent& thumb() const { return *bar().thumb(); }

    std::shared_ptr<SnapinScroller> scroller = SnapinScroller::create(Scroller::Vertical);
};

TEST_F(ScrollbarTest, LiesOverTheTrailingEdgeOfTheContent) {
    EXPECT_EQ(bar().visibility(), Visibility::Visible);
    // The bar is 11 wide and lies over the content's right edge at 200 - 11 = 189. The content
    // keeps its full 200 width underneath.
    EXPECT_EQ(bar().position(), (graphics::Point{189, 0}));
    EXPECT_EQ(bar().size(), (graphics::Size{11, 100}));
    EXPECT_EQ(scroller->content()->width(), 200);
}

TEST_F(ScrollbarTest, ThumbFillsTheTrackUntilTheContentIsLonger) {
    // Content 50 or 100 high fits the 100-high viewport, so the thumb covers the whole track.
    for (float h : {50.0f, 100.0f}) {
        setContentHeight(h);
        EXPECT_EQ(thumb().visibility(), Visibility::Visible) << h;
        EXPECT_EQ(thumb().position(), (graphics::Point{0, 0})) << h;
        EXPECT_EQ(thumb().size(), (graphics::Size{11, 100})) << h;
    }
}

TEST_F(ScrollbarTest, ThumbOfDoubleContentIsHalfTheTrackAndFollowsTheScrolling) {
    setContentHeight(200);
    EXPECT_EQ(thumb().position(), (graphics::Point{0, 0}));
    // Track 100 x viewport 100 / content 200 = 50.
    EXPECT_EQ(thumb().size(), (graphics::Size{11, 50}));
    // -1000 is held to the furthest scroll, which puts the thumb at 100 - 50 = 50. Scrolling to
    // -40 puts it at 40 x 100 / 200 = 20.
    scroller->scrollTo(-1000, false);
    ui->validate();
    EXPECT_EQ(thumb().position(), (graphics::Point{0, 50}));
    scroller->scrollTo(-40, false);
    ui->validate();
    EXPECT_EQ(thumb().position(), (graphics::Point{0, 20}));
}

TEST_F(ScrollbarTest, VisualIsInsetAndRounded) {
    setContentHeight(200);
    const UIComponent& visual = *bar().thumbVisual();
    // The visual is inset 3 across and 1 along: 11 - 2 x 3 = 5 wide and 50 - 2 x 1 = 48 high. It
    // ignores the pointer, so presses go to the thumb behind it.
    EXPECT_EQ(visual.position(), (graphics::Point{3, 1}));
    EXPECT_EQ(visual.size(), (graphics::Size{5, 48}));
    EXPECT_EQ(visual.cornerRadii().topLeft, 4);
    EXPECT_FALSE(visual.receivesMouse());
}

TEST_F(ScrollbarTest, ModesShowHideOrAutoHide) {
    scroller->setScrollbarMode(SnapinScroller::Hidden);
    ui->validate();
    EXPECT_EQ(bar().visibility(), Visibility::Collapsed);
    scroller->setScrollbarMode(SnapinScroller::AutoHide);
    // In AutoHide the bar stays, but the thumb collapses while 80 units of content fit. At 300 the
    // thumb returns, 100 x 100 / 300 high.
    setContentHeight(80);
    EXPECT_EQ(bar().visibility(), Visibility::Visible);
    EXPECT_EQ(thumb().visibility(), Visibility::Collapsed);
    setContentHeight(300);
    EXPECT_EQ(thumb().visibility(), Visibility::Visible);
    EXPECT_FLOAT_EQ(thumb().height(), 100.0f / 3);
}

TEST_F(ScrollbarTest, IdleThumbIsTheHalfTransparentBackgroundColour) {
    setContentHeight(200);
    const graphics::Color background = scroller->style<styles::MainBackgroundColor>();
    // The expected colour keeps the low 24 bits of the background colour and sets the top byte to
    // 0x80.
    EXPECT_EQ(bar().thumbVisual()->backgroundColor(), (background & 0x00FFFFFF) | 0x80000000);
}

TEST_F(ScrollbarTest, ThumbTurnsToTheEncoderColourWhileThePointerIsOverIt) {
    setContentHeight(200);
    const graphics::Color idle = bar().thumbVisual()->backgroundColor();
    // (195, 10) is over the thumb, which covers y 0 to 50 of the bar at x 189 to 200.
    ui->pointerMove(195, 10);
    ui->validate();
    EXPECT_EQ(bar().thumbVisual()->backgroundColor(), scroller->style<styles::EncoderColor>());
    ui->pointerMove(195, 80);  // on the track below the thumb
    ui->validate();
    EXPECT_EQ(bar().thumbVisual()->backgroundColor(), idle);
}

TEST_F(ScrollbarTest, DraggingTheThumbMovesTheContentByTheTrackRatio) {
    setContentHeight(300);
    ui->pointerMove(195, 10);
    EXPECT_TRUE(ui->buttonDown(MouseEvent::Button::Left));
    EXPECT_TRUE(bar().dragging());
    ui->pointerMove(195, 20);
    ui->validate();
    // 10 units over a track of 100 with content of 300: 30 units of content.
    EXPECT_EQ(scroller->content()->position().y, -30);
    // The thumb moves by the same 10 units as the pointer.
    EXPECT_EQ(thumb().position().y, 10);
    ui->pointerMove(195, 500);  // the capture keeps the drag going outside the bar
    ui->validate();
    // The scroll is held at its furthest: 300 - 100 = 200.
    EXPECT_EQ(scroller->content()->position().y, -200);
    ui->buttonUp(MouseEvent::Button::Left);
    EXPECT_FALSE(bar().dragging());
    // Releasing the button ends both the drag and the pointer capture.
    EXPECT_EQ(ui->captureOwner(), nullptr);
}

TEST_F(ScrollbarTest, PressOnTheTrackDoesNothing) {
    setContentHeight(300);
    // (195, 80) is on the track below the 100 x 100 / 300 thumb, so the press and drag there leave
    // the content at 0.
    ui->pointerMove(195, 80);
    ui->buttonDown(MouseEvent::Button::Left);
    ui->pointerMove(195, 90);
    ui->buttonUp(MouseEvent::Button::Left);
    ui->validate();
    EXPECT_EQ(scroller->content()->position().y, 0);
}

TEST_F(ScrollbarTest, SnapContentMakesTheContentFillTheViewport) {
    // Clearing the fixed size leaves the content with no height of its own. Snapping then sizes it
    // to the viewport, first 100 and then 140 after the root grows, and turning snapping off
    // returns it to 0.
    setContentHeight(-1);
    scroller->content()->clearFixedSize();
    scroller->setSnapContent(true);
    ui->validate();
    EXPECT_EQ(scroller->content()->height(), 100);
    root()->setFixedSize(200, 140);
    ui->validate();
    EXPECT_EQ(scroller->content()->height(), 140);
    scroller->setSnapContent(false);
    ui->validate();
    EXPECT_EQ(scroller->content()->height(), 0);
}

TEST_F(ScrollbarTest, HorizontalScrollerPutsItsBarAlongTheBottom) {
    auto horizontal = SnapinScroller::create(Scroller::Horizontal);
    horizontal->fill(0);
    horizontal->content()->setFixedSize(400, 100);
    root()->removeAllChildren();
    root()->addChild(horizontal);
    ui->validate();
    const Scrollbar& hbar = *horizontal->scrollbar();
    // The horizontal bar sits along the bottom at y 100 - 11 = 89 and spans the full 200. Its
    // thumb is 200 x 200 / 400 = 100 wide, and the visual's inset swaps axes to (1, 3).
    EXPECT_EQ(hbar.position(), (graphics::Point{0, 89}));
    EXPECT_EQ(hbar.size(), (graphics::Size{200, 11}));
    EXPECT_EQ(hbar.thumb()->size(), (graphics::Size{100, 11}));
    EXPECT_EQ(hbar.thumbVisual()->position(), (graphics::Point{1, 3}));
}

}  // namespace
}  // namespace cw::ui
