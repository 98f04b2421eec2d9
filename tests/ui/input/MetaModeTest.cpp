// Meta modes: while a file drag runs, only components that take part see pointer events.
#include <gtest/gtest.h>

#include <vector>

#include "InputFixture.h"
#include "ui/core/FileDragDropMetaModePayload.h"
#include "ui/core/MetaModePayload.h"
#include "ui/input/HoverHandler.h"

namespace cw::ui {
namespace {

using testing::InputFixture;
using DragPayload = FileDragDropMetaModePayload;

// Four boxes: button at (0,0) and target at (100,0), both 60 wide, so x 60 to 100 is covered by
// neither; scroller at (0,100), 100 square; and inScroller at (10,10) inside scroller. Only target
// carries the drag filter, so button stands for a component that takes no part.
class MetaModeTest : public ::testing::Test, public InputFixture {
protected:
    MetaModeTest() {
        button = box(0, 0, 60, 60);
        target = box(100, 0, 60, 60);
        target->setStyle<styles::MetaModeFilter<DragPayload>>(true);
        target->setStyle<styles::MetaModeMouseCursor>(Cursor::get(Cursor::Shape::Crosshair));
        scroller = box(0, 100, 100, 100);
        // Unfiltered, scroller still receives events during the drag, while its child, which keeps
        // its own setting, does not.
        scroller->setMetaModeFiltered(false);
        inScroller = box(10, 10, 40, 40, scroller);
        settle();
        // The lambda captures c by value, so each hover change, entering or leaving, logs the
        // component it happened on.
        for (auto& [c, h] : {std::pair{button, &buttonHover}, std::pair{target, &targetHover}}) {
            h->attach(c);
            h->onHoverChanged.connect(
                [this, c](UIComponent&, MouseEvent&) { hoverLog.push_back(c); });
        }
    }

    std::shared_ptr<DragPayload> drag(std::vector<std::filesystem::path> files) {
        auto payload = std::make_shared<DragPayload>();
        payload->files = std::move(files);
        return payload;
    }

    std::shared_ptr<UIComponent> button, target, scroller, inScroller;
    HoverHandler buttonHover, targetHover;
    std::vector<std::shared_ptr<UIComponent>> hoverLog;
};

// The pointer rests on button before the drag, so beginning the drag must take away a hover that
// already exists.
TEST_F(MetaModeTest, OnlyComponentsThatTakePartAreHoveredDuringAFileDrag) {
    moveTo(10, 10);
    EXPECT_TRUE(buttonHover.hovered());
    std::shared_ptr<MetaModePayload> begun;
    ui->onMetaModeBegin.connect([&](const std::shared_ptr<MetaModePayload>& r) { begun = r; });

    ui->beginFileDrag(drag({"/tmp/a.wav"}));
    ASSERT_TRUE(begun);
    EXPECT_NE(begun->payloadAs<DragPayload>(), nullptr);
    EXPECT_EQ(ui->metaMode(), begun);
    // The hovered button lets go of its highlight for the length of the drag.
    EXPECT_FALSE(buttonHover.hovered());

    // Cleared so that the log holds only changes made while the drag runs.
    hoverLog.clear();
    // (20,20) is still on button, which is excluded, so this move adds nothing; (110,10) lies
    // inside target's x range of 100 to 160.
    moveTo(20, 20);
    moveTo(110, 10);
    EXPECT_TRUE(targetHover.hovered());
    EXPECT_EQ(ui->cursor()->shape(), Cursor::Shape::Crosshair);
    moveTo(10, 10);
    EXPECT_FALSE(buttonHover.hovered());
    // Two entries for target: the enter at (110,10) and the leave on moving back to (10,10).
    // Button adds none, even though the pointer crosses it.
    EXPECT_EQ(hoverLog, (std::vector<std::shared_ptr<UIComponent>>{target, target}));
    // Back over button, which sets no meta-mode cursor, the crosshair gives way to the arrow.
    EXPECT_EQ(ui->cursor()->shape(), Cursor::Shape::Arrow);

    // A component that is not filtered (a scroll area) keeps receiving the wheel, but its
    // children do not.
    std::vector<UIComponent*> wheeled;
    // (20,120) is window (10,20) plus scroller's origin (0,100), which falls inside inScroller's
    // 10 to 50 range on both axes. Without the filter, the child would be the deepest component
    // under the pointer.
    for (auto c : {scroller, inScroller})
        c->pointerSignal(MouseEvent::Wheel, UIComponent::kBubbling)
            .connect([&wheeled, c = c.get()](MouseEvent& e) {
                // While the drag runs, the wheel event carries a payload.
                EXPECT_NE(e.payload, nullptr);
                wheeled.push_back(c);
            });
    moveTo(20, 120);
    ui->wheel(0, -1);
    EXPECT_EQ(wheeled, (std::vector<UIComponent*>{scroller.get()}));

    // When the drag ends, the component under the pointer is entered again.
    moveTo(10, 10);
    int ended = 0;
    ui->onMetaModeEnd.connect([&](const std::shared_ptr<MetaModePayload>& r) {
        EXPECT_EQ(r, begun);
        ++ended;
    });
    // Only the first call ends anything. The second finds no meta mode and returns false, and the
    // end signal fires just once.
    EXPECT_TRUE(ui->endMetaMode());
    EXPECT_FALSE(ui->endMetaMode());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(ui->metaMode(), nullptr);
    // The pointer is still at (10,10), so button is hovered again as soon as the drag ends.
    EXPECT_TRUE(buttonHover.hovered());
}

// Filtered again, scroller now passes the inherited filter down, so inScroller takes part without
// its own style.
TEST_F(MetaModeTest, InheritedFilterLetsAWholeSubtreeTakePart) {
    scroller->setMetaModeFiltered(true);
    scroller->setStyle<styles::InheritedMetaModeFilter<DragPayload>>(true);
    settle();
    int entered = 0;
    inScroller->pointerSignal(MouseEvent::Enter, UIComponent::kBubbling).connect([&](MouseEvent&) {
        ++entered;
    });
    ui->beginFileDrag(drag({"/tmp/a.wav"}));
    // (20,120) lies inside inScroller, so it gets exactly one Enter.
    moveTo(20, 120);
    EXPECT_EQ(entered, 1);

    // MetaModeFilter counts only where it is set, never through inheritance.
    FilterTesterImpl<DragPayload> tester;
    EXPECT_TRUE(tester.test(target->styles()));
    auto child = box(0, 0, 10, 10, target);
    settle();
    // The child of target does not pass, because the plain filter counts only on the component it
    // is set on.
    EXPECT_FALSE(tester.test(child->styles()));
    // Ends the drag so that the test leaves no meta mode behind.
    ui->endMetaMode();
}

}  // namespace
}  // namespace cw::ui
