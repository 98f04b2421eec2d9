// Keyboard focus from presses, Tab navigation in tab scopes, and key events on the focus path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputFixture.h"

namespace cw::ui {
namespace {

using testing::InputFixture;

class FocusTest : public ::testing::Test, public InputFixture {
protected:
    // Returns a 40 by 20 box that can take the focus.
    std::shared_ptr<UIComponent> field(float x, float y,
                                       const std::shared_ptr<UIComponent>& parent = nullptr) {
        auto f = box(x, y, 40, 20, parent);
        f->setFocusable(true);
        return f;
    }
    // Shift is reported before the Tab and cleared afterwards, so later keys carry no modifiers.
    void shiftTab() {
        ui->modifiersChanged(modifier::kShift);
        typeKey(key::kTab);
        ui->modifiersChanged(0);
    }
};

TEST_F(FocusTest, APressFocusesTheFirstFocusableComponentOnItsWay) {
    // panel (focusable) > label; toolbar (keepsFocus) > tool; field elsewhere.
    auto panel = box(0, 0, 100, 60);
    panel->setFocusable(true);
    auto label = box(10, 10, 30, 20, panel);
    auto toolbar = box(0, 100, 100, 30);
    toolbar->setKeepsFocus(true);
    auto tool = box(10, 5, 20, 20, toolbar);
    tool->setFocusable(true);  // still inside the toolbar's reach: it takes the focus itself
    auto input = field(120, 10);
    auto deaf = field(120, 40);
    deaf->setReceivesMouse(false);
    settle();

    struct Case {
        const char* name;
        graphics::Point at;
        std::shared_ptr<UIComponent> focusedAfter;
    };
    // A press focuses the first focusable component on the way up from the component it hits:
    // (15,15) hits label, so its focusable parent panel takes the focus. A press on the toolbar's
    // empty part leaves the focus where it was. Empty space, or a field that ignores the mouse,
    // gives the focus to the root.
    const Case cases[] = {
        {"a plain label inside a focusable panel", {15, 15}, panel},
        {"a focusable field", {125, 15}, input},
        {"the keepsFocus toolbar's empty part", {80, 110}, input},
        {"a focusable tool inside the toolbar", {15, 110}, tool},
        {"empty space", {180, 180}, root()},
        {"a field that does not receive the mouse", {125, 45}, root()},
    };
    ui->setFocus(input);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that expects input focuses it first, because the previous case moved the focus
        // away.
        if (c.focusedAfter == input) ui->setFocus(input);
        clickAt(c.at.x, c.at.y);
        EXPECT_EQ(ui->focused(), c.focusedAfter);
    }
}

TEST_F(FocusTest, AHandledPressStillFocusesTheComponentThatHandledIt) {
    auto outer = field(0, 0);
    auto inner = box(5, 5, 10, 10, outer);
    inner->setFocusable(true);
    settle();
    // The inner box marks the press handled while it bubbles, and the focus must still go to
    // inner.
    inner->pointerSignal(MouseEvent::ButtonDown, UIComponent::kBubbling).connect([](MouseEvent& e) {
        e.handled = true;
    });
    clickAt(8, 8);
    EXPECT_EQ(ui->focused(), inner);
}

TEST_F(FocusTest, FocusChangesSendLostThenGained) {
    auto a = field(0, 0);
    auto b = field(0, 30);
    settle();
    std::vector<std::string> log;
    for (auto [c, name] : {std::pair{a, "a"}, std::pair{b, "b"}})
        for (FocusEvent::Type type : {FocusEvent::Gained, FocusEvent::Lost})
            c->focusSignal(type, UIComponent::kBubbling)
                .connect([&log, name = std::string(name)](FocusEvent& e) {
                    log.push_back(name + (e.type == FocusEvent::Gained ? " gained" : " lost"));
                });
    // The root's capturing listener runs before the target's own listener, which is why each "root
    // sees" entry comes before the matching "gained".
    root()->focusSignal(FocusEvent::Gained, UIComponent::kCapturing).connect([&](FocusEvent& e) {
        log.push_back("root sees " + std::string(e.target == a ? "a" : "b"));
    });
    int changes = 0;
    ui->onFocusChanged.connect([&](const std::shared_ptr<UIComponent>&) { ++changes; });
    ui->setFocus(a);
    // Focusing a when it already has the focus sends no events and is not counted as a change, so
    // three calls give two changes.
    ui->setFocus(a);
    ui->setFocus(b);
    EXPECT_EQ(log, (std::vector<std::string>{"root sees a", "a gained", "a lost", "root sees b",
                                             "b gained"}));
    EXPECT_EQ(changes, 2);

    // A focused component that leaves the tree loses the focus.
    b->removeFromParent();
    EXPECT_EQ(ui->focused(), nullptr);
}

TEST_F(FocusTest, TabCyclesThroughTheScopeInTreeOrderAndShiftTabGoesBack) {
    auto outside = field(150, 150);
    auto scope = box(0, 0, 140, 140);
    scope->setTabScope(true);
    auto f1 = field(0, 0, scope);
    auto f2 = field(0, 30, scope);
    box(0, 60, 40, 20, scope);  // not focusable
    auto group = box(0, 90, 140, 40, scope);
    // f3 sits inside a plain group with no tab scope of its own, and Tab still reaches it right
    // after f2 in tree order.
    auto f3 = field(50, 0, group);
    settle();

    ui->setFocus(f1);
    std::vector<std::shared_ptr<UIComponent>> order;
    // Starting from f1, four Tabs visit f2, then f3, then wrap to f1, then f2, skipping the box
    // that cannot take the focus.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(typeKey(key::kTab));
        order.push_back(ui->focused());
    }
    EXPECT_EQ(order, (std::vector<std::shared_ptr<UIComponent>>{f2, f3, f1, f2}));
    order.clear();
    // Starting from f2, Shift+Tab walks back to f1, wraps round to f3, then reaches f2.
    for (int i = 0; i < 3; ++i) {
        shiftTab();
        order.push_back(ui->focused());
    }
    EXPECT_EQ(order, (std::vector<std::shared_ptr<UIComponent>>{f1, f3, f2}));
}

