/*
 * Checks showPopup and PopupHost, a layer placed over the window, or over the component named by
 * the PopupRoot style. It centres its content, fills with the given background colour and keeps
 * pointer and key input from reaching what is underneath. The fixture fills the window with a
 * focusable field and focuses it before each popup, so tests can check that focus moves into the
 * popup and returns on close. Flags choose closing on an outside press or on window focus loss,
 * click-through, and skipping either fade. Closing fades the host out, then removes it.
 */
#include <gtest/gtest.h>

#include "ui/core/FindHovered.h"
#include "ui/core/UiTestSupport.h"
#include "ui/input/ClickHandler.h"
#include "ui/input/KeyCodes.h"
#include "ui/style/Styles.h"
#include "ui/widgets/PopupHost.h"

namespace cw::ui {
namespace {

using testing::HostFixture;
using testing::makeProbe;

// A window of 300 x 200 with a focusable field under where the popup appears.
class PopupHostTest : public ::testing::Test, public HostFixture {
protected:
    void SetUp() override {
        root()->setFixedSize(300, 200);
        field->setFocusable(true);
        root()->addChild(field);
        content->setHorizontalAlignment(Alignment::Center);
        content->setVerticalAlignment(Alignment::Center);
        ui->validate();
        ui->setFocus(field);
    }
    // The last argument is the background colour, read back from backgroundColor in the first
    // test.
    std::shared_ptr<PopupHost> show(int32_t flags) {
        auto popup = showPopup(field, content, flags, 0x80000000);
        ui->validate();
        return popup;
    }
    std::shared_ptr<UIComponent> hitAt(graphics::Point p) const {
        // Returns the component that would take the pointer at p, searching from the root.
        return FindHovered(p, true).run(root());
    }
    void advance(uint32_t ms) {
        // Steps time in pieces of at most kTickInterval + 1 ms, validating after each piece rather
        // than once at the end.
        for (uint32_t end = now + ms; now < end;) {
            now = std::min(end, now + UI::kTickInterval + 1);
            ui->validate();
        }
    }

