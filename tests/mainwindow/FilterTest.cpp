// Ctrl+F and the filter box above the grid: typed words filter the rows, Escape clears them,
// the status line counts the shown rows, and Ctrl+A and Delete act on the shown rows only.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MainWindowHarness.h"
#include "base/TextConversion.h"
#include "mainwindow/FilterBar.h"
#include "mainwindow/StatusLine.h"
#include "ui/input/KeyCodes.h"
#include "ui/text/Label.h"
#include "ui/widgets/EditBox.h"
#include "ui/widgets/ScrollableEditBox.h"

namespace cw::mainwindow {
namespace {

using controller::testing::preset;
using controller::testing::silentWav;
using controller::testing::silentWavWithArtist;

class FilterTest : public testing::MainWindowHarness {
protected:
    void SetUp() override {
        content("Drums/Kicks/Caf\xc3\xa9 Kick.wav", silentWav(1, 100));
        content("Drums/Snares/Snare Tight.wav", silentWavWithArtist("Zo\xc3\xab Lund", 100));
        content("Drums/Snares/Snare Loose.wav", silentWav(1, 100));
        content("Pads/Warm Pad.glintfield", preset(R"({"description": "A soft pad"})", "BODY"));
        controller->addPath(filesFolder());
        settle();
    }

    // Ctrl+F, then the text typed into the focused box.
    void typeFilter(std::u16string_view text) {
        shortcut(ui::modifier::kControl, 'F');
        window->input().characters(text);
        settle();
    }
    std::vector<std::string> shownNames() {
        std::vector<std::string> names;
        for (const auto& item : main->grid()->items())
            names.push_back(base::toUtf8(main->grid()->tableModel()->nameText(*item)));
        return names;
    }
    std::u16string status() { return main->statusLine()->label()->text(); }
};

TEST_F(FilterTest, EveryTypedWordMustOccurInNameFolderAuthorOrDescription) {
    struct Case {
        std::u16string query;
        std::vector<std::string> shown;
    } cases[] = {
        {u"cafe", {"Caf\xc3\xa9 Kick"}},
        {u"CAF\u00c9", {"Caf\xc3\xa9 Kick"}},
        {u"kicks", {"Caf\xc3\xa9 Kick"}},                              // folder
        {u"snare", {"Snare Loose", "Snare Tight"}},
        {u"drums tight", {"Snare Tight"}},                          // folder and name
        {u"zoe", {"Snare Tight"}},                                  // author, accent ignored
        {u"soft", {"Warm Pad"}},                                    // description
        {u"  pad   warm ", {"Warm Pad"}},
        {u"kick snare", {}},
        {u"drums/snares", {"Snare Loose", "Snare Tight"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(base::toUtf8(c.query));
        typeFilter(c.query);
        EXPECT_EQ(main->filterBar()->text(), c.query);
        EXPECT_EQ(shownNames(), c.shown);
        EXPECT_TRUE(status().starts_with(base::toUtf16(std::to_string(c.shown.size())) +
                                         u" of 4 items shown, "))
            << base::toUtf8(status());
        // Escape clears the box, and every row comes back.
        shortcut(0, ui::key::kEscape);
        EXPECT_EQ(main->filterBar()->text(), u"");
        EXPECT_EQ(shownNames().size(), 4u);
        EXPECT_TRUE(status().starts_with(u"4 items, "));
    }
}

TEST_F(FilterTest, SelectAllAndDeleteActOnTheShownRowsOnly) {
    typeFilter(u"snare");
    // Enter hands the keys back to the grid, where Ctrl+A selects the shown rows.
    shortcut(0, ui::key::kEnter);
    EXPECT_EQ(host->focused(), main->grid());
    EXPECT_TRUE(shortcut(ui::modifier::kControl, 'A'));
    EXPECT_EQ(main->grid()->selectedItems().size(), 2u);
    EXPECT_TRUE(status().starts_with(u"2 selected, 2 of 4 items shown, ")) << base::toUtf8(status());
    // Edit > Select all does the same from anywhere.
    main->grid()->clearSelection();
    choose(u"Edit", u"Select all");
    EXPECT_EQ(main->grid()->selectedItems().size(), 2u);
    choose(u"Edit", u"Delete");
    EXPECT_EQ(model->items().size(), 2u);
    for (const auto& item : model->items())
        EXPECT_EQ(item->dstPath().value().find(u"Snare"), std::u16string::npos);
    EXPECT_TRUE(status().starts_with(u"0 of 2 items shown"));
}

TEST_F(FilterTest, RowsThatTheFilterHidesLeaveTheSelection) {
    choose(u"Edit", u"Select all");
    ASSERT_EQ(main->grid()->selectedItems().size(), 4u);
    typeFilter(u"snare");
    EXPECT_EQ(main->grid()->selectedItems().size(), 2u);
    EXPECT_TRUE(menuItem(u"Edit", u"Delete")->enabled());
    shortcut(ui::modifier::kControl, 'A');  // in the box: its own text
    typeFilter(u"kick");
    EXPECT_EQ(main->grid()->selectedItems().size(), 0u);
    EXPECT_FALSE(menuItem(u"Edit", u"Delete")->enabled());
    // The clear button brings every row back; nothing was saved of the filter.
    click(*main->filterBar()->clearButton());
    EXPECT_EQ(main->filterBar()->text(), u"");
    EXPECT_EQ(shownNames().size(), 4u);
}

TEST_F(FilterTest, AnItemThatChangesComesIntoOrLeavesTheFilteredRows) {
    typeFilter(u"loose");
    ASSERT_EQ(shownNames(), std::vector<std::string>{"Snare Loose"});
    const auto item = main->grid()->items().front();
    item->author().setValue(u"Kim");
    model->itemChanged(item);
    settle();
    EXPECT_EQ(shownNames(), std::vector<std::string>{"Snare Loose"});
    item->dstPath().setValue(u"Drums/Snares/Snare Firm.wav");
    model->itemChanged(item);
    settle();
    EXPECT_TRUE(shownNames().empty());
}

}  // namespace
}  // namespace cw::mainwindow