TEST_F(FocusTest, TabSkipsHiddenItems) {
    auto scope = box(0, 0, 200, 200);
    scope->setTabScope(true);
    auto first = field(0, 0, scope);
    auto hidden = field(0, 30, scope);
    auto hiddenParent = box(0, 60, 50, 50, scope);
    field(0, 0, hiddenParent);
    auto collapsedParent = box(60, 60, 50, 50, scope);
    field(0, 0, collapsedParent);
    auto last = field(120, 0, scope);
    hidden->setVisible(false);
    hiddenParent->setVisible(false);
    collapsedParent->setVisible(false, true);
    settle();

    // Each skipped item stands between first and last in tree order.
    ui->setFocus(first);
    // Neither the hidden field nor the fields under the hidden and collapsed parents can take the
    // focus, so Tab goes from first straight to last, then wraps back to first.
    typeKey(key::kTab);
    EXPECT_EQ(ui->focused(), last);
    typeKey(key::kTab);
    EXPECT_EQ(ui->focused(), first);
}

TEST_F(FocusTest, TabOutsideAnyScopeIsReportedUnhandled) {
    auto a = field(0, 0);
    field(0, 30);
    settle();
    int unhandledKeyDowns = 0;
    // Only KeyDown is subscribed here, so the cast to KeyEvent matches the event's real type.
    ui->onUnhandledEvent(KeyEvent::KeyDown).connect([&](UIEvent& e) {
        auto& key = static_cast<KeyEvent&>(e);
        EXPECT_EQ(key.keyCode, key::kTab);
        ++unhandledKeyDowns;
    });
    ui->setFocus(a);
    // No tab scope surrounds a, so Tab moves nothing, reports unhandled and reaches the
    // unhandled-event signal once.
    EXPECT_FALSE(typeKey(key::kTab));
    EXPECT_EQ(ui->focused(), a);
    EXPECT_EQ(unhandledKeyDowns, 1);
}

TEST_F(FocusTest, AFieldThatHandlesTabKeepsTheFocus) {
    auto scope = box(0, 0, 200, 200);
    scope->setTabScope(true);
    auto editor = field(0, 0, scope);
    field(0, 30, scope);
    settle();
    editor->keySignal(KeyEvent::KeyDown, UIComponent::kBubbling).connect([](KeyEvent& e) {
        // Marking Tab handled while it bubbles stops navigation, so editor keeps the focus.
        if (e.keyCode == key::kTab) e.handled = true;
    });
    ui->setFocus(editor);
    EXPECT_TRUE(typeKey(key::kTab));
    EXPECT_EQ(ui->focused(), editor);
}

TEST_F(FocusTest, KeysTravelTheFocusPathAndCarryModifiersAndCharacters) {
    auto panel = box(0, 0, 100, 100);
    auto input = field(10, 10, panel);
    settle();
    std::vector<std::string> log;
    panel->keySignal(KeyEvent::Character, UIComponent::kCapturing).connect([&](KeyEvent& e) {
        log.push_back("panel captures " + std::to_string(int(e.character)));
    });
    input->keySignal(KeyEvent::Character, UIComponent::kBubbling).connect([&](KeyEvent& e) {
        log.push_back("input gets " + std::to_string(int(e.character)) + " mods " +
                      std::to_string(e.modifiers));
        e.handled = true;
    });
    input->keySignal(KeyEvent::ModifiersChanged, UIComponent::kBubbling).connect([&](KeyEvent& e) {
        log.push_back("modifiers " + std::to_string(e.modifiers));
    });

    EXPECT_FALSE(ui->character(u'x'));  // nothing focused yet
    ui->setFocus(input);
    ui->modifiersChanged(modifier::kShift | modifier::kControl);
    ui->modifiersChanged(modifier::kShift | modifier::kControl);  // unchanged: nothing
    EXPECT_TRUE(ui->character(u'X'));
    // The log shows the combined Shift and Control mask as 3 and the code of 'X' as 88. The
    // panel's capturing listener sees the character before input's bubbling listener handles it.
    EXPECT_EQ(log, (std::vector<std::string>{"modifiers 3", "panel captures 88",
                                             "input gets 88 mods 3"}));

    // While a component holds the capture, keys go to it instead of the focus.
    std::vector<int32_t> captured;
    panel->keySignal(KeyEvent::KeyDown, UIComponent::kBubbling).connect([&](KeyEvent& e) {
        captured.push_back(e.keyCode);
    });
    // Escape goes to panel even though input holds the focus, because the capture takes precedence
    // over the focus path until endCapture.
    ui->beginCapture(panel, false);
    ui->keyDown(key::kEscape);
    ui->endCapture();
    EXPECT_EQ(captured, (std::vector<int32_t>{key::kEscape}));
}

}  // namespace
}  // namespace cw::ui
