// Drags and clicks on a real tree, driven through the host's pointer entry points.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "InputFixture.h"
#include "ui/input/ClickHandler.h"

namespace cw::ui {
namespace {

using testing::InputFixture;
using Button = MouseEvent::Button;

class ClickHandlerTest : public ::testing::Test, public InputFixture {
protected:
    // The button spans x 20 to 80 and y 20 to 50, so (30,30) is inside it and (150,150) is
    // outside; settle runs before any pointer event reaches the tree.
    ClickHandlerTest() {
        button = box(20, 20, 60, 30);
        settle();
        clicks.attach(button);
        clicks.onClick.connect([this](UIComponent&, MouseEvent&) { ++clicked; });
        // pressed() is read inside the signal, so each stored entry is the state after the change
        // rather than before it.
        clicks.onPressedChanged.connect(
            [this](UIComponent&, MouseEvent&) { pressedChanges.push_back(clicks.pressed()); });
        clicks.onDragEnd.connect([this](DragHandler&, MouseEvent&) { ++dragEnds; });
    }

    std::shared_ptr<UIComponent> button;
    ClickHandler clicks;
    int clicked = 0;
    int dragEnds = 0;
    std::vector<bool> pressedChanges;
};

TEST_F(ClickHandlerTest, OnlyAReleaseOverTheComponentClicks) {
    struct Case {
        const char* name;
        std::vector<graphics::Point> movesWhilePressed;
        int clicks;
    };
    // Every case presses at (30,30). (70,40) is still inside x 20 to 80 and y 20 to 50, and
    // (150,150) is not, so only the last pointer position decides whether the release clicks.
    const Case cases[] = {
        {"release where pressed", {}, 1},
        {"move inside, release", {{70, 40}}, 1},
        {"move off, release", {{150, 150}}, 0},
        {"move off and back, release", {{150, 150}, {30, 30}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicked = 0;
        pressedChanges.clear();
        moveTo(30, 30);
        EXPECT_TRUE(press());
        EXPECT_EQ(ui->captureOwner(), button);
        for (auto p : c.movesWhilePressed) moveTo(p.x, p.y);
        EXPECT_TRUE(release());
        EXPECT_EQ(clicked, c.clicks);
        // The pressed state changes exactly once each way, even when the pointer leaves the button
        // and comes back while the button is held.
        EXPECT_EQ(pressedChanges, (std::vector<bool>{true, false}));
        EXPECT_EQ(ui->captureOwner(), nullptr);
        EXPECT_FALSE(clicks.pressed());
    }
}

TEST_F(ClickHandlerTest, ButtonsOutsideTheAcceptedListAreIgnored) {
    moveTo(30, 30);
    // Right is not an accepted button by default, so both calls report unhandled, no capture
    // starts and nothing clicks.
    EXPECT_FALSE(press(Button::Right));
    EXPECT_FALSE(release(Button::Right));
    EXPECT_EQ(clicked, 0);

    // Once Right is accepted, the handler records which button started the drag, and only that
    // button's release ends the drag and clicks.
    clicks.setAcceptedButtons({Button::Left, Button::Right});
    press(Button::Right);
    EXPECT_EQ(clicks.pressedButton(), Button::Right);
    EXPECT_FALSE(release(Button::Left));  // not the button that started the drag
    EXPECT_TRUE(clicks.dragging());
    release(Button::Right);
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(clicks.pressedButton(), MouseEvent::kNoButton);
}

TEST_F(ClickHandlerTest, DoubleClickIsReportedSeparately) {
    int doubles = 0;
    clicks.onDoubleClick.connect([&](UIComponent& c, MouseEvent& e) {
        EXPECT_EQ(&c, button.get());
        EXPECT_EQ(e.button, Button::Left);
        ++doubles;
    });
    clickAt(30, 30);
    ui->doubleClick(Button::Left);
    release();
    EXPECT_EQ(doubles, 1);
    // Middle is not in the accepted list, so this double click is not reported and the count stays
    // at 1.
    ui->doubleClick(Button::Middle);
    EXPECT_EQ(doubles, 1);
}

TEST_F(ClickHandlerTest, LosingTheCaptureWhileDraggingEndsTheDragWithoutAClick) {
    struct Case {
        const char* name;
        std::function<void(ClickHandlerTest&)> takeCapture;
    };
    const Case cases[] = {
        {"window ends the capture", [](ClickHandlerTest& t) { t.ui->endCapture(); }},
        {"another component captures",
         [](ClickHandlerTest& t) { t.ui->beginCapture(t.root(), false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dragEnds = clicked = 0;
        moveTo(30, 30);
        press();
        // This takes the capture away while the left button is still down. The drag must end at
        // once, and the later release must neither end it a second time nor click.
        c.takeCapture(*this);
        EXPECT_EQ(dragEnds, 1);
        EXPECT_FALSE(clicks.dragging());
        EXPECT_FALSE(clicks.pressed());
        EXPECT_EQ(clicks.pressedButton(), MouseEvent::kNoButton);
        release();
        EXPECT_EQ(dragEnds, 1);
        EXPECT_EQ(clicked, 0);
        // The second case leaves the capture on the root, so it is freed here before the next case
        // presses the button again.
        ui->endCapture();
    }
}

TEST_F(ClickHandlerTest, DetachingInTheMiddleOfADragEndsItOnce) {
    moveTo(30, 30);
    press();
    // Detaching mid-press ends the drag and frees the capture. The later move and release then
    // reach no handler, which keeps dragEnds at 1 and clicked at 0.
    clicks.detach();
    EXPECT_EQ(dragEnds, 1);
    EXPECT_FALSE(clicks.dragging());
    EXPECT_EQ(ui->captureOwner(), nullptr);
    moveTo(35, 35);
    release();
    EXPECT_EQ(dragEnds, 1);
    EXPECT_EQ(clicked, 0);
    EXPECT_EQ(clicks.target(), nullptr);
}

TEST_F(ClickHandlerTest, AttachingToAnotherComponentLeavesTheFirst) {
    auto other = box(100, 100, 40, 40);
    settle();
    clicks.attach(other);
    clickAt(30, 30);
    EXPECT_EQ(clicked, 0);
    clickAt(110, 110);
    EXPECT_EQ(clicked, 1);
}

TEST_F(ClickHandlerTest, RemovingTheDraggedComponentEndsTheDragAndFreesThePointer) {
    moveTo(30, 30);
    press();
    // Removing the captured component must end the drag and free the pointer at once, before any
    // layout runs.
    button->removeFromParent();
    EXPECT_EQ(dragEnds, 1);
    EXPECT_EQ(ui->captureOwner(), nullptr);
    // The tree is laid out again without the button before the release arrives.
    settle();
    release();
    EXPECT_EQ(clicked, 0);
}

TEST_F(ClickHandlerTest, AHandlerDestroyedByItsOwnSubscriberStopsQuietly) {
    auto other = box(100, 100, 40, 40);
    settle();
    auto handler = std::make_unique<ClickHandler>();
    handler->attach(other);
    // The subscriber destroys the handler from inside the handler's own press notification. The
    // press must then unwind without leaving the capture held.
    handler->onPressedChanged.connect([&](UIComponent&, MouseEvent&) { handler.reset(); });
    moveTo(110, 110);
    press();
    EXPECT_EQ(handler, nullptr);
    EXPECT_EQ(ui->captureOwner(), nullptr);
    release();
    // The fixture's handler on the button still clicks after the other handler has been destroyed.
    clickAt(30, 30);
    EXPECT_EQ(clicked, 1);
}

TEST(DragHandlerTest, ReportsMovesWhileDraggingAndCallsItsHooks) {
    struct Slider : DragHandler {
        void dragStarted() override { calls.push_back("start"); }
        void dragMoved(MouseEvent& e) override {
            // delta.x is the distance from the previous pointer position: 25 - 5 = 20, then 60 -
            // 25 = 35.
            calls.push_back("move " + std::to_string(int(e.delta.x)));
        }
        void dragEnded() override { calls.push_back("end"); }
        std::vector<std::string> calls;
    };
    InputFixture f;
    auto handle = f.box(0, 0, 20, 20);
    f.settle();
    Slider slider;
    slider.attach(handle);
    int drags = 0;
    slider.onDrag.connect([&](DragHandler& h, MouseEvent&) {
        EXPECT_EQ(&h, &slider);
        ++drags;
    });
    f.moveTo(40, 5);  // not over the handle: no drag
    f.moveTo(5, 5);
    f.press();
    f.moveTo(25, 5);
    f.moveTo(60, 5);
    f.release();
    // After the release no drag is running, so this move reaches neither onDrag nor dragMoved, and
    // drags counts only the two moves made while pressed.
    f.moveTo(70, 5);
    EXPECT_EQ(drags, 2);
    EXPECT_EQ(slider.calls, (std::vector<std::string>{"start", "move 20", "move 35", "end"}));
}

TEST(DragHandlerTest, ChildEventsCountOnlyWhenAccepted) {
    InputFixture f;
    auto row = f.box(0, 0, 100, 20);
    auto cell = f.box(10, 0, 20, 20, row);
    f.settle();
    DragHandler handler;
    handler.attach(row);
    f.moveTo(15, 5);
    // The press at (15,5) lands on cell, a child of row, and by default the handler on row ignores
    // it.
    EXPECT_FALSE(f.press());
    f.release();
    handler.setAcceptChildEvents(true);
    // With child events accepted, the same press on cell starts the drag, and the capture goes to
    // row rather than to cell.
    EXPECT_TRUE(f.press());
    EXPECT_EQ(f.ui->captureOwner(), row);
    f.release();
    EXPECT_FALSE(handler.dragging());
}

}  // namespace
}  // namespace cw::ui
