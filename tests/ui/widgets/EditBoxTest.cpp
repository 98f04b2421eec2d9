/*
 * Tests for EditBox and ScrollableEditBox that drive a headless host the way a user would. Keys,
 * characters and pointer moves go in through InputFixture. Results are read back as text, (start,
 * end, caret) triples, caret coordinates, clipboard contents and window pixels. EditBoxFixture
 * puts one focused box in the root and counts its text-change, enter and tab signals; withText
 * puts each test into a known text and caret. ClipboardWindow replaces the host window so copies
 * can be read and writes can be made to fail. ScrollingFixture holds a 100-unit scrollable field
 * for the scrolling and input-method checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/headless/HeadlessWindow.h"
#include "ui/core/UI.h"
#include "ui/core/UIRoot.h"
#include "ui/input/InputFixture.h"
#include "ui/input/KeyCodes.h"
#include "ui/style/Styles.h"
#include "ui/text/Label.h"
#include "ui/widgets/EditBox.h"
#include "ui/widgets/OsMenu.h"
#include "ui/widgets/ScrollableEditBox.h"
#include "ui/widgets/SnapinScroller.h"

namespace cw::ui {
namespace {

using testing::InputFixture;
using namespace modifier;

// U+1F941 (drum): one character, two UTF-16 units.
const std::u16string kDrum = u"\U0001F941";

// A headless window whose clipboard can be made to fail, as a locked system clipboard does.
class ClipboardWindow : public platform::HeadlessWindow {
public:
    using HeadlessWindow::HeadlessWindow;
    // Reads ignore failing: only writes can be made to fail.
    std::u16string clipboardText() override { return clipboard; }
    bool setClipboardText(const std::u16string& text) override {
        // A failed write leaves the earlier clipboard contents in place and reports false, so the
        // cut test can tell the box saw the failure.
        if (failing) return false;
        clipboard = text;
        return true;
    }
    // Public so a test can seed what Ctrl+V pastes and read what Ctrl+C wrote.
    std::u16string clipboard;
    bool failing = false;
};

// One edit box at (10, 10) in a 200 x 200 window, focused, driven through the host's keyboard,
// character and pointer entry points.
struct EditBoxFixture : InputFixture, ::testing::Test {
    // The window is swapped in before the box is added, so every clipboard call the box makes
    // reaches ClipboardWindow; settling after focus lets the focus take effect before a test's
    // first step.
    EditBoxFixture() {
        clipboardWindow = std::make_shared<ClipboardWindow>(ui);
        ui->setWindow(clipboardWindow);
        box->anchorLeftTop(10, 10);
        box->onTextChanged.connect([this](EditBox&) { ++textChanges; });
        box->onEnter.connect([this](EditBox&) { ++enters; });
        box->onTab.connect([this](EditBox&) { ++tabs; });
        root()->addChild(box);
        settle();
        ui->setFocus(box);
        settle();
    }

    // After setText the caret is at the end, so Left is pressed size - caret times: "snare" with
    // caret 0 takes five presses. The change counter is zeroed last so the set-up edits are not
    // counted.
    void withText(const std::u16string& text, int32_t caret) {
        box->setText(u"");
        box->setText(text);
        for (int32_t i = int32_t(text.size()); i > caret; --i) hit(key::kLeft);
        settle();
        textChanges = 0;
    }
    // A key pressed and released with the modifiers held.
    bool hit(int32_t keyCode, int32_t modifiers = 0) {
        // Modifiers are set before the key goes down and cleared after it comes up, so they never
        // leak into the next step; the result is keyDown's handled flag.
        ui->modifiersChanged(modifiers);
        const bool handled = ui->keyDown(keyCode);
        ui->keyUp(keyCode);
        ui->modifiersChanged(0);
        return handled;
    }
    void type(std::u16string_view units) {
        // One character call per UTF-16 unit, so a surrogate pair arrives as two separate calls.
        for (char16_t u : units) ui->character(u);
    }
    std::tuple<int32_t, int32_t, int32_t> selection() const {
        // The caret equals whichever end moved last: extending leftwards from 6 to 2 gives (2, 6,
        // 2).
        return {box->selectionStart(), box->selectionEnd(), box->caret()};
    }
    // Window position of the boundary before character i of a single-line text.
    float xOf(int32_t i) const {
        // Label left plus the advance of the first i units; this only matches the screen for
        // single-line text running left to right.
        return box->label()->windowBounds().left +
               box->measureText(std::u16string_view(box->text()).substr(0, i)).advance;
    }

    std::shared_ptr<EditBox> box = EditBox::create();
    std::shared_ptr<ClipboardWindow> clipboardWindow;
    int textChanges = 0;
    int enters = 0;
    int tabs = 0;
};

TEST_F(EditBoxFixture, ShiftArrowsExtendAndPlainArrowsCollapseTheSelection) {
    withText(u"abcdefgh", 3);
    hit(key::kRight, kShift);
    hit(key::kRight, kShift);
    // Anchor 3 stays put; two Shift+Right moves the caret to 5, and Shift+Left then shrinks the
    // selection to end at 4.
    EXPECT_EQ(selection(), std::tuple(3, 5, 5));
    hit(key::kLeft, kShift);
    EXPECT_EQ(selection(), std::tuple(3, 4, 4));

    withText(u"abcdefgh", 6);
    for (int i = 0; i < 4; ++i) hit(key::kLeft, kShift);
    // Four Shift+Left from 6 leave the anchor at 6 and the caret at 2, the start.
    EXPECT_EQ(selection(), std::tuple(2, 6, 2));
    hit(key::kLeft);
    EXPECT_EQ(selection(), std::tuple(2, 2, 2)) << "Left collapses to the start, no further";

    for (int i = 0; i < 4; ++i) hit(key::kRight, kShift);
    hit(key::kRight);
    EXPECT_EQ(selection(), std::tuple(6, 6, 6)) << "Right collapses to the end";

    // Shift+Home from 6 keeps 6 as the anchor and puts the caret at 0.
    hit(key::kHome, kShift);
    EXPECT_EQ(selection(), std::tuple(0, 6, 0));
    hit(key::kEnd);
    EXPECT_EQ(selection(), std::tuple(8, 8, 8));
    // "abcdefgh" is a single word, so the word step from 8 goes all the way to 0.
    hit(key::kLeft, kControl | kShift);
    EXPECT_EQ(selection(), std::tuple(0, 8, 0)) << "Ctrl+Shift+Left selects back over the word";
}

TEST_F(EditBoxFixture, UpAndDownInASingleLineBoxGoToTheEnds) {
    box->setMultiLine(false);
    withText(u"kick drum", 4);
    // In a single-line box, Up from 4 goes to 0, and Shift+Down then selects from 0 to the end at
    // 9.
    hit(key::kUp);
    EXPECT_EQ(box->caret(), 0);
    hit(key::kDown, kShift);
    EXPECT_EQ(selection(), std::tuple(0, 9, 9));
}

TEST_F(EditBoxFixture, BackspaceAndDeleteAtBothEnds) {
    struct Case {
        int32_t caret;
        int32_t key;
        std::u16string expected;
    };
    // The test expects exactly one change notification for each case, including the two where the
    // text stays "snare".
    const Case cases[] = {
        {0, key::kBackspace, u"snare"},  // nothing before the caret
        {5, key::kDelete, u"snare"},     // nothing after it
        {5, key::kBackspace, u"snar"},
        {0, key::kDelete, u"nare"},
    };
    for (const auto& c : cases) {
        withText(u"snare", c.caret);
        EXPECT_TRUE(hit(c.key)) << "the box takes the key even when nothing changes";
        EXPECT_EQ(box->text(), c.expected) << c.caret << " " << c.key;
        EXPECT_EQ(textChanges, 1);
    }
}

TEST_F(EditBoxFixture, TypingAndDeletingReplaceOnlyTheSelection) {
    // "kick 01" with the caret at 7: two Shift+Left select "01" (5..7), and typing "2" replaces
    // only those units.
    withText(u"kick 01", 7);
    hit(key::kLeft, kShift);
    hit(key::kLeft, kShift);
    type(u"2");
    EXPECT_EQ(box->text(), u"kick 2");
    // Shift+Left selects the "2" just typed, so Backspace removes it alone.
    hit(key::kLeft, kShift);
    hit(key::kBackspace);
    EXPECT_EQ(box->text(), u"kick ");
    hit(key::kHome);
    hit(key::kRight, kShift);
    hit(key::kDelete);
    EXPECT_EQ(box->text(), u"ick ");
}

TEST_F(EditBoxFixture, ControlCharactersAreIgnoredAndASurrogatePairIsOneCharacter) {
    withText(u"", 0);
    // U+0008, U+001B, U+007F and U+0090 are control characters and are dropped; U+00E9 is
    // printable and kept.
    type(u"a\u0008\u001b\u007f\u0090\u00e9");
    EXPECT_EQ(box->text(), u"a\u00e9");
    // The pair arrives one unit at a time, as the window's input method hands it over.
    type(kDrum + u"b");
    EXPECT_EQ(box->text(), u"a\u00e9" + kDrum + u"b");

    // Units are a=0, é=1, the drum pair=2..3, b=4; the caret starts at 5, the first Left crosses b
    // and the second crosses both halves of the pair.
    hit(key::kLeft);
    hit(key::kLeft);
    EXPECT_EQ(box->caret(), 2) << "one step over the pair";
    hit(key::kDelete);
    EXPECT_EQ(box->text(), u"a\u00e9b");
    // The pair is typed at caret 2 and a single Backspace removes both of its units.
    type(kDrum);
    hit(key::kBackspace);
    EXPECT_EQ(box->text(), u"a\u00e9b");
    // From 2, Shift+Right selects the one unit "b": (2, 3, 3).
    hit(key::kRight, kShift);
    EXPECT_EQ(selection(), std::tuple(2, 3, 3));
}

TEST_F(EditBoxFixture, BackspaceAndDeleteTakeAWholeConjunctOrEmojiSequence) {
    const std::u16string drum = u"\u0921\u094D\u0930\u092E";  // "drum" in Devanagari
    // Three pairs joined by two zero-width joiners: eight units that the test expects to behave as
    // one character.
    const std::u16string family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467";
    // drum is four units and family is eight, so the caret starts at the end, 12.
    withText(drum + family, int32_t(drum.size() + family.size()));
    hit(key::kBackspace);
    EXPECT_EQ(box->text(), drum) << "the family is one character";
    hit(key::kLeft);
    // The caret goes from 4 to 3, before U+092E, and Backspace then removes units 0..2 together.
    EXPECT_EQ(box->caret(), 3) << "one step back over the vowel-less ma";
    hit(key::kBackspace);
    EXPECT_EQ(box->text(), u"\u092E") << "the conjunct goes whole, all three units";
    hit(key::kDelete);
    EXPECT_EQ(box->text(), u"");
}

TEST_F(EditBoxFixture, MixedDirectionsPlaceCaretSelectionAndClicksOnTheShapedText) {
    box->setStyle<styles::SelectionBackgroundColor>(0xFF00FF00);
    // A Latin paragraph ending in an Arabic word: "Kick tabla".
    const std::u16string text = u"Kick \u0637\u0628\u0644\u0629";
    withText(text, 9);
    const float left = box->label()->windowBounds().left;
    const float kickEnd = box->measureText(u"Kick ").advance;
    // The shaped run gives the on-screen x of each logical index through xAt, used to aim the
    // clicks below.
    const graphics::GlyphRun shaped = box->layoutText(text);
    // Left walks back in logical order, which inside the Arabic word is rightwards on screen.
    std::vector<float> xs;
    // Five caret positions are recorded for logical indices 9, 8, 7, 6 and 5, in that order.
    for (int i = 0; i < 5; ++i) {
        xs.push_back(box->caretPoint().x);
        if (i < 4) hit(key::kLeft);
    }
    EXPECT_EQ(box->caret(), 5);
    EXPECT_NEAR(xs.front(), kickEnd, 1.0f) << "the end of the Arabic word is its left edge";
    // Only the three middle steps must move rightwards; index 5 returns to the Latin boundary, so
    // the last value drops back to kickEnd.
    for (size_t i = 1; i + 1 < xs.size(); ++i) EXPECT_GT(xs[i], xs[i - 1]);
    EXPECT_FLOAT_EQ(xs.back(), kickEnd) << "after the space, with the Latin text";

    // A click at the right end lands before the first Arabic letter, which stands there.
    const float y = box->label()->windowBounds().top + 5;
    // Half a unit inside the right end of the run is where the first Arabic letter is drawn, so
    // the click resolves to index 5.
    moveTo(left + shaped.advance - 0.5f, y);
    InputFixture::press();
    release();
    EXPECT_EQ(box->caret(), 5);
    // Just right of the screen x of index 7 resolves to 7.
    moveTo(left + shaped.xAt(7) + 0.5f, y);
    InputFixture::press();
    release();
    EXPECT_EQ(box->caret(), 7);

    // "k", the space and the first two Arabic letters: two stretches on screen, with the rest
    // of the Arabic word unselected between them.
    hit(key::kHome);
    // Home, then three Rights put the caret at 3; four Shift+Rights select "k", the space and the
    // first two Arabic letters (3..7).
    for (int i = 0; i < 3; ++i) hit(key::kRight);
    for (int i = 0; i < 4; ++i) hit(key::kRight, kShift);
    EXPECT_EQ(selection(), std::tuple(3, 7, 7));
    // A full redraw is forced so pixelAt reads the selection background set to 0xFF00FF00 at the
    // top of the test.
    window->invalidateAll();
    settle();
    const int row = int(box->label()->windowBounds().top);
    // Samples the label's top row at offsets from its left edge and compares against the selection
    // colour.
    auto selected = [&](float x) { return window->pixelAt(int(left + x), row) == 0xFF00FF00u; };
    EXPECT_TRUE(selected(box->measureText(u"Kic").advance + 1));
    EXPECT_TRUE(selected(kickEnd - 1));
    EXPECT_FALSE(selected(kickEnd + 1)) << "the end of the Arabic word is not selected";
    EXPECT_TRUE(selected(shaped.advance - 1)) << "its first letter is";
}

TEST_F(EditBoxFixture, PasteDropsTabsAndCarriageReturnsAndJoinsLinesInASingleLineBox) {
    // Holds a tab, a carriage return and a line feed, so each filtering rule is exercised by one
    // paste.
    clipboardWindow->clipboard = u"a\tb\r\nc";
    withText(u"", 0);
    EXPECT_TRUE(hit(key::letter('V'), kControl));
    EXPECT_EQ(box->text(), u"ab\nc") << "a multi-line box keeps the line feed";

    // Same clipboard into a single-line box: the line feed becomes a space, giving "ab c" with the
    // caret after it at 4.
    box->setMultiLine(false);
    withText(u"", 0);
    hit(key::letter('V'), kControl);
    EXPECT_EQ(box->text(), u"ab c");
    EXPECT_EQ(box->caret(), 4);
}

TEST_F(EditBoxFixture, CopyAndCutGoThroughTheWindowsClipboard) {
    withText(u"hello world", 11);
    // The word step from 11 selects "world" (6..11); copying leaves the text as it was.
    hit(key::kLeft, kControl | kShift);
    hit(key::letter('C'), kControl);
    EXPECT_EQ(clipboardWindow->clipboard, u"world");
    EXPECT_EQ(box->text(), u"hello world");

    // With writes failing, Ctrl+X must leave the text unchanged; once writes work again the same
    // cut removes "world".
    clipboardWindow->failing = true;
    hit(key::letter('X'), kControl);
    EXPECT_EQ(box->text(), u"hello world") << "a failed cut keeps the text";
    clipboardWindow->failing = false;
    hit(key::letter('X'), kControl);
    EXPECT_EQ(box->text(), u"hello ");

    hit(key::letter('A'), kControl);
    EXPECT_EQ(selection(), std::tuple(0, 6, 6));
}

TEST_F(EditBoxFixture, TheFocusedBoxTakesShortcutsBeforeTheMenuAndLeavesTabToNavigation) {
    auto other = EditBox::create();
    other->anchorLeftTop(10, 60);
    root()->addChild(other);
    // The tab scope on the root lets Tab move the focus from box to the second box placed at (10,
    // 60).
    root()->setTabScope(true);
    settle();
    ui->setFocus(box);

    auto menu = OsMenu::create();
    auto selectAll = menu->addChild(OsMenu::create(u"Select all"));
    // The menu binds Ctrl+A and Delete, the same keys the box uses, so any leak shows up in
    // menuCommands.
    selectAll->addShortcut({kControl, key::letter('A')});
    auto remove = menu->addChild(OsMenu::create(u"Delete"));
    remove->addShortcut({0, key::kDelete});
    int menuCommands = 0;
    selectAll->onSelected.connect([&](OsMenu&) { ++menuCommands; });
    remove->onSelected.connect([&](OsMenu&) { ++menuCommands; });
    // As the native window does: the menu sees only the keys the host left unhandled.
    auto keyThroughWindow = [&](int32_t keyCode, int32_t mods) {
        // The menu is asked only when the box reports the key unhandled.
        if (!hit(keyCode, mods)) matchShortcut(*menu, mods, keyCode);
    };

    withText(u"clap", 4);
    keyThroughWindow(key::letter('A'), kControl);
    keyThroughWindow(key::kDelete, 0);
    // No menu item binds Ctrl+S, so this press cannot raise menuCommands whichever way the box
    // answers.
    keyThroughWindow(key::letter('S'), kControl);
    EXPECT_EQ(menuCommands, 0);
    EXPECT_EQ(box->text(), u"") << "Ctrl+A selected the text and Delete removed it";

    // Tab is announced and moves the focus on, and never reaches the menu.
    keyThroughWindow(key::kTab, 0);
    EXPECT_EQ(ui->focused(), other) << "Tab moves the focus to the next box";
    EXPECT_EQ(tabs, 1);
    EXPECT_EQ(menuCommands, 0);

    // Without the focus the same keys reach the menu.
    ui->setFocus(nullptr);
    keyThroughWindow(key::letter('A'), kControl);
    EXPECT_EQ(menuCommands, 1);
}

TEST_F(EditBoxFixture, EnterEmitsInASingleLineBoxAndBreaksTheLineOtherwise) {
    withText(u"ab", 1);
    // The fixture's box starts multi-line, so Enter inserts a line feed and onEnter stays silent.
    hit(key::kEnter);
    EXPECT_EQ(box->text(), u"a\nb");
    EXPECT_EQ(enters, 0);
    box->setMultiLine(false);
    // In single-line mode Enter fires onEnter once and leaves the text "a\nb".
    hit(key::kEnter);
    EXPECT_EQ(box->text(), u"a\nb");
    EXPECT_EQ(enters, 1);
}

TEST_F(EditBoxFixture, AReadOnlyBoxLeavesKeysAndCharactersAlone) {
    withText(u"808", 3);
    box->setEditable(false);
    settle();
    // Read-only also makes the box unfocusable; Backspace then comes back unhandled and the typed
    // 'x' is not inserted.
    EXPECT_FALSE(box->focusable());
    EXPECT_FALSE(hit(key::kBackspace));
    ui->character(u'x');
    EXPECT_EQ(box->text(), u"808");
}

TEST_F(EditBoxFixture, PressAndDragPlaceTheCaretAndSelect) {
    withText(u"kick drum", 0);
    const float y = box->label()->windowBounds().top + 5;
    // One unit right of boundary 5 still resolves to 5.
    moveTo(xOf(5) + 1, y);
    InputFixture::press();
    release();
    EXPECT_EQ(selection(), std::tuple(5, 5, 5)) << "a press lands on the nearest boundary";

    // Press just left of boundary 1 and drag just right of 4: anchor 1, caret 4.
    moveTo(xOf(1) - 1, y);
    InputFixture::press();
    moveTo(xOf(4) + 1, y);
    EXPECT_EQ(selection(), std::tuple(1, 4, 4));
    // Dragging to x = 500, far past the text, ends the selection at 9, the text's length.
    moveTo(500, y);
    release();
    EXPECT_EQ(selection(), std::tuple(1, 9, 9)) << "past the end clamps to the text";

    // Shift is held through the press so it extends from anchor 1 rather than starting a new
    // selection.
    ui->modifiersChanged(kShift);
    moveTo(xOf(2), y);
    InputFixture::press();
    release();
    ui->modifiersChanged(0);
    EXPECT_EQ(selection(), std::tuple(1, 2, 2)) << "Shift+press moves the caret end";

    ui->doubleClick(MouseEvent::Button::Left);
    EXPECT_EQ(selection(), std::tuple(0, 9, 9)) << "a double click selects everything";
}

TEST_F(EditBoxFixture, TheCaretBlinksOnlyWhileTheBoxAndTheWindowHaveTheFocus) {
    withText(u"hat", 3);
    EXPECT_TRUE(box->caretVisible());
    // The test expects the caret shown through 499 time units, hidden by 519 and shown again by
    // 1019.
    advance(499);
    EXPECT_TRUE(box->caretVisible());
    advance(20);
    EXPECT_FALSE(box->caretVisible());
    advance(500);
    EXPECT_TRUE(box->caretVisible());

    // At 1619 the caret is expected hidden, so the typed "s" must show it at once.
    advance(600);
    ASSERT_FALSE(box->caretVisible());
    type(u"s");
    settle();
    EXPECT_TRUE(box->caretVisible()) << "typing shows the caret at once";

    ui->windowFocusLost();
    settle();
    EXPECT_FALSE(box->caretVisible());
    advance(500);
    EXPECT_FALSE(box->caretVisible());
    ui->windowFocusGained();
    settle();
    EXPECT_TRUE(box->caretVisible()) << "back in the window, the caret shows at once";

    // The text is "hats" with the caret at 4; Shift+Left selects 3..4, and losing the focus
    // collapses the selection to 4.
    hit(key::kLeft, kShift);
    ui->setFocus(nullptr);
    advance(20);
    EXPECT_FALSE(box->caretVisible());
    EXPECT_EQ(selection(), std::tuple(4, 4, 4)) << "losing the focus collapses to the end";
}

TEST_F(EditBoxFixture, TheCaretIsDrawnInTheTextColourAndBlinksOff) {
    // Red text colour on an empty box; the caret is then the only red thing in the label.
    box->setStyle<styles::TextColor>(0xFFFF0000);
    withText(u"", 0);
    window->invalidateAll();
    settle();
    const graphics::Point label = box->label()->windowBounds().topLeft();
    // The caret's pixel is taken at the label's left edge, 5 rows down from its top.
    const int x = int(std::floor(label.x));
    const int y = int(label.y) + 5;
    EXPECT_EQ(window->pixelAt(x, y), 0xFFFF0000u);
    // 600 units later the caret is expected to be blinked off, so that pixel is no longer red.
    advance(600);
    EXPECT_NE(window->pixelAt(x, y), 0xFFFF0000u);
}

TEST(EditBox, AnEmptyBoxIsOneMWideAndOneLineHigh) {
    // Uses a bare InputFixture with no focus or signals, only layout.
    testing::InputFixture f;
    auto box = EditBox::create();
    box->anchorLeftTop(0, 0);
    f.root()->addChild(box);
    f.settle();
    EXPECT_EQ(box->width(), std::ceil(box->measureText(u"M").advance));
    EXPECT_EQ(box->height(), box->style<styles::TextLineHeight>());
    box->setMinLines(3);
    box->setMinChars(4);
    f.settle();
    // The ceiling is taken of four M advances together, not of each M: width = ceil(4 × advance).
    EXPECT_EQ(box->width(), std::ceil(4 * box->measureText(u"M").advance));
    EXPECT_EQ(box->height(), 3 * box->style<styles::TextLineHeight>());
}

// A 100-unit ScrollableEditBox holding text far wider than itself.
struct ScrollingFixture : InputFixture, ::testing::Test {
    ScrollingFixture() {
        field->setFixedSize(100, 20);
        field->anchorLeftTop(10, 10);
        root()->addChild(field);
        settle();
        // The focus is set before the text, so setText scrolls to the caret it leaves at the end.
        ui->setFocus(field->editBox());
        field->setText(u"a long sample name that does not fit");
        settle();
    }
    // Where the caret sits inside the visible part of the scroller.
    float caretInView() {
        const auto& box = field->editBox();
        // Converts the caret from label to window coordinates and subtracts the scroller's left
        // edge: 0..100 means visible.
        return box->label()->toWindow(box->caretPoint()).x - field->scroller()->windowBounds().left;
    }
    std::shared_ptr<ScrollableEditBox> field = ScrollableEditBox::create();
};

TEST_F(ScrollingFixture, TheCaretStaysInViewAwayFromTheEdges) {
    // A negative position means the content is shifted left so the end of the long text can be
    // seen.
    EXPECT_LT(field->scroller()->position(), 0) << "setText scrolled to the caret at the end";
    // At the end of the text the scroller cannot go further: the caret sits at the right edge,
    // still inside the view.
    EXPECT_GT(caretInView(), 100 - EditBox::kCaretViewMargin);
    EXPECT_LT(caretInView(), 100);

    // Raw keyDown with no keyUp or modifier changes, unlike hit.
    ui->keyDown(key::kHome);
    settle();
    EXPECT_EQ(field->scroller()->position(), 0);
    EXPECT_NEAR(caretInView(), 0, 1);

    for (int i = 0; i < 30; ++i) ui->keyDown(key::kRight);
    settle();
    // After 30 Rights the caret must stay at least kCaretViewMargin from both edges of the
    // 100-unit view, within one unit.
    EXPECT_GE(caretInView(), EditBox::kCaretViewMargin - 1);
    EXPECT_LE(caretInView(), 100 - EditBox::kCaretViewMargin + 1);
}

TEST_F(ScrollingFixture, InputMethodsAreToldWhereTheCaretIsWhileTheBoxHasTheFocus) {
    const auto& box = field->editBox();
    ui->keyDown(key::kHome);
    for (int i = 0; i < 30; ++i) ui->keyDown(key::kRight);
    settle();
    // The rectangle for input methods must match the drawn caret in window coordinates and be one
    // line high.
    const auto caret = box->textInputCaret();
    ASSERT_TRUE(caret);
    const graphics::Point drawn = box->label()->toWindow(box->caretPoint());
    EXPECT_EQ(caret->left, drawn.x);
    EXPECT_EQ(caret->top, drawn.y);
    EXPECT_EQ(caret->height(), box->style<styles::TextLineHeight>());
    EXPECT_GT(caret->left, field->scroller()->windowBounds().left);
    EXPECT_LT(caret->left, field->scroller()->windowBounds().right);
    // Only the focused box reports a caret; the root reports none.
    EXPECT_EQ(ui->root()->textInputCaret(), std::nullopt);

    ui->setFocus(nullptr);
    settle();
    EXPECT_EQ(box->textInputCaret(), std::nullopt);
}

TEST_F(ScrollingFixture, APressAnywhereOverTheBoxReachesTheEditBox) {
    ui->setFocus(nullptr);
    field->setText(u"");
    settle();
    // (100, 25) lies inside the field's 100 x 20 area at (10, 10), but with empty text it is far
    // to the right of any glyph.
    clickAt(100, 25);
    EXPECT_EQ(ui->focused(), field->editBox());
}

TEST_F(EditBoxFixture, CtrlZTakesBackTheBoxsOwnEditsAndATypedRunIsOne) {
    withText(u"kit", 3);
    // " one" forms one typed run; Left ends the run, "X" starts a new one, and the paste is a step
    // of its own.
    type(u" one");
    hit(key::kLeft);
    type(u"X");
    clipboardWindow->clipboard = u"[p]";
    hit('V', kControl);
    EXPECT_EQ(box->text(), u"kit onX[p]e");
    EXPECT_TRUE(hit('Z', kControl));
    EXPECT_EQ(box->text(), u"kit onXe");
    hit('Z', kControl);
    EXPECT_EQ(box->text(), u"kit one") << "the moved caret ended the typed run";
    hit('Z', kControl);
    EXPECT_EQ(box->text(), u"kit");
    hit('Z', kControl);
    // "kit" came from setText inside withText, so undo stops there.
    EXPECT_EQ(box->text(), u"kit") << "nothing before the value it was given";
    // Both Ctrl+Shift+Z and Ctrl+Y redo, stepping forward through the same history.
    hit('Z', kControl | kShift);
    EXPECT_EQ(box->text(), u"kit one");
    hit('Y', kControl);
    EXPECT_EQ(box->text(), u"kit onXe");
    type(u"!");
    hit('Y', kControl);
    EXPECT_EQ(box->text(), u"kit onX!e") << "a new edit drops what could be redone";
    // setText clears the history, so undo leaves "fresh".
    box->setText(u"fresh");
    hit('Z', kControl);
    EXPECT_EQ(box->text(), u"fresh");
}

// An assistive tool's edits go the typing way: each is an undo step, the caret follows, and the
// window hears of the text and caret changes; a read-only box or a range past the end refuses.
TEST_F(EditBoxFixture, AccessibleTextEditsAsTypingWould) {
    // "kick " plus the two-unit drum is 7 units; caret 7 is the end.
    withText(u"kick " + kDrum, 7);
    std::vector<AccessibleChange> changes;
    base::ScopedConnection listening = ui->onAccessibleChanged.connect(
        [&](UIComponent& c, AccessibleChange change) {
            // Only changes reported for this box are kept.
            if (&c == box.get()) changes.push_back(change);
        });
    AccessibleText* text = box->accessibleText();
    ASSERT_TRUE(text);
    EXPECT_EQ(box->accessibleRole(), AccessibleRole::TextField);
    EXPECT_EQ(text->accessibleTextContent(), u"kick " + kDrum);

    // Replaces "kick" (0..4); the tab is dropped, leaving "snaredrum", and the caret lands after
    // the nine inserted units.
    EXPECT_TRUE(text->replaceAccessibleText(0, 4, u"snare\tdrum"));
    EXPECT_EQ(box->text(), u"snaredrum " + kDrum);
    EXPECT_EQ(text->accessibleCaret(), 9);
    EXPECT_NE(std::find(changes.begin(), changes.end(), AccessibleChange::Text), changes.end());
    EXPECT_NE(std::find(changes.begin(), changes.end(), AccessibleChange::Caret), changes.end());

    // Selecting "snare" through the accessible interface makes the next typed character replace
    // it.
    EXPECT_TRUE(text->setAccessibleSelection(0, 5));
    EXPECT_EQ(text->accessibleSelection(), (std::pair<int32_t, int32_t>{0, 5}));
    type(u"X");
    EXPECT_EQ(box->text(), u"Xdrum " + kDrum);
    // Two undos: the first removes the typed "X", the second the accessible replacement.
    hit('Z', kControl);
    EXPECT_EQ(box->text(), u"snaredrum " + kDrum);
    hit('Z', kControl);
    EXPECT_EQ(box->text(), u"kick " + kDrum);

    // End 99 lies past the text and is refused; after setEditable(false) even an empty range at 0
    // is refused, and the text is unchanged.
    EXPECT_FALSE(text->replaceAccessibleText(3, 99, u"x"));
    box->setEditable(false);
    EXPECT_FALSE(text->replaceAccessibleText(0, 0, u"x"));
    EXPECT_EQ(box->text(), u"kick " + kDrum);
    EXPECT_EQ(box->accessibleStates() & kAccessibleEditable, 0u);
}

}  // namespace
}  // namespace cw::ui
