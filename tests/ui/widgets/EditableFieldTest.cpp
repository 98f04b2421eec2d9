/*
 * Tests an in-place text field that shows its value in a label, or an italic placeholder when the
 * value is empty, and swaps that label for a focused edit box when clicked. The fixture places one
 * field and records each text passed to onEditFinished in finished. Each test can therefore check
 * both what is on screen and which commits were reported. Input goes through the fixture's click,
 * move, key and timing helpers, and settle is called after each step before any result is read.
 */
#include <gtest/gtest.h>

#include "ui/core/UI.h"
#include "ui/core/UIRoot.h"
#include "ui/input/InputFixture.h"
#include "ui/input/KeyCodes.h"
#include "ui/style/Styles.h"
#include "ui/text/Label.h"
#include "ui/widgets/EditBox.h"
#include "ui/widgets/HoverFadeContainer.h"
#include "ui/widgets/EditableField.h"
#include "ui/widgets/ScrollableEditBox.h"

namespace cw::ui {
namespace {

// A field at (20, 20), 120 units wide at most, in a 200 x 200 window.
struct FieldFixture : testing::InputFixture, ::testing::Test {
    // onEditFinished is connected before the field joins the root, so every commit in a test lands
    // in finished. The closing settle means every test starts from a laid-out field.
    FieldFixture() {
        field->setPlaceholder(u"Title");
        field->setMaximumWidth(120);
        field->anchorLeftTop(20, 20);
        field->onEditFinished.connect(
            [this](EditableField&, const std::u16string& text) { finished.push_back(text); });
        root()->addChild(field);
        settle();
    }
    void clickField() {
        // Clicks 5 units inside the top-left corner of the field's window bounds, so the press
        // lands on the field however wide its current value makes it.
        const auto b = field->windowBounds();
        clickAt(b.left + 5, b.top + 5);
        settle();
    }
    void type(std::u16string_view units) {
        // Sends the text one UTF-16 unit at a time as character events to whatever has focus.
        for (char16_t u : units) ui->character(u);
        settle();
    }
    // The TextItalic style is what tells the placeholder apart from a real value on the label.
    bool labelItalic() const { return field->displayLabel()->style<styles::TextItalic>(); }

