// Pointer events from the host's entry points: the path from the root to the target and back,
// hovering with enter and leave, the cursor, capture and the locked pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputFixture.h"
#include "ui/core/FileDragDropMetaModePayload.h"
#include "ui/style/Styles.h"

namespace cw::ui {
namespace {

using testing::InputFixture;
using Button = MouseEvent::Button;

class PointerDispatchTest : public ::testing::Test, public InputFixture {
protected:
    // Records every pointer event of `type` that reaches `c`, in both phases.
    void record(const std::shared_ptr<UIComponent>& c, const std::string& name,
                MouseEvent::Type type) {
        // Both phases are connected, so tests can check the order in which capturing and bubbling
        // reach each component.
        for (EventPhase phase : {EventPhase::Bubbling, EventPhase::Capturing})
            c->pointerSignal(type, phase).connect([this, name, phase](MouseEvent& e) {
                log.push_back({name, phase, e.localPosition, e.type, e.pointerSource});
            });
    }

    // Equality compares only name, phase and local position. Expected lists can therefore leave
    // type and source at their defaults, and the tests check those two fields by index instead.
    struct Entry {
        std::string name;
        EventPhase phase;
        graphics::Point local;
        MouseEvent::Type type = MouseEvent::Move;
        MouseEvent::PointerSource source = MouseEvent::PointerSource::Mouse;
        bool operator==(const Entry& o) const {
            return name == o.name && phase == o.phase && local == o.local;
        }
    };
    std::vector<Entry> log;
};

// outer sits at (10,10) and inner at (20,20) inside it. The pointer at (35,40) is therefore
// (25,30) for outer and (5,10) for inner.
TEST_F(PointerDispatchTest, PressTravelsFromTheRootDownAndBackUpWithLocalPositions) {
    auto outer = box(10, 10, 100, 100);
    auto inner = box(20, 20, 30, 30, outer);
    settle();
    record(root(), "root", MouseEvent::ButtonDown);
    record(outer, "outer", MouseEvent::ButtonDown);
    record(inner, "inner", MouseEvent::ButtonDown);
    int unhandled = 0;
    // When no handler sets handled, this signal fires once after dispatch. By then current is null
    // and target is the deepest component.
    ui->onUnhandledEvent(MouseEvent::ButtonDown).connect([&](UIEvent& e) {
        ++unhandled;
        EXPECT_EQ(e.current, nullptr);
        EXPECT_EQ(e.target, inner);
    });

    moveTo(35, 40);
    // press returns whether any handler marked the event handled; none does here.
    EXPECT_FALSE(press());
    const EventPhase capture = EventPhase::Capturing, bubble = EventPhase::Bubbling;
    EXPECT_EQ(log, (std::vector<Entry>{{"root", capture, {35, 40}},
                                       {"outer", capture, {25, 30}},
                                       {"inner", capture, {5, 10}},
                                       {"inner", bubble, {5, 10}},
                                       {"outer", bubble, {25, 30}},
                                       {"root", bubble, {35, 40}}}));
    EXPECT_EQ(unhandled, 1);

    // Handled while capturing at outer: inner never sees it, and nothing bubbles.
    log.clear();
    // Marking the event handled while capturing at outer stops dispatch there, so neither inner
    // nor any bubbling handler runs.
    outer->pointerSignal(MouseEvent::ButtonDown, capture).connect([](MouseEvent& e) {
        e.handled = true;
    });
    EXPECT_TRUE(press());
    EXPECT_EQ(log, (std::vector<Entry>{{"root", capture, {35, 40}}, {"outer", capture, {25, 30}}}));
    // Still 1: a handled event never reaches the unhandled signal.
    EXPECT_EQ(unhandled, 1);
}

TEST_F(PointerDispatchTest, AnEventThatDoesNotPropagateCannotBeHandled) {
    auto c = box(0, 0, 50, 50);
    settle();
    // Clearing propagates while capturing does not stop the bubbling handler from running. That
    // handler sees the flag cleared, so it leaves handled unset and press returns false.
    c->pointerSignal(MouseEvent::ButtonDown, UIComponent::kCapturing).connect([](MouseEvent& e) {
        e.propagates = false;
    });
    bool sawBubble = false;
    c->pointerSignal(MouseEvent::ButtonDown, UIComponent::kBubbling).connect([&](MouseEvent& e) {
        sawBubble = true;
        if (e.propagates) e.handled = true;
    });
    moveTo(10, 10);
    EXPECT_FALSE(press());
    EXPECT_TRUE(sawBubble);
}

// a covers x 0 to 50 and b covers x 100 to 150; only b sets a cursor.
TEST_F(PointerDispatchTest, HoverSendsLeaveAndEnterAndFollowsTheCursorStyle) {
    auto a = box(0, 0, 50, 50);
    auto b = box(100, 0, 50, 50);
    b->setStyle<styles::MouseCursor>(Cursor::get(Cursor::Shape::Hand));
    settle();
    record(a, "a", MouseEvent::Enter);
    record(a, "a", MouseEvent::Leave);
    record(b, "b", MouseEvent::Enter);
    std::vector<Cursor::Shape> cursors;
    ui->onCursorChanged.connect(
        [&](const std::shared_ptr<const Cursor>& c) { cursors.push_back(c->shape()); });

    moveTo(10, 10);
    EXPECT_EQ(ui->hovered(), a);
    moveTo(110, 10);
    EXPECT_EQ(ui->hovered(), b);
    // Six entries: a's Enter, a's Leave and b's Enter, each logged in two phases, next to each
    // other.
    ASSERT_EQ(log.size(), 6u);  // each event in both phases
    EXPECT_EQ(log[0].type, MouseEvent::Enter);
    EXPECT_EQ(log[2].type, MouseEvent::Leave);
    EXPECT_EQ(log[4].name, "b");
    // Entering a leaves the cursor as it was, so the only change reported is b's hand.
    EXPECT_EQ(cursors, (std::vector<Cursor::Shape>{Cursor::Shape::Hand}));

    // A style change of the hovered component reaches the window at once.
    b->setStyle<styles::MouseCursor>(Cursor::get(Cursor::Shape::Text));
    settle();
    EXPECT_EQ(ui->cursor()->shape(), Cursor::Shape::Text);

    // Starts true, so it ends true only if the handler runs and sees insideWindow false.
    bool outside = true;
    b->pointerSignal(MouseEvent::Leave, UIComponent::kBubbling).connect([&](MouseEvent& e) {
        outside = !e.insideWindow;
    });
    ui->pointerLeave();
    EXPECT_TRUE(outside);
    EXPECT_EQ(ui->hovered(), nullptr);
    // (-1,-1) is reported when the pointer has no position in the window.
    EXPECT_EQ(ui->mousePosition(), (graphics::Point{-1, -1}));
    EXPECT_EQ(ui->cursor()->shape(), Cursor::Shape::Arrow);
}

// The pointer rests at (120,120), over root. Moving mover to (100,100) puts the pointer inside it
// at local (20,20) without any host move.
TEST_F(PointerDispatchTest, ALayoutChangeUnderARestingPointerSendsASynthesizedMove) {
    auto mover = box(0, 0, 40, 40);
    mover->setStyle<styles::MouseCursor>(Cursor::get(Cursor::Shape::Move));
    settle();
    moveTo(120, 120);
    EXPECT_EQ(ui->hovered(), root());
    record(mover, "mover", MouseEvent::Enter);
    record(mover, "mover", MouseEvent::Move);
    graphics::Point delta{-1, -1};
    mover->pointerSignal(MouseEvent::Move, UIComponent::kBubbling).connect([&](MouseEvent& e) {
        delta = e.delta;
    });

    mover->anchorLeftTop(100, 100);
    settle();
    EXPECT_EQ(ui->hovered(), mover);
    // Four entries: Enter in both phases, then the synthesized Move in both.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].type, MouseEvent::Enter);
    EXPECT_EQ(log[2].type, MouseEvent::Move);
    EXPECT_EQ(log[2].source, MouseEvent::PointerSource::Synthesized);
    EXPECT_EQ(log[2].local, (graphics::Point{20, 20}));
    // The synthesized move has a zero delta, because the pointer itself did not move.
    EXPECT_EQ(delta, (graphics::Point{0, 0}));
    EXPECT_EQ(ui->cursor()->shape(), Cursor::Shape::Move);
}

// At UI scale 2, host coordinates are halved. (20,20) becomes (10,10) and (30,40) becomes (15,20),
// so the second move's delta is (10,20)/2 = (5,10). The first move reports (0,0).
TEST_F(PointerDispatchTest, MovesAndWheelCarryDeltasInComponentUnits) {
    ui->setUiScale(2);
    auto c = box(0, 0, 100, 100);
    settle();
    std::vector<graphics::Point> moves, wheels;
    c->pointerSignal(MouseEvent::Move, UIComponent::kBubbling).connect([&](MouseEvent& e) {
        moves.push_back(e.delta);
    });
    c->pointerSignal(MouseEvent::Wheel, UIComponent::kBubbling).connect([&](MouseEvent& e) {
        wheels.push_back(e.delta);
        EXPECT_EQ(e.button, MouseEvent::kNoButton);
        EXPECT_EQ(e.position, (graphics::Point{15, 20}));
    });
    ui->pointerMove(20, 20);
    ui->pointerMove(30, 40);
    // Wheel deltas pass through without scaling, unlike move deltas.
    ui->wheel(-0.25f, 1.5f);
    EXPECT_EQ(moves, (std::vector<graphics::Point>{{0, 0}, {5, 10}}));
    EXPECT_EQ(wheels, (std::vector<graphics::Point>{{-0.25f, 1.5f}}));
}

TEST_F(PointerDispatchTest, CaptureTakesEveryPointerEventAndLimitsHovering) {
    auto owner = box(0, 0, 50, 50);
    auto other = box(100, 100, 50, 50);
    settle();
    moveTo(10, 10);
    std::vector<std::pair<UIComponent*, bool>> changes;
    ui->onCaptureChanged.connect([&](const std::shared_ptr<UIComponent>& c, bool locked) {
        changes.push_back({c.get(), locked});
    });
    // The second argument false asks for a capture without locking the pointer.
    ui->beginCapture(owner, false);
    record(owner, "owner", MouseEvent::Move);
    record(owner, "owner", MouseEvent::CaptureLost);
    record(other, "other", MouseEvent::Move);

    moveTo(120, 120);
    // (120,120) is over other, which lies outside the owner's subtree, so nothing is hovered while
    // the capture holds.
    EXPECT_EQ(ui->hovered(), nullptr);  // outside the owner's subtree
    // Only owner gets the move, in both phases. owner sits at the origin, so its local position
    // equals the window position.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].name, "owner");
    EXPECT_EQ(log[1].local, (graphics::Point{120, 120}));

    // A new capture takes the pointer from the old owner, which hears about it.
    ui->beginCapture(other, false);
    EXPECT_EQ(log.back().type, MouseEvent::CaptureLost);
    EXPECT_EQ(log.back().name, "owner");
    ui->endCapture();
    EXPECT_EQ(ui->captureOwner(), nullptr);
    // Each owner is reported when it gains the capture, and null is reported when it loses it.
    // Taking the capture over yields null before the new owner.
    EXPECT_EQ(changes,
              (std::vector<std::pair<UIComponent*, bool>>{
                  {owner.get(), false}, {nullptr, false}, {other.get(), false}, {nullptr, false}}));
    // Hovering is not updated at endCapture; it waits for the next timer tick.
    advance(20);  // the next timer tick lets hovering follow the pointer again
    EXPECT_EQ(ui->hovered(), other);
}

// A window without a native pointer lock: the host puts the cursor back after every move.
class LockWindow : public platform::HeadlessWindow {
public:
    using HeadlessWindow::HeadlessWindow;
    // Records each warp the UI asks for and reports success, so the UI treats the warp as done.
    bool setMousePosition(graphics::Point p) override {
        warps.push_back(p);
        return true;
    }
    // Assigns true and returns it, so hiding always succeeds.
    bool hideCursor() override { return cursorHidden = true; }
    bool showCursor() override {
        cursorHidden = false;
        return true;
    }
    std::vector<graphics::Point> warps;
    bool cursorHidden = false;
};

// At scale 2, the press point (40,40) in window pixels is (20,20) in component units. A move to
// (50,36) differs by (10,-4), giving the delta (5,-2). Meanwhile the position stays at (20,20) and
// the window is warped back to (40,40).
TEST_F(PointerDispatchTest, ALockedPointerStaysWhereTheDragBeganAndReportsMovement) {
    ui->setUiScale(2);
    auto lockWindow = std::make_shared<LockWindow>(ui);
    ui->setWindow(lockWindow);
    auto knob = box(10, 10, 20, 20);
    settle();
    std::vector<graphics::Point> deltas;
    knob->pointerSignal(MouseEvent::Move, UIComponent::kBubbling).connect([&](MouseEvent& e) {
        deltas.push_back(e.delta);
    });
    ui->pointerMove(40, 40);
    // true asks for a locked capture, which hides the cursor on the window.
    ui->beginCapture(knob, true);
    EXPECT_TRUE(ui->pointerLocked());
    EXPECT_TRUE(lockWindow->cursorHidden);

    ui->pointerMove(50, 36);
    EXPECT_EQ(ui->mousePosition(), (graphics::Point{20, 20}));
    EXPECT_EQ(lockWindow->warps, (std::vector<graphics::Point>{{40, 40}}));
    EXPECT_EQ(deltas.back(), (graphics::Point{5, -2}));

    ui->endCapture();
    EXPECT_FALSE(ui->pointerLocked());
    EXPECT_FALSE(lockWindow->cursorHidden);

    // Touch and pen never lock the pointer.
    ui->setPointerSource(MouseEvent::PointerSource::TouchOrPen);
    ui->beginCapture(knob, true);
    EXPECT_FALSE(ui->pointerLocked());
    ui->endCapture();
}

}  // namespace
}  // namespace cw::ui

