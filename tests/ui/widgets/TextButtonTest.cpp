/*
 * Tests TextButton's visual states and input handling. Colours come from styles set on the root
 * for the normal, hovered, pressed and toggled states. A click counts only on release over the
 * button. A disabled button ignores the mouse and is drawn through a layer paint. The keyboard can
 * activate a focused button, and keyboard focus differs from focus given by a click. The tests
 * also cover icon placement, scale and tint, and collapsing empty parts. Every style gets a
 * distinct colour, so each assertion shows which style was chosen. The fixture counts clicks
 * through the clicked signal.
 */
#include <gtest/gtest.h>

#include "ui/core/UiTestSupport.h"
#include "ui/input/KeyCodes.h"
#include "ui/resources/VectorDrawing.h"
#include "ui/text/Label.h"
#include "ui/widgets/ListContainer.h"
#include "ui/widgets/TextButton.h"

namespace cw::ui {
namespace {

using testing::HostFixture;

// Every state has its own colour, so a comparison cannot pass by accident because two states share
// one.
constexpr graphics::Color kNormal = 0xFF101010, kHovered = 0xFF202020, kClicked = 0xFF303030;
constexpr graphics::Color kText = 0xFFEEEEEE, kHoverText = 0xFF0000FF, kToggledText = 0xFF00FF00;

// A 100 x 30 button at (10, 10) in a window whose styles give every state its own colour.
class TextButtonTest : public ::testing::Test, public HostFixture {
protected:
    void SetUp() override {
        root()->setFixedSize(300, 200);
        // The styles are set on the root rather than on the button, so these tests rely on the
        // button and its label reading them through the tree.
        root()->setStyle<TextButton::BackgroundColor>(kNormal);
        root()->setStyle<TextButton::HoveredBackgroundColor>(kHovered);
        root()->setStyle<TextButton::ClickedBackgroundColor>(kClicked);
        root()->setStyle<TextButton::ToggledTextColor>(kToggledText);
        root()->setStyle<styles::TextColor>(kText);
        root()->setStyle<styles::TextColorHover>(kHoverText);
        button->setFixedSize(100, 30);
        // The margins place the button at (10, 10). Point (50, 20) is inside it and (200, 150) is
        // well outside.
        button->setMargins(10, 0, 0, 10);
        root()->addChild(button);
        button->clicked().connect([this](UIComponent&, MouseEvent&) { ++clicks; });
        ui->validate();
    }
    void pointAt(float x, float y) {
        ui->pointerMove(x, y);
        // Validating after the move lets the hover change restyle the button before anything is
        // checked.
        ui->validate();
    }
    // The colour is read from the label, because the label's resolved text colour is what changes
    // with hover and toggle state.
    graphics::Color labelColour() const { return button->label()->style<styles::TextColor>(); }

