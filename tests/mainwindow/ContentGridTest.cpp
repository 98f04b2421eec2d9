/*
 * Tests the main window's content grid: the order set by header clicks and the chevron that shows
 * it, selection by clicks with Shift and Ctrl and by keys that move an anchor and an outlined
 * cursor, and the row colours that follow the selection. Further tests check that model changes
 * reuse existing rows and rebuild only the changed cells. Others check that cells exist only for
 * rows near the scrolled view. Each test adds files through the harness, drives clicks and
 * shortcuts, settles, and reads the grid back through the fixture's helpers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <utime.h>

#include "MainWindowHarness.h"
#include "mainwindow/MetaDataPanel.h"
#include "ui/core/UIRoot.h"
#include "ui/input/KeyCodes.h"
#include "ui/resources/VectorDrawing.h"
#include "ui/style/Styles.h"
#include "ui/text/Label.h"
#include "ui/widgets/EditableField.h"

namespace cw::mainwindow {
namespace {

namespace mod = ui::modifier;
using ItemPtr = std::shared_ptr<model::ContentItem>;
using Items = std::vector<ItemPtr>;

class ContentGridTest : public testing::MainWindowHarness {
protected:
    // The rows in the order the grid currently shows them.
    const Items& shown() { return main->grid()->items(); }
    Items selected() { return main->grid()->selectedItems(); }
    // Header children line up with the model's column numbers.
    std::shared_ptr<ui::UIComponent> headerCell(int column) {
        return main->grid()->header()->children().at(size_t(column));
    }
    // The cell's label, or the last label in it (the name follows a play button).
    std::shared_ptr<ui::Label> cellLabel(const ItemPtr& item, int column) {
        // A row's children are its cells, one per column, in the model's column order.
        auto cell = main->grid()->rowOf(item)->children().at(size_t(column));
        if (auto text = std::dynamic_pointer_cast<ui::Label>(cell)) return text;
        // Null when the cell has no children or its last child is not a label.
        return cell->children().empty() ? nullptr
                                        : std::dynamic_pointer_cast<ui::Label>(cell->children().back());
    }
    std::u16string cellText(const ItemPtr& item, int column) {
        auto text = cellLabel(item, column);
        // "?" stands for a missing label, so a comparison with it fails with something readable.
        return text ? text->text() : u"?";
    }
};

TEST_F(ContentGridTest, HeaderClicksCycleAscendingDescendingAndDefault) {
    // add returns the new items keyed by the names passed in.
    auto i = add({"b/Kick 10.wav", "a/kick 2.wav", "a/snare.wav"});
    const ItemPtr k2 = i["a/kick 2.wav"], k10 = i["b/Kick 10.wav"], snare = i["a/snare.wav"];
    // The default order puts the a/ folder before b/, so "Kick 10" comes last.
    const Items defaultOrder{k2, snare, k10};
    EXPECT_EQ(shown(), defaultOrder);
    EXPECT_EQ(main->grid()->chevronColumn(), -1);

    click(*headerCell(ContentItemGridModel::Name));
    // Ascending by name ignores case and compares numbers by value, so "kick 2" comes before "Kick
    // 10", and both come before "snare".
    EXPECT_EQ(shown(), (Items{k2, k10, snare}));
    EXPECT_EQ(main->grid()->chevronColumn(), ContentItemGridModel::Name);
    EXPECT_FALSE(main->grid()->chevronShowsDescending());
    // The row widgets are reordered too, not only the item list.
    EXPECT_EQ(main->grid()->rowsBox()->children().front(), main->grid()->rowOf(k2));

    click(*headerCell(ContentItemGridModel::Name));
    EXPECT_EQ(shown(), (Items{snare, k10, k2}));
    EXPECT_TRUE(main->grid()->chevronShowsDescending());

    // A third click on the same header returns to the default order and removes the chevron.
    click(*headerCell(ContentItemGridModel::Name));
    EXPECT_EQ(shown(), defaultOrder);
    EXPECT_EQ(main->grid()->chevronColumn(), -1);
    EXPECT_EQ(main->grid()->rowsBox()->children().back(), main->grid()->rowOf(k10));
}

TEST_F(ContentGridTest, EqualDatesKeepTheDefaultOrderInBothDirections) {
    // File facts are read once, when the items are added.
    auto setTime = [&](const char* file, time_t t) {
        const auto path = content(std::string("set/") + file, wav());
        // The access and modification times are both set before the items are added, because that
        // is when the dates are read.
        utimbuf times{t, t};
        ASSERT_EQ(utime(path.c_str(), &times), 0);
    };
    setTime("x.wav", 5000);
    setTime("y.wav", 5000);
    setTime("z.wav", 1000);
    // Nothing new is listed; the call takes in the three files already written under set/.
    auto i = add({});

    click(*headerCell(ContentItemGridModel::Date));
    // Ascending puts z (time 1000) first. x and y share time 5000 and keep their default order
    // here and in the descending check below.
    EXPECT_EQ(shown(), (Items{i["z.wav"], i["x.wav"], i["y.wav"]}));
    click(*headerCell(ContentItemGridModel::Date));
    EXPECT_EQ(shown(), (Items{i["x.wav"], i["y.wav"], i["z.wav"]}));
}

TEST_F(ContentGridTest, ClickShiftAndCtrlSelect) {
    auto i = add({"1.wav", "2.wav", "3.wav", "4.wav", "5.wav"});
    const Items rows = shown();
    ASSERT_EQ(rows.size(), 5u);

    // Shift without an anchor selects only the clicked row and makes it the anchor.
    clickRow(rows[1], mod::kShift);
    EXPECT_EQ(selected(), (Items{rows[1]}));
    EXPECT_EQ(main->grid()->anchor(), rows[1]);
    EXPECT_EQ(host->focused(), main->grid());

    // The range runs from the anchor to the clicked row, and the anchor stays where it was.
    clickRow(rows[3], mod::kShift);
    EXPECT_EQ(selected(), (Items{rows[1], rows[2], rows[3]}));
    EXPECT_EQ(main->grid()->anchor(), rows[1]);

    // A plain click selects one row; Ctrl adds and removes single rows.
    clickRow(rows[4]);
    EXPECT_EQ(selected(), (Items{rows[4]}));
    // A Ctrl click adds the row and also moves the anchor to it.
    clickRow(rows[0], mod::kControl);
    EXPECT_EQ(selected(), (Items{rows[0], rows[4]}));
    EXPECT_EQ(main->grid()->anchor(), rows[0]);

    // Ctrl+Shift adds the range to the selection.
    clickRow(rows[2], mod::kControl | mod::kShift);
    // The range rows[0]..rows[2], from the new anchor, is added to the rows[4] kept from before.
    EXPECT_EQ(selected(), (Items{rows[0], rows[1], rows[2], rows[4]}));

    // Shift alone replaces the selection with the range.
    clickRow(rows[2], mod::kShift);
    EXPECT_EQ(selected(), (Items{rows[0], rows[1], rows[2]}));

    // Ctrl on the only selected row deselects it and leaves the anchor.
    clickRow(rows[3]);
    // The plain click leaves rows[3] as the only selected row and the anchor; the Ctrl click then
    // empties the selection.
    clickRow(rows[3], mod::kControl);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(main->grid()->anchor(), rows[3]);
}

TEST_F(ContentGridTest, ArrowKeysMoveTheAnchor) {
    add({"1.wav", "2.wav", "3.wav"});
    const Items rows = shown();
    // Arrow keys only reach the grid while it has the focus.
    host->setFocus(main->grid());

    shortcut(0, ui::key::kDown);  // no anchor: the first row
    EXPECT_EQ(selected(), (Items{rows[0]}));
    shortcut(0, ui::key::kUp);  // stays on the first row
    EXPECT_EQ(selected(), (Items{rows[0]}));
    shortcut(mod::kShift, ui::key::kDown);
    EXPECT_EQ(selected(), (Items{rows[0], rows[1]}));
    shortcut(mod::kControl, ui::key::kDown);  // moves the anchor only
    EXPECT_EQ(main->grid()->anchor(), rows[2]);
    EXPECT_EQ(selected(), (Items{rows[0], rows[1]}));
    shortcut(0, ui::key::kDown);  // at the last row nothing happens
    EXPECT_EQ(selected(), (Items{rows[0], rows[1]}));
    // From the anchor at rows[2], a plain Up moves to rows[1] and selects only that row.
    shortcut(0, ui::key::kUp);
    EXPECT_EQ(selected(), (Items{rows[1]}));
}

TEST_F(ContentGridTest, ShiftArrowsShrinkTheRangeAndUncolourTheRowsLeft) {
    add({"1.wav", "2.wav", "3.wav", "4.wav", "5.wav"});
    const Items rows = shown();
    clickRow(rows[0]);
    // Three Shift+Down from rows[0] reach rows[3]; two Shift+Up shrink the range back to
    // rows[0..1].
    for (int n = 0; n < 3; ++n) shortcut(mod::kShift, ui::key::kDown);
    for (int n = 0; n < 2; ++n) shortcut(mod::kShift, ui::key::kUp);
    EXPECT_EQ(selected(), (Items{rows[0], rows[1]}));
    EXPECT_EQ(main->grid()->anchor(), rows[0]);
    const graphics::Color selection = main->grid()->style<ui::styles::SelectionBackgroundColor>();
    EXPECT_EQ(main->grid()->rowOf(rows[1])->backgroundColor(), selection);
    // Rows that leave the selection go back to background 0.
    EXPECT_EQ(main->grid()->rowOf(rows[2])->backgroundColor(), 0u);
    EXPECT_EQ(main->grid()->rowOf(rows[3])->backgroundColor(), 0u);
}

TEST_F(ContentGridTest, KeyboardAloneMovesAnOutlinedCursorAndEnterOpensItsRow) {
    std::vector<std::string> files;
    // 120 rows are more than the view can hold, so paging and scrolling both matter.
    for (int n = 0; n < 120; ++n) files.push_back("hit " + std::to_string(1000 + n) + ".wav");
    add(files);
    const Items rows = shown();
    const auto grid = main->grid();
    auto placeOfCursor = [&] {
        // The index of the cursor's row, or rows.size() if no row is the cursor.
        return std::find(rows.begin(), rows.end(), grid->cursor()) - rows.begin();
    };
    // The outline is read as the row's border width.
    auto outline = [&](const ItemPtr& item) { return grid->rowOf(item)->borderWidth(); };
    host->setFocus(grid);
    EXPECT_EQ(grid->outlinedItem(), nullptr);

    shortcut(0, ui::key::kPageDown);  // no cursor yet: the first row
    EXPECT_EQ(selected(), (Items{rows[0]}));
    EXPECT_EQ(grid->outlinedItem(), rows[0]);
    EXPECT_GT(outline(rows[0]), 0);

    // A page is the rows that fit in the view, less one; the cursor row is scrolled into view.
    shortcut(0, ui::key::kPageDown);
    const auto page = placeOfCursor();
    // The bounds are loose because the page length depends on how tall the view is.
    EXPECT_GT(page, 5);
    EXPECT_LT(page, 60);
    EXPECT_EQ(selected(), (Items{rows[size_t(page)]}));
    EXPECT_EQ(outline(rows[0]), 0);
    shortcut(0, ui::key::kEnd);
    EXPECT_EQ(selected(), (Items{rows.back()}));
    // End scrolls the last row into view, which gives it cells.
    EXPECT_TRUE(grid->hasCells(rows.back()));
    shortcut(mod::kShift, ui::key::kPageUp);
    // Shift+PageUp from the last row selects one page back plus the last row: page + 1 rows.
    EXPECT_EQ(selected().size(), size_t(page) + 1);
    EXPECT_EQ(selected().back(), rows.back());

    // Ctrl moves the cursor alone; Ctrl+Space toggles its row; plain Space is not the grid's.
    shortcut(mod::kControl, ui::key::kHome);
    EXPECT_EQ(grid->outlinedItem(), rows[0]);
    EXPECT_TRUE(grid->hasCells(rows[0]));
    // Ctrl+Home moves the cursor and scrolls to the top without changing the selection.
    EXPECT_EQ(selected().size(), size_t(page) + 1);
    EXPECT_TRUE(shortcut(mod::kControl, ui::key::kSpace));
    EXPECT_EQ(selected().front(), rows[0]);
    EXPECT_EQ(grid->rowOf(rows[0])->backgroundColor(),
              grid->style<ui::styles::SelectionBackgroundColor>());
    // keyDown returns false because the grid does not take plain Space, so the selection does not
    // change.
    EXPECT_FALSE(host->keyDown(ui::key::kSpace));  // left to the window's Play
    host->keyUp(ui::key::kSpace);
    EXPECT_EQ(selected().size(), size_t(page) + 2);

    std::vector<ItemPtr> asked;
    main->allFieldsPopupRequested.connect([&](const ItemPtr& item) { asked.push_back(item); });
    // Enter asks for the popup for the cursor's row, which is rows[0] after Ctrl+Home.
    EXPECT_TRUE(shortcut(0, ui::key::kEnter));
    EXPECT_EQ(asked, (Items{rows[0]}));

    // Without the keyboard focus the grid shows no outline.
    host->setFocus(nullptr);
    settle();
    EXPECT_EQ(grid->outlinedItem(), nullptr);
    EXPECT_EQ(outline(rows[0]), 0);
}

TEST_F(ContentGridTest, KeysInATextFieldLeaveTheGridAlone) {
    add({"1.wav", "2.wav", "3.wav"});
    const Items rows = shown();
    clickRow(rows[1]);
    click(*main->metaDataPanel()->titleField());
    ASSERT_TRUE(main->metaDataPanel()->titleField()->editing());
    // Every mix of Shift and Ctrl is tried on both arrows while the field is being edited.
    for (const int32_t modifiers : {0, mod::kShift, mod::kControl, mod::kControl | mod::kShift}) {
        shortcut(modifiers, ui::key::kDown);
        shortcut(modifiers, ui::key::kUp);
    }
    shortcut(mod::kControl, ui::key::kSpace);
    // The selection and the cursor stay on rows[1], and the field keeps editing.
    EXPECT_EQ(selected(), (Items{rows[1]}));
    EXPECT_EQ(main->grid()->cursor(), rows[1]);
    EXPECT_TRUE(main->metaDataPanel()->titleField()->editing());
}

TEST_F(ContentGridTest, CtrlAOnTheFocusedGridSelectsAll) {
    add({"1.wav", "2.wav"});
    clickRow(shown()[0]);
    // The first click gave the grid the focus, so the shortcut reaches it and it reports the key
    // as handled.
    EXPECT_TRUE(shortcut(mod::kControl, 'A'));
    EXPECT_EQ(selected(), shown());
}

TEST_F(ContentGridTest, SelectionRecoloursTheRowAndTheAuthorIcon) {
    auto i = add({"a.wav"});
    const ItemPtr item = i["a.wav"];
    item->author().setValue(u"Ann");
    // itemChanged makes the grid rebuild the row so that the author cell gets its icon and name.
    model->itemChanged(item);
    settle();
    auto row = main->grid()->rowOf(item);
    auto authorCell = row->children().at(ContentItemGridModel::Author);
    // An author cell with an author holds two children: the icon first, then the name label.
    ASSERT_EQ(authorCell->children().size(), 2u);
    auto icon = std::dynamic_pointer_cast<ui::VectorDrawing>(authorCell->children()[0]);
    ASSERT_TRUE(icon);
    // The name sits on the same line as the other cells' texts.
    EXPECT_EQ(authorCell->children()[1]->windowBounds().top,
              cellLabel(item, ContentItemGridModel::Name)->windowBounds().top);
    // When not selected, the icon takes the root's text colour.
    const graphics::Color normalText = host->root()->style<ui::styles::TextColor>();
    EXPECT_EQ(icon->overrideColor(), normalText);
    EXPECT_EQ(row->backgroundColor(), 0u);

    clickRow(item);
    const graphics::Color selectedText = main->grid()->style<ui::styles::SelectionForegroundColor>();
    EXPECT_EQ(row->backgroundColor(), main->grid()->style<ui::styles::SelectionBackgroundColor>());
    // Once the row is selected, the icon switches to the selection's foreground colour together
    // with the row.
    EXPECT_EQ(icon->overrideColor(), selectedText);

    main->grid()->clearSelection();
    settle();
    EXPECT_EQ(row->backgroundColor(), 0u);
    EXPECT_EQ(icon->overrideColor(), normalText);
}

TEST_F(ContentGridTest, RowsAreMadeOnlyForNewItemsAndCellsOnlyForChangedOnes) {
    auto i = add({"a.wav", "b.wav"});
    auto rowA = main->grid()->rowOf(i["a.wav"]);
    auto rowB = main->grid()->rowOf(i["b.wav"]);
    auto nameCellB = rowB->children()[ContentItemGridModel::Name];
    // With no author, the author cell has no children at all.
    EXPECT_TRUE(main->grid()->rowOf(i["a.wav"])->children()[ContentItemGridModel::Author]->children().empty());

    content("more/c.wav", wav());
    controller->addPath(filesFolder() / "more");
    settle();
    // Adding a third item keeps the existing row objects and leaves b's name cell as the same
    // object.
    EXPECT_EQ(main->grid()->rowOf(i["a.wav"]), rowA);
    EXPECT_EQ(main->grid()->rowOf(i["b.wav"]), rowB);
    EXPECT_EQ(rowB->children()[ContentItemGridModel::Name], nameCellB);
    EXPECT_EQ(shown().size(), 3u);

    auto nameCellA = rowA->children()[ContentItemGridModel::Name];
    i["a.wav"]->setFileName(u"zed");
    model->itemChanged(i["a.wav"]);
    settle();
    EXPECT_EQ(main->grid()->rowOf(i["a.wav"]), rowA);
    // Renaming a replaces its name cell with a new object but keeps its row; b's cell stays the
    // same.
    EXPECT_NE(rowA->children()[ContentItemGridModel::Name], nameCellA);
    EXPECT_EQ(cellText(i["a.wav"], ContentItemGridModel::Name), u"zed");
    EXPECT_EQ(rowB->children()[ContentItemGridModel::Name], nameCellB);
}

TEST_F(ContentGridTest, RemovedItemsLoseTheirRowsAndSelection) {
    auto i = add({"a.wav", "b.wav"});
    clickRow(i["a.wav"]);
    model->removeItems({i["a.wav"]});
    settle();
    // rowOf returns null for a removed item, and the removed row leaves the selection and the rows
    // box.
    EXPECT_FALSE(main->grid()->rowOf(i["a.wav"]));
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(main->grid()->rowsBox()->children().size(), 1u);
}

TEST_F(ContentGridTest, CellsExistOnlyNearTheViewAndFollowTheScroll) {
    std::vector<std::string> files;
    for (int n = 0; n < 400; ++n) files.push_back("hit " + std::to_string(1000 + n) + ".wav");
    add(files);
    ASSERT_EQ(shown().size(), 400u);
    auto withCells = [&] {
        // Counts the rows that currently have cells; rows without cells still exist with no
        // children.
        return std::count_if(shown().begin(), shown().end(),
                             [&](const ItemPtr& item) { return main->grid()->hasCells(item); });
    };
    const ItemPtr first = shown().front(), last = shown().back();
    EXPECT_TRUE(main->grid()->hasCells(first));
    EXPECT_FALSE(main->grid()->hasCells(last));
    EXPECT_EQ(main->grid()->rowOf(last)->children().size(), 0u);
    const auto nearTheTop = withCells();
    // Fewer than 150 of the 400 rows get cells near the top.
    EXPECT_LT(nearTheTop, 150);

    // Changed and selected while out of view: shown as they are when they come into view.
    last->setFileName(u"renamed");
    model->itemChanged(last);
    // The change and the selection are recorded while the last row has no cells, and it still has
    // none after settling.
    main->grid()->setSelected(last, true);
    settle();
    EXPECT_FALSE(main->grid()->hasCells(last));

    // A scroll offset equal to minus the content length moves the view to the bottom.
    main->scroller()->scrollTo(-main->scroller()->contentLength(), false);
    settle();
    ASSERT_TRUE(main->grid()->hasCells(last));
    EXPECT_EQ(cellText(last, ContentItemGridModel::Name), u"renamed");
    const auto nameCell = main->grid()->rowOf(last)->children()[ContentItemGridModel::Name];
    // The rebuilt cell shows both the new name and the selection's text colour.
    EXPECT_EQ(nameCell->style<ui::styles::TextColor>(),
              main->grid()->style<ui::styles::SelectionForegroundColor>());
    EXPECT_FALSE(main->grid()->hasCells(first));
    EXPECT_LT(withCells(), 150);

    // Back at the top, the first row is made again with its texts.
    main->scroller()->scrollTo(0, false);
    settle();
    ASSERT_TRUE(main->grid()->hasCells(first));
    EXPECT_EQ(cellText(first, ContentItemGridModel::Name), u"hit 1000");
    // Returning to the top builds the same number of rows with cells as at the start.
    EXPECT_EQ(withCells(), nearTheTop);
}

TEST_F(ContentGridTest, DoubleClickAsksForTheAllFieldsPopup) {
    auto i = add({"a.wav", "b.wav"});
    std::vector<ItemPtr> asked;
    main->allFieldsPopupRequested.connect([&](const ItemPtr& item) { asked.push_back(item); });
    // The signal fires once, carrying the item whose row was double-clicked.
    doubleClickRow(i["b.wav"]);
    EXPECT_EQ(asked, (std::vector<ItemPtr>{i["b.wav"]}));
}

}  // namespace
}  // namespace cw::mainwindow