namespace cw::ui {
namespace {

// Each of the twelve entry points below is wrapped in exactly one begin and one end. The two
// window focus calls only emit their own signals.
TEST(HostEntryPoints, EachReportIsBracketedAndWindowFocusIsPassedOn) {
    testing::InputFixture f;
    std::vector<std::string> log;
    f.ui->onEventBegin.connect([&] { log.push_back("begin"); });
    f.ui->onEventEnd.connect([&] { log.push_back("end"); });
    f.ui->onWindowFocusGained.connect([&] { log.push_back("gained"); });
    f.ui->onWindowFocusLost.connect([&] { log.push_back("lost"); });
    const std::function<void(UI&)> reports[] = {
        [](UI& ui) { ui.pointerMove(5, 5); },
        [](UI& ui) { ui.buttonDown(MouseEvent::Button::Left); },
        [](UI& ui) { ui.buttonUp(MouseEvent::Button::Left); },
        [](UI& ui) { ui.doubleClick(MouseEvent::Button::Left); },
        [](UI& ui) { ui.wheel(0, 1); },
        [](UI& ui) { ui.pointerLeave(); },
        [](UI& ui) { ui.keyDown(key::kEnter); },
        [](UI& ui) { ui.keyUp(key::kEnter); },
        [](UI& ui) { ui.character(u'a'); },
        [](UI& ui) { ui.modifiersChanged(modifier::kAlt); },
        [](UI& ui) { ui.beginFileDrag(std::make_shared<FileDragDropMetaModePayload>()); },
        [](UI& ui) { ui.endMetaMode(); },
    };
    // The log is cleared before each report, so every report must produce its own begin and end
    // pair.
    for (const auto& report : reports) {
        log.clear();
        report(*f.ui);
        EXPECT_EQ(log, (std::vector<std::string>{"begin", "end"}));
    }
    log.clear();
    f.ui->windowFocusLost();
    f.ui->windowFocusGained();
    // No begin or end appears here, so focus changes are not bracketed.
    EXPECT_EQ(log, (std::vector<std::string>{"lost", "gained"}));
}

}  // namespace
}  // namespace cw::ui