    std::shared_ptr<UIComponent> field = makeProbe(300, 200);
    std::shared_ptr<UIComponent> content = makeProbe(100, 50);
};

TEST_F(PopupHostTest, CoversTheWindowAndBlocksWhatIsUnderneath) {
    auto popup = show(0);
    EXPECT_EQ(popup->parent(), root());
    EXPECT_EQ(popup->size(), (graphics::Size{300, 200}));
    EXPECT_EQ(popup->backgroundColor(), 0x80000000u);
    // The 100 x 50 content is centred in 300 x 200: ((300 - 100) / 2, (200 - 50) / 2) = (100, 75).
    EXPECT_EQ(content->position(), (graphics::Point{100, 75}));
    EXPECT_EQ(hitAt({10, 10}), popup);
    EXPECT_EQ(hitAt({150, 100}), content);
}

TEST_F(PopupHostTest, OutsidePressClosesWithoutApplyingAndReachesNothingUnderneath) {
    int fieldPresses = 0, applied = 0;
    field->pointerSignal(MouseEvent::ButtonDown, UIComponent::kBubbling).connect([&](MouseEvent&) {
        ++fieldPresses;
    });
    // The content applies its change on a click of its own.
    ClickHandler apply;
    apply.attach(content);
    apply.onClick.connect([&](UIComponent&, MouseEvent&) { ++applied; });
    auto popup = show(PopupHost::CloseOnOutsidePress);
    // A middle press outside neither closes the popup nor is handled, while a right press does
    // both. Neither press reaches the field below, and the content's click handler never runs.
    for (auto button : {MouseEvent::Button::Middle, MouseEvent::Button::Right}) {
        ui->pointerMove(10, 10);
        const bool handled = ui->buttonDown(button);
        ui->buttonUp(button);
        EXPECT_EQ(popup->closing(), button == MouseEvent::Button::Right);
        EXPECT_EQ(handled, button == MouseEvent::Button::Right);
    }
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(fieldPresses, 0);
    // The close takes the content out of the host straight away, before the fade-out ends.
    EXPECT_EQ(content->parent(), nullptr);
}

TEST_F(PopupHostTest, PressInsideTheContentKeepsThePopup) {
    auto popup = show(PopupHost::CloseOnOutsidePress);
    ui->pointerMove(150, 100);
    ui->buttonDown(MouseEvent::Button::Left);
    ui->buttonUp(MouseEvent::Button::Left);
    EXPECT_FALSE(popup->closing());
}

TEST_F(PopupHostTest, ModalPopupBlocksPointerAndKeysOfTheContentUnderIt) {
    int fieldEvents = 0;
    // The field listens for presses, wheel, pointer entry and key downs. None of them arrive while
    // the modal popup is up.
    for (auto type : {MouseEvent::ButtonDown, MouseEvent::Wheel, MouseEvent::Enter})
        field->pointerSignal(type, UIComponent::kBubbling).connect([&](MouseEvent&) {
            ++fieldEvents;
        });
    field->keySignal(KeyEvent::KeyDown, UIComponent::kBubbling).connect([&](KeyEvent&) {
        ++fieldEvents;
    });
    auto popup = show(0);
    ui->pointerMove(10, 10);
    ui->buttonDown(MouseEvent::Button::Left);
    ui->buttonUp(MouseEvent::Button::Left);
    ui->wheel(0, -1);
    ui->keyDown(key::letter('A'));
    EXPECT_EQ(fieldEvents, 0);
    EXPECT_FALSE(popup->closing());
}

TEST_F(PopupHostTest, EscapeClosesUnlessTheContentTakesIt) {
    auto popup = show(0);
    auto box = makeProbe(20, 20);
    box->setFocusable(true);
    content->addChild(box);
    ui->validate();
    ui->setFocus(box);
    auto takesEscape =
        box->keySignal(KeyEvent::KeyDown, UIComponent::kBubbling).connect([](KeyEvent& e) {
            e.handled = true;
        });
    // The focused box marks Escape as handled, so the popup stays open.
    EXPECT_TRUE(ui->keyDown(key::kEscape));
    EXPECT_FALSE(popup->closing());
    takesEscape.disconnect();
    popup->setClosesOnEscape(false);
    EXPECT_TRUE(ui->keyDown(key::kEscape)) << "held by the modal popup, though nothing took it";
    EXPECT_FALSE(popup->closing());
    popup->setClosesOnEscape(true);
    EXPECT_TRUE(ui->keyDown(key::kEscape));
    EXPECT_TRUE(popup->closing());
    // Closing hands focus back to the field that was focused before the popup opened.
    EXPECT_EQ(ui->focused(), field);
}

TEST_F(PopupHostTest, TabStaysInsideThePopup) {
    auto popup = show(0);
    auto first = makeProbe(20, 20), second = makeProbe(20, 20);
    for (const auto& c : {first, second}) {
        c->setFocusable(true);
        content->addChild(c);
    }
    ui->validate();
    ui->setFocus(first);
    // Tab wraps from the last focusable child in the content back to the first and never reaches
    // the field.
    ui->keyDown(key::kTab);
    EXPECT_EQ(ui->focused(), second);
    ui->keyDown(key::kTab);
    EXPECT_EQ(ui->focused(), first);
}

TEST_F(PopupHostTest, ClickThroughLeavesTheWindowUnderneathReachable) {
    show(PopupHost::ClickThrough);
    // With ClickThrough the host is passed over by hit testing, so the field is found at (10, 10).
    EXPECT_EQ(hitAt({10, 10}), field);
}

TEST_F(PopupHostTest, IsItsOwnFocusScopeAndGivesTheFocusBack) {
    auto popup = show(0);
    EXPECT_TRUE(popup->tabScope());
    // The host itself takes focus as soon as it is shown.
    EXPECT_EQ(ui->focused(), popup);
    popup->closePopup();
    EXPECT_EQ(ui->focused(), field);
}

TEST_F(PopupHostTest, ContentRemovingItselfClosesThePopup) {
    auto popup = show(0);
    int closed = 0;
    popup->onClosed.connect([&](PopupHost&) { ++closed; });
    // Taking the content away closes the host at once. onClosed fires once, and the host stops
    // taking the pointer while it fades out; after that it is removed.
    content->removeFromParent();
    EXPECT_TRUE(popup->closing());
    EXPECT_FALSE(popup->receivesMouse());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(hitAt({10, 10}), field);
    advance(100);
    EXPECT_EQ(popup->parent(), nullptr);
}

TEST_F(PopupHostTest, FadesInAndOutOver50Milliseconds) {
    auto popup = show(0);
    // The fade in starts from 0, is half done at 25 ms and has dropped its layer by 50 ms. The
    // fade-out mirrors it and removes the host at the end.
    EXPECT_EQ(popup->layerPaint().opacity, 0);
    const float half = std::floor(0.5f * 255) / 255;
    now += 25;
    ui->validate();
    EXPECT_FLOAT_EQ(popup->layerPaint().opacity, half);
    now += 25;
    ui->validate();
    EXPECT_FALSE(popup->hasLayerPaint());
    popup->closePopup();
    now += 25;
    ui->validate();
    EXPECT_EQ(popup->parent(), root());
    EXPECT_FLOAT_EQ(popup->layerPaint().opacity, half);
    now += 25;
    ui->validate();
    EXPECT_EQ(popup->parent(), nullptr);
}

TEST_F(PopupHostTest, NoFadeFlagsShowAndRemoveAtOnce) {
    // With both fades skipped, the host shows without a layer, and closePopup removes it and its
    // content at once.
    auto popup = show(PopupHost::NoFadeIn | PopupHost::NoFadeOut);
    EXPECT_FALSE(popup->hasLayerPaint());
    popup->closePopup();
    EXPECT_EQ(popup->parent(), nullptr);
    EXPECT_EQ(content->parent(), nullptr);
}

TEST_F(PopupHostTest, ClosesOnWindowFocusLossOnlyWhenAsked) {
    auto staying = show(0);
    ui->windowFocusLost();
    EXPECT_FALSE(staying->closing());
    staying->closePopup();
    auto leaving = show(PopupHost::CloseOnWindowFocusLost);
    ui->windowFocusLost();
    EXPECT_TRUE(leaving->closing());
}

TEST_F(PopupHostTest, PopupRootStyleChoosesTheLayer) {
    auto layer = makeProbe(150, 100);
    root()->addChild(layer);
    // Setting PopupRoot on the root to another component makes popups go into that layer and take
    // its 150 x 100 size.
    root()->setStyle<styles::PopupRoot>(layer);
    ui->validate();
    auto popup = show(0);
    EXPECT_EQ(popup->parent(), layer);
    EXPECT_EQ(popup->size(), (graphics::Size{150, 100}));
}

TEST_F(PopupHostTest, AnchorOutsideAnyWindowShowsNothing) {
    // A probe never added to the tree is in no window, so showPopup returns null.
    EXPECT_EQ(showPopup(makeProbe(), content, 0, 0), nullptr);
}

}  // namespace
}  // namespace cw::ui