    std::shared_ptr<TextButton> button = TextButton::create(u"Apply");
    int clicks = 0;
};

TEST_F(TextButtonTest, NormalHoveredAndPressedStatesTakeTheirColours) {
    EXPECT_EQ(button->backgroundColor(), kNormal);
    EXPECT_EQ(labelColour(), kText);
    pointAt(50, 20);
    EXPECT_TRUE(button->hovered());
    EXPECT_EQ(button->backgroundColor(), kHovered);
    EXPECT_EQ(labelColour(), kHoverText);
    EXPECT_EQ(ui->cursor()->shape(), Cursor::Shape::Hand);
    ui->buttonDown(MouseEvent::Button::Left);
    ui->validate();
    EXPECT_EQ(button->backgroundColor(), kClicked);
    ui->buttonUp(MouseEvent::Button::Left);
    ui->validate();
    // The click is counted on release. The pointer is still over the button, so the background
    // goes back to hovered, not normal.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->backgroundColor(), kHovered);
    pointAt(200, 150);
    EXPECT_EQ(button->backgroundColor(), kNormal);
    EXPECT_EQ(labelColour(), kText);
}

TEST_F(TextButtonTest, ReleaseAwayFromTheButtonIsNoClick) {
    pointAt(50, 20);
    ui->buttonDown(MouseEvent::Button::Left);
    pointAt(200, 150);
    ui->buttonUp(MouseEvent::Button::Left);
    EXPECT_EQ(clicks, 0);
    // Pressing inside and releasing outside gives no click and leaves the button not pressed.
    EXPECT_FALSE(button->pressed());
}

TEST_F(TextButtonTest, ToggledButtonShowsTheTextColourAsBackground) {
    button->setToggled(true);
    ui->validate();
    // A toggled button swaps roles: its background takes the text colour, and its label takes the
    // toggled text colour.
    EXPECT_EQ(button->backgroundColor(), kText);
    EXPECT_EQ(labelColour(), kToggledText);
    pointAt(50, 20);
    EXPECT_EQ(button->backgroundColor(), kText);
    // When hovered, the label takes the hover text colour over the toggled one, but the background
    // stays the text colour.
    EXPECT_EQ(labelColour(), kHoverText);
}

TEST_F(TextButtonTest, DisabledButtonIgnoresTheMouseAndDrawsThroughTheDisabledMatrix) {
    // Focusability follows the enabled state: the button is focusable only while enabled.
    button->setFocusableWhenEnabled(true);
    EXPECT_TRUE(button->focusable());
    button->setEnabled(false);
    ui->validate();
    EXPECT_FALSE(button->focusable());
    ASSERT_TRUE(button->hasLayerPaint());
    // Disabling adds a layer paint whose colour matrix is the disabled style, and re-enabling
    // removes it again.
    EXPECT_EQ(button->layerPaint().colorMatrix, button->style<styles::DisabledColorMatrix>());
    pointAt(50, 20);
    ui->buttonDown(MouseEvent::Button::Left);
    ui->buttonUp(MouseEvent::Button::Left);
    EXPECT_FALSE(button->hovered());
    EXPECT_EQ(clicks, 0);
    button->setEnabled(true);
    ui->validate();
    EXPECT_FALSE(button->hasLayerPaint());
    EXPECT_TRUE(button->focusable());
}

TEST_F(TextButtonTest, EnterOrSpaceClickAFocusedEnabledButton) {
    button->setFocusableWhenEnabled(true);
    ui->setFocus(button);
    EXPECT_TRUE(ui->keyDown(key::kEnter));
    EXPECT_TRUE(ui->keyDown(key::kSpace));
    // Enter and Space are handled as clicks. Any other key goes unhandled and adds no click.
    EXPECT_FALSE(ui->keyDown(key::letter('A')));
    EXPECT_EQ(clicks, 2);
    button->setEnabled(false);
    ui->setFocus(button);
    // Once disabled, a button gets no click from Enter, even if focus is forced onto it.
    ui->keyDown(key::kEnter);
    EXPECT_EQ(clicks, 2);
}

TEST_F(TextButtonTest, KeyboardFocusHighlightsButAClickDoesNot) {
    button->setFocusableWhenEnabled(true);
    pointAt(50, 20);
    ui->buttonDown(MouseEvent::Button::Left);
    ui->buttonUp(MouseEvent::Button::Left);
    EXPECT_EQ(ui->focused(), button);
    // A mouse click gives the button focus but no keyboard highlight.
    EXPECT_FALSE(button->keyboardHighlight());
    // The pointer moves away first, so the hovered background checked below can come only from the
    // keyboard highlight.
    pointAt(200, 150);
    ui->setFocus(nullptr);
    // Focus is cleared and then set again, so that the focus arrives from setFocus and not from
    // the click.
    ui->setFocus(button);
    ui->validate();
    EXPECT_TRUE(button->keyboardHighlight());
    EXPECT_EQ(button->backgroundColor(), kHovered);
    ui->setFocus(nullptr);
    EXPECT_FALSE(button->keyboardHighlight());
}

TEST_F(TextButtonTest, IconPositionOrdersAndOrientsTheRow) {
    struct Case {
        int32_t position;
        bool iconFirst;
        int32_t orientation;
    };
    button->setIconName("icons/drag.vec");
    // Left and above put the icon first in the inner row; right and below put it second. Left and
    // right use a horizontal row, above and below a vertical one.
    for (const Case& c : {Case{TextButton::IconLeft, true, ListContainer::Horizontal},
                          Case{TextButton::IconRight, false, ListContainer::Horizontal},
                          Case{TextButton::IconAbove, true, ListContainer::Vertical},
                          Case{TextButton::IconBelow, false, ListContainer::Vertical}}) {
        button->setIconPosition(c.position);
        ui->validate();
        const auto& row = *button->innerRow();
        EXPECT_EQ(row.orientation(), c.orientation) << c.position;
        EXPECT_EQ(row.children()[c.iconFirst ? 0 : 1], button->iconSlot()) << c.position;
        const float iconAt = c.orientation == ListContainer::Horizontal
                                 ? button->iconSlot()->position().x
                                 : button->iconSlot()->position().y;
        const float labelAt = c.orientation == ListContainer::Horizontal
                                  ? button->label()->position().x
                                  : button->label()->position().y;
        // Both the child order and the laid-out coordinate along the row's axis are checked.
        EXPECT_EQ(iconAt < labelAt, c.iconFirst) << c.position;
    }
}

TEST_F(TextButtonTest, IconIsScaledSpacedAndTintedLikeTheText) {
    root()->setStyle<styles::TextLineHeight>(18);
    button->setIconName("icons/drag.vec");
    ui->validate();
    // The icon scale follows the text line height: with a line height of 18 it is 1.75 × 18 / 27 ≈
    // 1.167.
    EXPECT_FLOAT_EQ(button->iconDrawing()->drawScale(), 1.75f * 18 / 27);
    EXPECT_EQ(button->innerRow()->spacing(), 6);
    EXPECT_EQ(button->iconSlot()->visibility(), Visibility::Visible);
    EXPECT_TRUE(button->iconDrawing()->overrideColorEnabled());
    EXPECT_EQ(button->iconDrawing()->overrideColor(), kText);
    pointAt(50, 20);
    // The icon is tinted with the label's current text colour, including the hover colour.
    EXPECT_EQ(button->iconDrawing()->overrideColor(), kHoverText);
    button->setIconColour(0xFFFF0000);
    // An explicit icon colour replaces the text tint right away, without a validate.
    EXPECT_EQ(button->iconDrawing()->overrideColor(), 0xFFFF0000u);
}

TEST_F(TextButtonTest, EmptyTextAndNoIconCollapseLabelAndSlot) {
    button->setText(u"");
    ui->validate();
    EXPECT_EQ(button->label()->visibility(), Visibility::Collapsed);
    // With empty text and no icon, both the label and the icon slot collapse, so the row takes no
    // space.
    EXPECT_EQ(button->iconSlot()->visibility(), Visibility::Collapsed);
    button->setIconSize(16, 16);
    ui->validate();
    // Setting an icon size alone, with no icon name, makes the slot visible at that size.
    EXPECT_EQ(button->iconSlot()->visibility(), Visibility::Visible);
    EXPECT_EQ(button->iconSlot()->size(), (graphics::Size{16, 16}));
}

}  // namespace
}  // namespace cw::ui
