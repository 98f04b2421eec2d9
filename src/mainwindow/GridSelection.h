#pragma once

#include <span>
#include <unordered_set>
#include <vector>

#include "mainwindow/GridColumn.h"

namespace cw::mainwindow {

// Which rows of a grid are selected, and the rules by which clicks and arrow keys change that,
// apart from any drawing. Rows are known by their items; their places come from the display
// order each rule is given, so the selection survives re-sorting.
//
// The anchor is where Shift ranges start; the cursor is the row the movement keys (arrows, Page
// Up/Down, Home, End) move from. A plain or Ctrl click and a plain or Ctrl move change both;
// Shift moves only the cursor and selects the range between the two, so Shift+Down and Shift+Up
// grow and shrink one range.
class GridSelection {
public:
    struct Modifiers {
        bool shift = false;
        bool ctrl = false;
    };
    enum class Step { Up, Down, PageUp, PageDown, Home, End };

    bool isSelected(const GridItem& item) const { return selected_.contains(item); }
    bool empty() const { return selected_.empty(); }
    // The selected items in the given order.
    std::vector<GridItem> selectedIn(std::span<const GridItem> order) const;
    GridItem anchor() const { return anchor_.lock(); }
    GridItem cursor() const { return cursor_.lock(); }

    // Each returns whether any item's flag changed.
    bool selectOnly(const GridItem& item);
    bool setSelected(const GridItem& item, bool selected);
    bool selectAll(std::span<const GridItem> order);
    bool clear();
    // Flips the item's flag and returns the new one.
    bool toggle(const GridItem& item);

    // A click on the item: Shift selects the range from the anchor (added to the selection with
    // Ctrl; without an anchor in the order, only the item, which becomes the anchor); Ctrl alone
    // toggles the item and makes it the anchor when it is now selected; no modifier selects only
    // the item and makes it the anchor.
    void click(std::span<const GridItem> order, const GridItem& item, Modifiers modifiers);
    // A movement key: moves the cursor one row for an arrow, `page` rows for Page Up/Down (never
    // past either end), to the first or last row for Home and End. Down at the last row does
    // nothing; without a cursor in the order every key but End goes to the first row. Then
    // Shift selects the range from the anchor, Ctrl changes nothing more, no modifier selects
    // only the new row. Returns the row moved to, null when nothing happened.
    GridItem step(std::span<const GridItem> order, Step step, Modifiers modifiers, size_t page = 1);
    // Toggles the cursor row as a Ctrl click on it does. Returns the row, null without a cursor
    // in the order.
    GridItem toggleCursor(std::span<const GridItem> order);

    // Forgets the items for which `present` is false: their flags, and the anchor or cursor.
    // Returns whether a selected item was among them.
    template <typename Present>
    bool forgetMissing(Present present) {
        const bool forgot =
            std::erase_if(selected_, [&](const GridItem& item) { return !present(item); }) > 0;
        if (auto a = anchor(); a && !present(a)) anchor_.reset();
        if (auto c = cursor(); c && !present(c)) cursor_.reset();
        return forgot;
    }

    // The items whose flag changed since the last call, each at least once.
    std::vector<GridItem> takeChanged() { return std::exchange(changed_, {}); }

private:
    void selectRange(std::span<const GridItem> order, const GridItem& to, bool addToSelection);
    void moveAnchorAndCursor(const GridItem& item);
    bool flag(const GridItem& item, bool selected);

    std::unordered_set<GridItem> selected_;
    std::weak_ptr<model::ContentItem> anchor_;
    std::weak_ptr<model::ContentItem> cursor_;
    std::vector<GridItem> changed_;
};

}  // namespace cw::mainwindow
