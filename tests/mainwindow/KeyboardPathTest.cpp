// The main window used with the keyboard alone: Tab and Shift+Tab from start-up through the
// bank's fields, the header image button, the grid and its column headers, the notices'
// buttons and the popups; the focus ring; Enter and Space on the focused control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainWindowHarness.h"
#include "mainwindow/ChangeFieldPopup.h"
#include "mainwindow/FilterBar.h"
#include "mainwindow/GridHeader.h"
#include "mainwindow/MetaDataPanel.h"
#include "mainwindow/NoticeStrip.h"
#include "ui/input/KeyCodes.h"
#include "ui/style/Styles.h"
#include "ui/widgets/EditBox.h"
#include "ui/widgets/EditableField.h"
#include "ui/widgets/ScrollableEditBox.h"
#include "ui/widgets/TextButton.h"

namespace cw::mainwindow {
namespace {

namespace key = ui::key;
namespace mod = ui::modifier;
using ComponentPtr = std::shared_ptr<ui::UIComponent>;

class KeyboardPathTest : public testing::MainWindowHarness {
protected:
    void addSamples(int count) {
        for (int n = 0; n < count; ++n) content("kit/s" + std::to_string(10 + n) + ".wav", wav());
        controller->addPath(filesFolder() / "kit");
        settle();
    }
    void tab(bool forward = true) { shortcut(forward ? 0 : mod::kShift, key::kTab); }
    void type(std::u16string_view text) {
        window->input().characters(text);
        settle();
    }
    const MetaDataPanel& panel() const { return *main->metaDataPanel(); }
    // The focused control, an editor counting as its field.
    ComponentPtr focusedStop() const {
        const auto focused = host->focused();
        for (const auto& field : {panel().titleField(), panel().authorField(),
                                  panel().descriptionField()})
            if (focused == field || focused == field->editBox()) return field;
        return focused;
    }
    ComponentPtr headerCell(size_t column) const {
        return main->grid()->header()->children().at(column);
    }
    // Every stop of the window from start-up, in Tab order.
    std::vector<ComponentPtr> windowStops() const {
        std::vector<ComponentPtr> stops{panel().titleField(), panel().authorField(),
                                        panel().descriptionField(),
                                        panel().setHeaderImageButton(),
                                        main->filterBar()->box()->editBox(), main->grid()};
        // The headers of the columns that sort (not the waveform's).
        for (const auto& cell : main->grid()->header()->children())
            if (cell->focusable()) stops.push_back(cell);
        return stops;
    }
};

TEST_F(KeyboardPathTest, TabAndShiftTabGoRoundTheWindowFromStartUp) {
    addSamples(3);
    ASSERT_EQ(host->focused(), nullptr);
    const std::vector<ComponentPtr> stops = windowStops();

    struct Case {
        const char* name;
        bool forward;
        std::vector<ComponentPtr> expected;
    };
    std::vector<ComponentPtr> forward = stops;
    forward.push_back(stops.front());  // round again
    std::vector<ComponentPtr> backward(stops.rbegin(), stops.rend());
    const Case cases[] = {
        {"Tab from start-up", true, forward},
        {"Shift+Tab from start-up", false, backward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A press on empty space of the window leaves no control focused, as at start-up.
        host->setFocus(nullptr);
        settle();
        std::vector<ComponentPtr> visited;
        for (size_t n = 0; n < c.expected.size(); ++n) {
            tab(c.forward);
            visited.push_back(focusedStop());
            EXPECT_TRUE(host->focusRingVisible());
        }
        EXPECT_EQ(visited, c.expected);
        // The fields' editors leave no popup behind.
        shortcut(0, key::kEscape);
        EXPECT_FALSE(panel().titleField()->editing());
    }
}

TEST_F(KeyboardPathTest, TypingAfterTabEditsTheFieldsAndTabCommitsThem) {
    tab();
    EXPECT_TRUE(panel().titleField()->editing());
    type(u"Drums");
    tab();
    EXPECT_EQ(model->name().value(), u"Drums");
    EXPECT_TRUE(panel().authorField()->editing());
    type(u"Ana");
    tab(false);  // back to the title: the author is kept
    EXPECT_EQ(model->author().value(), u"Ana");
    EXPECT_TRUE(panel().titleField()->editing());
    // Enter commits and leaves the focus on the field; Enter there edits again.
    type(u"Kit");
    shortcut(0, key::kEnter);
    EXPECT_EQ(model->name().value(), u"Kit");
    EXPECT_FALSE(panel().titleField()->editing());
    EXPECT_EQ(host->focused(), panel().titleField());
    shortcut(0, key::kEnter);
    EXPECT_TRUE(panel().titleField()->editing());
    shortcut(0, key::kEscape);
    EXPECT_EQ(host->focused(), panel().titleField());
    EXPECT_EQ(model->name().value(), u"Kit");
}

TEST_F(KeyboardPathTest, AClickOnAFieldEditsItOnceWithoutAFocusRing) {
    click(*panel().titleField());
    EXPECT_TRUE(panel().titleField()->editing());
    EXPECT_EQ(host->focused(), panel().titleField()->editBox());
    EXPECT_FALSE(host->focusRingVisible());
    type(u"Pads");
    shortcut(0, key::kEnter);
    EXPECT_EQ(model->name().value(), u"Pads");
    // Tab from the clicked field goes on to the author.
    click(*panel().titleField());
    tab();
    EXPECT_TRUE(panel().authorField()->editing());
}

TEST_F(KeyboardPathTest, EnterAndSpaceOnAFocusedColumnHeaderSort) {
    addSamples(3);
    const auto& grid = *main->grid();
    host->setKeyboardFocus(headerCell(0));
    struct Step {
        int32_t key;
        int column;
        bool descending;
    };
    const Step steps[] = {{key::kEnter, 0, false}, {key::kSpace, 0, true}, {key::kEnter, -1, false}};
    for (const Step& s : steps) {
        EXPECT_TRUE(shortcut(0, s.key));
        EXPECT_EQ(grid.sortColumn(), s.column);
        EXPECT_EQ(grid.descending(), s.descending);
    }
    // The movement keys still move the grid's cursor from a focused header.
    shortcut(0, key::kEnd);
    EXPECT_EQ(grid.cursor(), grid.items().back());
}

TEST_F(KeyboardPathTest, EnterOnTheFocusedHeaderImageButtonOpensTheDialog) {
    host->setKeyboardFocus(panel().setHeaderImageButton());
    shortcut(0, key::kEnter);
    ASSERT_EQ(window->dialogRequests().size(), 1u);
}

TEST_F(KeyboardPathTest, TheNoticesButtonsAreStopsAfterTheGrid) {
    addSamples(1);
    main->noticeStrip()->show(NoticeStrip::Topic::Skipped, Notice::Kind::Warning,
                              u"1 file was not added");
    settle();
    host->setKeyboardFocus(headerCell(main->grid()->header()->children().size() - 1));
    // The notice has no details and no action: its close button is its one stop.
    tab();
    const auto button = std::dynamic_pointer_cast<ui::TextButton>(host->focused());
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->text().empty());
    EXPECT_TRUE(button->keyboardHighlight());
    shortcut(0, key::kSpace);
    EXPECT_FALSE(main->noticeStrip()->notice(NoticeStrip::Topic::Skipped));
}

TEST_F(KeyboardPathTest, TabStaysInsideAPopupAndEnterPressesItsButtons) {
    addSamples(2);
    main->grid()->selectAll();
    settle();
    choose(u"Edit", u"Change author...");
    auto popup = shownPopup<ChangeFieldPopup>();
    ASSERT_TRUE(popup);
    // The popup opens with its text box focused; Tab goes to Cancel, OK and round again.
    const ComponentPtr box = host->focused();
    std::vector<std::u16string> visited;
    for (int n = 0; n < 3; ++n) {
        tab();
        const auto button = std::dynamic_pointer_cast<ui::TextButton>(host->focused());
        visited.push_back(button ? button->text() : host->focused() == box ? u"box" : u"?");
    }
    EXPECT_EQ(visited, (std::vector<std::u16string>{u"Cancel", u"OK", u"box"}));
    type(u"Ana");
    tab();  // Cancel
    tab();  // OK
    shortcut(0, key::kEnter);
    settle();
    EXPECT_FALSE(shownPopup<ChangeFieldPopup>());
    for (const auto& item : model->items()) EXPECT_EQ(item->author().value(), u"Ana");
}

TEST_F(KeyboardPathTest, TheFocusRingIsPaintedInTheHighlightColourOnlyForKeyboardFocus) {
    const auto cell = headerCell(0);
    const graphics::Rect r = cell->windowBounds();
    const float k = host->scale();
    // The middle of the cell's left edge: the ring's one-unit line lies there.
    const int x = int(r.left * k);
    const int y = int((r.top + r.bottom) / 2 * k);
    const graphics::Color ring = cell->style<ui::styles::ActiveColor>();
    const graphics::Color before = window->pixelAt(x, y);
    ASSERT_NE(before, ring);
    host->setFocus(cell);
    settle();
    EXPECT_EQ(window->pixelAt(x, y), before);
    host->setKeyboardFocus(cell);
    settle();
    EXPECT_EQ(window->pixelAt(x, y), ring);
    // A press elsewhere takes the focus and the ring away.
    click(*panel().headerArea());
    EXPECT_EQ(window->pixelAt(x, y), before);
}

}  // namespace
}  // namespace cw::mainwindow
