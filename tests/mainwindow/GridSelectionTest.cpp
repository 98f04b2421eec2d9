/*
 * Checks the grid's row selection rules and its plan of which rows get cells. The table-driven
 * part replays mouse and key actions on five rows through GridSelection. After each sequence it
 * compares the selected rows, the anchor and the cursor with the table. Further tests check that
 * only rows whose flag changed are reported, that removed items are forgotten, and that the
 * selection's order comes from the row order passed in. The last test checks GridCellPolicy::plan,
 * which turns a view and a row geometry into a span of rows to build and a wider span to keep.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "mainwindow/GridCellPolicy.h"
#include "mainwindow/GridSelection.h"

namespace cw::mainwindow {
namespace {

// One user action on a grid of five rows: a click on a row, a movement key (a page is two
// rows), or Ctrl+Space.
struct Action {
    // Movement keys and Ctrl+Space ignore row; only Click reads it.
    enum Kind { Click, Down, Up, PageDown, PageUp, Home, End, CtrlSpace } kind;
    int row = -1;  // the clicked row
    bool shift = false;
    bool ctrl = false;
};
// clang-format off
Action click(int row) { return {Action::Click, row}; }
// Aggregate order is kind, row, shift, ctrl, so shiftClick sets only shift and ctrlClick has to
// spell out shift = false.
Action shiftClick(int row) { return {Action::Click, row, true}; }
Action ctrlClick(int row) { return {Action::Click, row, false, true}; }
Action ctrlShiftClick(int row) { return {Action::Click, row, true, true}; }
const Action down{Action::Down}, up{Action::Up};
const Action shiftDown{Action::Down, -1, true}, shiftUp{Action::Up, -1, true};
const Action ctrlDown{Action::Down, -1, false, true}, ctrlUp{Action::Up, -1, false, true};
const Action ctrlShiftDown{Action::Down, -1, true, true};
const Action pageDown{Action::PageDown}, pageUp{Action::PageUp}, home{Action::Home}, end{Action::End};
const Action shiftPageDown{Action::PageDown, -1, true}, shiftPageUp{Action::PageUp, -1, true};
const Action shiftHome{Action::Home, -1, true}, shiftEnd{Action::End, -1, true};
const Action ctrlPageDown{Action::PageDown, -1, false, true}, ctrlEnd{Action::End, -1, false, true};
const Action ctrlSpace{Action::CtrlSpace};

struct Case {
    const char* name;
    std::vector<Action> actions;
    // Exactly five marks, matching the five rows the fixture makes.
    const char* selected;  // one mark per row: '#' selected, '.' not
    int anchor;            // -1: none
    int cursor;
};

// Trace "ctrl down moves only the anchor and cursor": click(0) selects row 0 and sets the anchor
// and cursor there. shiftDown selects rows 0-1 with the cursor on 1. ctrlDown moves the cursor to
// 2 and the anchor with it but leaves rows 0-1 selected, which gives "##...", 2, 2.
const Case kCases[] = {
    {"shift click without an anchor selects only that row", {shiftClick(1)}, ".#...", 1, 1},
    {"shift click selects the range from the anchor", {click(1), shiftClick(3)}, ".###.", 1, 3},
    {"shift click upwards", {click(3), shiftClick(1)}, ".###.", 3, 1},
    {"shift click replaces the selection with the range", {click(0), ctrlClick(4), shiftClick(2)}, "..###", 4, 2},
    {"ctrl click adds a row and moves the anchor", {click(4), ctrlClick(0)}, "#...#", 0, 0},
    {"ctrl shift click adds the range", {click(4), ctrlClick(0), ctrlShiftClick(2)}, "###.#", 0, 2},
    {"ctrl click on the only selected row leaves the anchor", {click(3), ctrlClick(3)}, ".....", 3, 3},
    {"ctrl click deselecting keeps the anchor elsewhere", {click(1), ctrlClick(3), ctrlClick(1)}, "...#.", 3, 1},
    {"a plain click selects only its row", {click(0), shiftClick(3), click(2)}, "..#..", 2, 2},
    {"down without a cursor selects the first row", {down}, "#....", 0, 0},
    {"up without a cursor selects the first row", {up}, "#....", 0, 0},
    {"down at the last row does nothing", {click(4), down}, "....#", 4, 4},
    {"up at the first row stays there", {click(0), up}, "#....", 0, 0},
    {"down selects only the next row", {click(1), ctrlClick(3), down}, "....#", 4, 4},
    {"shift down three times, shift up twice", {click(0), shiftDown, shiftDown, shiftDown, shiftUp, shiftUp},
     "##...", 0, 1},
    {"shift arrows cross the anchor", {click(2), shiftUp, shiftUp, shiftDown, shiftDown, shiftDown}, "..##.", 2, 3},
    {"shift down continues from a shift click", {click(1), shiftClick(3), shiftDown}, ".####", 1, 4},
    {"ctrl down moves only the anchor and cursor", {click(0), shiftDown, ctrlDown}, "##...", 2, 2},
    {"down after ctrl down selects from there", {click(0), shiftDown, ctrlDown, down}, "...#.", 3, 3},
    {"ctrl shift down adds the range", {click(4), ctrlClick(0), ctrlShiftDown}, "##..#", 0, 1},
    {"shift click after arrows ranges from the moved anchor", {click(0), down, down, shiftClick(4)}, "..###", 2, 4},
    {"page down without a cursor selects the first row", {pageDown}, "#....", 0, 0},
    {"end without a cursor selects the last row", {end}, "....#", 4, 4},
    {"page down moves a page", {click(1), pageDown}, "...#.", 3, 3},
    {"page down stops at the last row", {click(3), pageDown}, "....#", 4, 4},
    {"page up stops at the first row", {click(1), pageUp}, "#....", 0, 0},
    {"home and end select only the first and last row", {click(2), end, home}, "#....", 0, 0},
    {"shift page down and shift page up back shrink the range", {click(0), shiftPageDown, shiftPageDown, shiftPageUp},
     "###..", 0, 2},
    {"shift end then shift home crosses the anchor", {click(2), shiftEnd, shiftHome}, "###..", 2, 0},
    {"ctrl page down and ctrl end move the cursor without selecting", {click(0), ctrlPageDown, ctrlEnd}, "#....", 4, 4},
    {"ctrl space toggles the cursor row on", {click(0), ctrlDown, ctrlDown, ctrlSpace}, "#.#..", 2, 2},
    {"ctrl space toggles the cursor row off and keeps the anchor", {click(0), shiftDown, ctrlSpace}, "#....", 0, 1},
    {"ctrl space without a cursor does nothing", {ctrlSpace}, ".....", -1, -1},
    {"shift after ctrl space ranges from the toggled row", {click(4), ctrlClick(0), ctrlClick(4), ctrlUp, ctrlUp, ctrlSpace, shiftDown},
     "..##.", 2, 3},
};
// clang-format on

class GridSelectionTest : public ::testing::TestWithParam<Case> {
protected:
    // Five distinct items; the selection tells rows apart by pointer, so each must be its own
    // object.
    GridSelectionTest() {
        for (int i = 0; i < 5; ++i) rows.push_back(std::make_shared<model::ContentItem>());
    }
    void run(GridSelection& selection, const Action& a) {
        using Step = GridSelection::Step;
        const GridSelection::Modifiers modifiers{a.shift, a.ctrl};
        switch (a.kind) {
            case Action::Click:
                // Only Click cases reach this index, and their row is always 0-4.
                selection.click(rows, rows[size_t(a.row)], modifiers);
                return;
            case Action::CtrlSpace:
                selection.toggleCursor(rows);
                return;
            case Action::Down:
                selection.step(rows, Step::Down, modifiers);
                return;
            case Action::Up:
                selection.step(rows, Step::Up, modifiers);
                return;
            case Action::PageDown:
                // The page size is 2, so from row 1 PageDown lands on row 3 and from row 3 it
                // stops at row 4.
                selection.step(rows, Step::PageDown, modifiers, 2);
                return;
            case Action::PageUp:
                selection.step(rows, Step::PageUp, modifiers, 2);
                return;
            case Action::Home:
                selection.step(rows, Step::Home, modifiers);
                return;
            case Action::End:
                selection.step(rows, Step::End, modifiers);
                return;
        }
    }
    std::string marks(const GridSelection& selection) const {
        std::string out;
        for (const GridItem& row : rows) out += selection.isSelected(row) ? '#' : '.';
        return out;
    }
    // An anchor or cursor that is null, or not among the rows, maps to -1, which the table uses
    // for "none".
    int indexOf(const GridItem& item) const {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == item) return int(i);
        return -1;
    }

    std::vector<GridItem> rows;
};

TEST_P(GridSelectionTest, ActionsLeaveTheSelectionAnchorAndCursor) {
    const Case& c = GetParam();
    GridSelection selection;
    for (const Action& a : c.actions) run(selection, a);
    EXPECT_EQ(marks(selection), c.selected);
    EXPECT_EQ(indexOf(selection.anchor()), c.anchor);
    EXPECT_EQ(indexOf(selection.cursor()), c.cursor);
}

// The test names keep only the letters and digits of each case name, because gtest allows just
// alphanumerics and underscores in parameter names; the case names must stay distinct once
// stripped.
INSTANTIATE_TEST_SUITE_P(Rules, GridSelectionTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

class GridSelectionChangesTest : public GridSelectionTest {};

// takeChanged returns the rows whose selected flag flipped since the last call and then empties.
// Rows 0-2 were selected; a plain click on 1 clears 0 and 2 and leaves 1, so only 0 and 2 are
// reported.
TEST_F(GridSelectionChangesTest, OnlyRowsWhoseFlagChangedAreReported) {
    // The grid recolours exactly these rows.
    GridSelection selection;
    selection.click(rows, rows[0], {});
    selection.click(rows, rows[2], {.shift = true});
    selection.takeChanged();
    selection.click(rows, rows[1], {});
    const auto changed = selection.takeChanged();
    EXPECT_EQ(std::set<GridItem>(changed.begin(), changed.end()),
              (std::set<GridItem>{rows[0], rows[2]}));
    EXPECT_TRUE(selection.takeChanged().empty());
    // setSelected returns false when the flag already has that value, and then reports no change.
    EXPECT_FALSE(selection.setSelected(rows[1], true));
    EXPECT_TRUE(selection.takeChanged().empty());
}

TEST_F(GridSelectionChangesTest, RemovedItemsAreForgottenAndTheOrderComesFromTheGrid) {
    GridSelection selection;
    selection.selectAll(rows);
    selection.click(rows, rows[3], {.ctrl = true});  // deselected
    selection.click(rows, rows[1], {.ctrl = true});
    selection.click(rows, rows[1], {.ctrl = true});  // selected again, and the anchor
    const GridItem removed = rows[1];
    rows.erase(rows.begin() + 1);
    // forgetMissing drops every item the predicate rejects, including the anchor, which was the
    // removed row.
    selection.forgetMissing([&](const GridItem& item) { return item != removed; });
    EXPECT_FALSE(selection.isSelected(removed));
    EXPECT_EQ(selection.anchor(), nullptr);
    // After the erase the rows are r0, r2, r3, r4 and the selected ones are r0, r2 and r4, given
    // back in the order of the list passed in, so the reversed list yields them reversed.
    EXPECT_EQ(selection.selectedIn(rows), (std::vector<GridItem>{rows[0], rows[1], rows[3]}));
    std::reverse(rows.begin(), rows.end());
    EXPECT_EQ(selection.selectedIn(rows), (std::vector<GridItem>{rows[0], rows[2], rows[3]}));
    // Without an anchor, Shift starts a new range at the clicked row.
    selection.click(rows, rows[2], {.shift = true});
    EXPECT_EQ(selection.selectedIn(rows), (std::vector<GridItem>{rows[2]}));
    // clear() reports whether anything was selected, so a second call returns false.
    EXPECT_TRUE(selection.clear());
    EXPECT_FALSE(selection.clear());
}

struct PolicyCase {
    const char* name;
    float viewTop, viewBottom, rowsTop, rowHeight;
    size_t rows;
    GridCellPolicy::Span make, keep;
};

// Spans are half-open, so {0, 5} covers all five rows of the short list. In the scrolled case the
// view spans (0 + 9975) / 20 = 498.75 to (200 + 9975) / 20 = 508.75, that is rows 498 to 508. The
// make span adds 10 rows (one view) on each side, giving 488 to 519. The keep span adds 20 more on
// each side, giving 468 to 539. A negative row height means the heights are unknown, so every row
// gets a cell.
TEST(GridCellPolicyTest, RowsNearTheViewGetCellsAndFarOnesLetGo) {
    const PolicyCase cases[] = {
        {"rows of any height all have cells", 0, 200, 25, -1, 500, {0, 500}, {0, 500}},
        {"at the top: the view and one view below", 0, 200, 25, 20, 500, {0, 19}, {0, 39}},
        {"scrolled: one view above and below, two more kept",
         0,
         200,
         -9975,
         20,
         1000,
         {488, 519},
         {468, 539}},
        {"a short list: never past its end", 0, 200, 25, 20, 5, {0, 5}, {0, 25}},
        {"a view shorter than a row counts as one row", 0, 0, 25, 20, 500, {0, 1}, {0, 3}},
    };
    for (const PolicyCase& c : cases) {
        const auto plan =
            GridCellPolicy::plan(c.viewTop, c.viewBottom, c.rowsTop, c.rowHeight, c.rows);
        EXPECT_EQ(plan.make.first, c.make.first) << c.name;
        EXPECT_EQ(plan.make.last, c.make.last) << c.name;
        EXPECT_EQ(plan.keep.first, c.keep.first) << c.name;
        EXPECT_EQ(plan.keep.last, c.keep.last) << c.name;
    }
}

}  // namespace
}  // namespace cw::mainwindow