    std::shared_ptr<EditableField> field = EditableField::create();
    std::vector<std::u16string> finished;
};

TEST_F(FieldFixture, AnEmptyValueShowsThePlaceholderInItalics) {
    EXPECT_EQ(field->displayLabel()->text(), u"Title");
    EXPECT_TRUE(labelItalic());
    field->setValue(u"Drums");
    settle();
    EXPECT_EQ(field->displayLabel()->text(), u"Drums");
    EXPECT_FALSE(labelItalic());
    EXPECT_TRUE(finished.empty()) << "setValue never reports an edit";
}

TEST_F(FieldFixture, AClickOpensTheEditorWithEverythingSelectedAndEnterCommits) {
    field->setValue(u"Drums");
    settle();
    clickField();
    // ASSERT stops the test here, because every later check on the edit box is meaningless if no
    // editor opened.
    ASSERT_TRUE(field->editing());
    EXPECT_EQ(field->displayLabel()->visibility(), Visibility::Hidden);
    EXPECT_EQ(ui->focused(), field->editBox());
    EXPECT_EQ(field->editBox()->selectionStart(), 0);
    // A selection from 0 to 5 covers all five units of "Drums", so typed text replaces the whole
    // value rather than inserting into it.
    EXPECT_EQ(field->editBox()->selectionEnd(), 5);

    type(u"Kits");
    // The label follows the typed text while editing, even though it stays hidden until the edit
    // ends.
    EXPECT_EQ(field->displayLabel()->text(), u"Kits");
    ui->keyDown(key::kEnter);
    settle();
    EXPECT_FALSE(field->editing());
    EXPECT_EQ(finished, std::vector<std::u16string>{u"Kits"});
    EXPECT_EQ(field->value(), u"Kits");
    EXPECT_EQ(field->displayLabel()->visibility(), Visibility::Visible);
    EXPECT_NE(ui->focused(), field->editBox());
}

TEST_F(FieldFixture, EscapeRestoresAndAnUnchangedEnterReportsNothing) {
    // Escape drops "Perc" and keeps "Drums". The second edit types nothing and presses Enter, and
    // because the text still equals the value, nothing is reported, so finished stays empty across
    // both edits.
    field->setValue(u"Drums");
    clickField();
    type(u"Perc");
    ui->keyDown(key::kEscape);
    settle();
    EXPECT_FALSE(field->editing());
    EXPECT_EQ(field->value(), u"Drums");
    EXPECT_EQ(field->displayLabel()->text(), u"Drums");

    clickField();
    ui->keyDown(key::kEnter);
    settle();
    EXPECT_FALSE(field->editing());
    EXPECT_TRUE(finished.empty());
}

TEST_F(FieldFixture, APressOutsideCommitsAndDoesNothingElse) {
    // pressesBelow stays 0 only if the press that ends editing is consumed and never bubbles to
    // the box below.
    int pressesBelow = 0;
    auto below = box(0, 150, 200, 50);
    below->pointerSignal(MouseEvent::ButtonDown, UIComponent::kBubbling).connect([&](MouseEvent&) {
        ++pressesBelow;
    });
    settle();
    clickField();
    type(u"Loops");
    ASSERT_TRUE(field->editing());
    // (100, 170) lies inside the box spanning y 150 to 200 and outside the field.
    clickAt(100, 170);
    settle();
    EXPECT_FALSE(field->editing());
    EXPECT_EQ(finished, std::vector<std::u16string>{u"Loops"});
    EXPECT_EQ(pressesBelow, 0);
}

TEST_F(FieldFixture, LosingTheWindowFocusCommits) {
    clickField();
    type(u"Keys");
    ui->windowFocusLost();
    settle();
    EXPECT_FALSE(field->editing());
    EXPECT_EQ(finished, std::vector<std::u16string>{u"Keys"});
}

TEST_F(FieldFixture, UpDownAndCtrlSpaceDoNothingInAFieldWithAnyModifier) {
    // Taken by the field, so they reach neither the caret nor the window's shortcuts.
    field->setValue(u"Bass");
    clickField();
    // With all of "Bass" selected, Right then Left leave the caret at 3 with no selection. From
    // there, any leaked Up, Down or Ctrl+Space would visibly move the caret or change the
    // selection.
    ui->keyDown(key::kRight);
    ui->keyDown(key::kLeft);
    // Each set of held modifiers is tried in turn. Ctrl+Space is only sent when the set includes
    // Control.
    const int32_t held[] = {0, modifier::kShift, modifier::kControl, modifier::kAlt,
                            modifier::kShift | modifier::kControl};
    for (const int32_t modifiers : held) {
        ui->modifiersChanged(modifiers);
        EXPECT_TRUE(typeKey(key::kUp)) << modifiers;
        EXPECT_TRUE(typeKey(key::kDown)) << modifiers;
        if (modifiers & modifier::kControl) {
            EXPECT_TRUE(typeKey(key::kSpace)) << modifiers;
        }
        // Modifiers are released before the caret is checked, so the next round starts with none
        // held.
        ui->modifiersChanged(0);
        EXPECT_EQ(field->editBox()->caret(), 3) << modifiers;
        EXPECT_EQ(field->editBox()->selectionStart(), 3) << modifiers;
        EXPECT_EQ(field->editBox()->selectionEnd(), 3) << modifiers;
    }
    EXPECT_TRUE(field->editing());
}

TEST_F(FieldFixture, TheHighlightFadesInWhileThePointerIsOverTheField) {
    // The fade timing follows from the checks: partway at 25 ms, full by 65 ms, and fully gone 60
    // ms after the pointer leaves.
    const auto& highlight = field->hoverHighlight();
    EXPECT_EQ(highlight->opacity(), 0) << "starts hidden, without fading";
    const auto b = field->windowBounds();
    moveTo(b.left + 3, b.top + 3);
    advance(25);
    EXPECT_GT(highlight->opacity(), 0);
    EXPECT_LT(highlight->opacity(), 1);
    advance(40);
    EXPECT_EQ(highlight->opacity(), 1);
    const auto label = field->displayLabel()->windowBounds();
    // The highlight spans exactly the label's horizontal extent, taken from the label's window
    // bounds.
    EXPECT_EQ(highlight->windowBounds().left, label.left);
    EXPECT_EQ(highlight->width(), label.right - label.left);
    moveTo(190, 190);
    advance(60);
    EXPECT_EQ(highlight->opacity(), 0);
}

TEST_F(FieldFixture, ALongValueIsElidedToTheMaximumWidth) {
    field->setValue(u"A very long bank title that cannot fit in the field at all");
    settle();
    // The label is cut to stay within the 120-unit maximum width set in the fixture.
    EXPECT_TRUE(field->displayLabel()->isElided());
    EXPECT_LE(field->displayLabel()->width(), 120);
}

TEST_F(FieldFixture, ACutValueShowsWholeInATooltipAfterThePointerRests) {
    const std::u16string long_ = u"A very long bank title that cannot fit in the field at all";
    struct Case {
        const char* name;
        std::u16string value;
        bool tooltip;
    };
    // Both cases reuse the same field. Moving away at the end of each case hides the tooltip, so
    // the next case starts without one.
    const Case cases[] = {{"a cut value", long_, true}, {"a value that fits", u"Kits", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->setValue(c.value);
        settle();
        const auto b = field->windowBounds();
        moveTo(b.left + 5, b.top + 5);
        // Half the delay is too early. A further full delay brings the rest to 1.5 delays in all,
        // which is past it.
        advance(Label::kTooltipDelay / 2);
        EXPECT_FALSE(field->tooltip()) << "not before the pointer rested";
        advance(Label::kTooltipDelay);
        ASSERT_EQ(bool(field->tooltip()), c.tooltip);
        if (c.tooltip) {
            // The tooltip's first child must be a Label holding the whole, uncut value.
            const auto text = std::dynamic_pointer_cast<Label>(field->tooltip()->children().at(0));
            ASSERT_TRUE(text);
            EXPECT_EQ(text->text(), c.value);
        }
        moveTo(190, 190);
        settle();
        EXPECT_FALSE(field->tooltip()) << "leaving the field hides it";
    }
    // Clicking to edit hides it as well.
    field->setValue(long_);
    settle();
    const auto b = field->windowBounds();
    moveTo(b.left + 5, b.top + 5);
    // Resting for twice the delay makes sure the tooltip is up before the click that should hide
    // it.
    advance(2 * Label::kTooltipDelay);
    ASSERT_TRUE(field->tooltip());
    clickField();
    EXPECT_TRUE(field->editing());
    EXPECT_FALSE(field->tooltip());
}

}  // namespace
}  // namespace cw::ui
