/*
 * Applies the selection rules to a set of selected items and a weak anchor and cursor. Each flag
 * change goes through `flag`, which records the item for `takeChanged`. A row's place is found by
 * a linear search of the order span passed to each call. `click` and `step` choose the target, and
 * `selectRange` does the Shift work between the anchor and that target.
 */
#include "mainwindow/GridSelection.h"

#include <algorithm>
#include <optional>

namespace cw::mainwindow {
namespace {

// The place of the item in the order, or the order's size when it is not there.
size_t placeOf(std::span<const GridItem> order, const GridItem& item) {
    // A null item counts as not found.
    if (!item) return order.size();
    return size_t(std::find(order.begin(), order.end(), item) - order.begin());
}

// Where a movement key takes the cursor from `at` (the order's size when there is no cursor),
// or nothing.
std::optional<size_t> targetOf(size_t at, size_t size, GridSelection::Step step, size_t page) {
    using Step = GridSelection::Step;
    // `step` returns early on an empty order, so size is at least 1 and this cannot wrap.
    const size_t last = size - 1;
    // Without a cursor, End goes to the last row and any other key goes to row 0; example: size 5,
    // at 5, Up gives 0.
    if (at == size && step != Step::End) return 0;
    switch (step) {
        case Step::Home:
            return 0;
        case Step::End:
            return last;
        case Step::Down:
            return at == last ? std::nullopt : std::optional<size_t>(at + 1);
        case Step::Up:
            // Up at the top still yields row 0, so it reselects that row, while Down at the last
            // row yields nothing.
            return at == 0 ? 0 : at - 1;
        case Step::PageDown:
            // Clamped at the last row: at 3, page 10, size 8 gives min(13, 7) = 7. PageUp from 3
            // with page 10 gives 3 - 3 = 0, with no underflow.
            return std::min(at + page, last);
        case Step::PageUp:
            return at - std::min(at, page);
    }
    return std::nullopt;
}

}  // namespace

std::vector<GridItem> GridSelection::selectedIn(std::span<const GridItem> order) const {
    std::vector<GridItem> selected;
    if (selected_.empty()) return selected;
    for (const GridItem& item : order)
        if (isSelected(item)) selected.push_back(item);
    return selected;
}

bool GridSelection::flag(const GridItem& item, bool selected) {
    // `insert(...).second` and the erase count make only real changes count and get recorded.
    const bool changed = selected ? selected_.insert(item).second : selected_.erase(item) > 0;
    if (changed) changed_.push_back(item);
    return changed;
}

bool GridSelection::selectOnly(const GridItem& item) {
    bool changed = false;
    // Iterates over a copy because `flag` erases from `selected_`; `flag` is called first so that
    // `||` cannot skip it.
    for (const GridItem& other : std::vector<GridItem>(selected_.begin(), selected_.end()))
        if (other != item) changed = flag(other, false) || changed;
    return flag(item, true) || changed;
}

bool GridSelection::setSelected(const GridItem& item, bool selected) {
    return flag(item, selected);
}

bool GridSelection::selectAll(std::span<const GridItem> order) {
    bool changed = false;
    for (const GridItem& item : order) changed = flag(item, true) || changed;
    return changed;
}

bool GridSelection::clear() {
    if (selected_.empty()) return false;
    // Every cleared item is reported as changed.
    changed_.insert(changed_.end(), selected_.begin(), selected_.end());
    selected_.clear();
    return true;
}

bool GridSelection::toggle(const GridItem& item) {
    flag(item, !isSelected(item));
    return isSelected(item);
}

void GridSelection::moveAnchorAndCursor(const GridItem& item) {
    anchor_ = item;
    cursor_ = item;
}

void GridSelection::selectRange(std::span<const GridItem> order, const GridItem& to,
                                bool addToSelection) {
    const size_t from = placeOf(order, anchor());
    const size_t at = placeOf(order, to);
    // Without the anchor or the target in the order there is no range, so the click acts as a
    // plain one.
    if (from == order.size() || at == order.size()) {
        selectOnly(to);
        moveAnchorAndCursor(to);
        return;
    }
    // The anchor stays put. Example: anchor at 2 and target at 5 give subspan(2, 4), rows 2 to 5;
    // the reverse gives the same rows.
    cursor_ = to;
    const auto range =
        order.subspan(std::min(from, at), std::max(from, at) - std::min(from, at) + 1);
    if (!addToSelection) {
        // Without Ctrl, any selected item outside the range is deselected.
        const std::unordered_set<GridItem> keep(range.begin(), range.end());
        for (const GridItem& other : std::vector<GridItem>(selected_.begin(), selected_.end()))
            if (!keep.contains(other)) flag(other, false);
    }
    for (const GridItem& item : range) flag(item, true);
}

void GridSelection::click(std::span<const GridItem> order, const GridItem& item,
                          Modifiers modifiers) {
    if (modifiers.shift) {
        selectRange(order, item, modifiers.ctrl);
    } else if (modifiers.ctrl) {
        cursor_ = item;
        // A Ctrl click that deselects leaves the anchor where it was.
        if (toggle(item)) anchor_ = item;
    } else {
        selectOnly(item);
        moveAnchorAndCursor(item);
    }
}

GridItem GridSelection::step(std::span<const GridItem> order, Step step, Modifiers modifiers,
                             size_t page) {
    if (order.empty()) return nullptr;
    const auto next =
        targetOf(placeOf(order, cursor()), order.size(), step, std::max<size_t>(page, 1));
    if (!next) return nullptr;
    const GridItem& item = order[*next];
    if (modifiers.shift) {
        selectRange(order, item, modifiers.ctrl);
    } else {
        // A Ctrl move leaves the flags alone and moves only the anchor and cursor.
        if (!modifiers.ctrl) selectOnly(item);
        moveAnchorAndCursor(item);
    }
    return item;
}

GridItem GridSelection::toggleCursor(std::span<const GridItem> order) {
    const GridItem item = cursor();
    if (placeOf(order, item) == order.size()) return nullptr;
    // Going through `click` reuses its rule for moving the anchor.
    click(order, item, {.ctrl = true});
    return item;
}

}  // namespace cw::mainwindow
