/*
 * Keeps one record per grid row in a map keyed by item pointer, with a reverse index from each
 * row's line component to its item, a set of items whose cells exist, and two queues of rows
 * waiting for work. `update` brings the map in line with a new item list. `cellsMade` and
 * `cellsDropped` keep the set in step with each row's cell state. `markStale` and `markForColour`
 * queue a row only when its state first calls for the work, and `takeStale` and `takeColourQueue`
 * empty the queues, skipping rows that are gone or no longer need it.
 */
#include "mainwindow/GridRows.h"

namespace cw::mainwindow {

GridRow* GridRows::find(const model::ContentItem* item) {
    auto found = rows_.find(item);
    return found == rows_.end() ? nullptr : &found->second;
}

const GridRow* GridRows::find(const model::ContentItem* item) const {
    auto found = rows_.find(item);
    return found == rows_.end() ? nullptr : &found->second;
}

const GridRow* GridRows::findByLine(const ui::UIComponent* line) const {
    auto found = byLine_.find(line);
    // Goes back through `rows_`, so a line whose row was dropped in `update` also yields null.
    return found == byLine_.end() ? nullptr : find(found->second);
}

void GridRows::update(const std::vector<GridItem>& items,
                      const std::function<std::shared_ptr<GridLine>()>& makeLine) {
    std::unordered_set<const model::ContentItem*> present;
    present.reserve(items.size());
    for (const GridItem& item : items) present.insert(item.get());
    // A dropped row leaves the line index and the cell set as well, so neither keeps a key for a
    // row that is gone; queued entries for it stay behind and are skipped later by `find`.
    std::erase_if(rows_, [&](const auto& entry) {
        if (present.contains(entry.first)) return false;
        byLine_.erase(entry.second.line.get());
        withCells_.erase(entry.first);
        return true;
    });
    for (const GridItem& item : items) {
        // An existing row keeps its line, cells and queue state; an item listed twice gets only
        // one row.
        if (rows_.contains(item.get())) continue;
        GridRow& row = rows_[item.get()];
        row.item = item;
        row.line = makeLine();
        byLine_[row.line.get()] = item.get();
    }
}

void GridRows::cellsMade(GridRow& row) {
    row.cells = RowCells::Current;
    withCells_.insert(row.item.get());
}

void GridRows::cellsDropped(GridRow& row) {
    row.cells = RowCells::Absent;
    withCells_.erase(row.item.get());
}

void GridRows::markStale(const GridItem& item, std::optional<size_t> column) {
    GridRow* row = find(item.get());
    if (!row) return;
    // Only the move out of Current queues the item, so a row sits in `stale_` once however often
    // it is marked. Example: Current, column 2 gives OneStale with staleColumn 2; column 2 again
    // keeps it; column 3 or the whole row gives AllStale.
    switch (row->cells) {
        case RowCells::Absent:  // made fresh when the row comes near the view
        case RowCells::AllStale:
            return;
        case RowCells::Current:
            row->cells = column ? RowCells::OneStale : RowCells::AllStale;
            // Zero when the whole row is stale; it is only read while OneStale.
            row->staleColumn = column.value_or(0);
            stale_.push_back(item);
            return;
        case RowCells::OneStale:
            // An empty column compares unequal to any column, so a whole-row mark turns OneStale
            // into AllStale.
            if (column != row->staleColumn) row->cells = RowCells::AllStale;
            return;
    }
}

std::vector<GridRow*> GridRows::rowsWithCells() {
    std::vector<GridRow*> rows;
    rows.reserve(withCells_.size());
    // `at` finds every entry, because `update` removes an item from `withCells_` whenever it
    // removes its row. The rows come in set order, not display order.
    for (const model::ContentItem* item : withCells_) rows.push_back(&rows_.at(item));
    return rows;
}

std::vector<GridRow*> GridRows::takeStale() {
    std::vector<GridRow*> rows;
    for (const GridItem& item : std::exchange(stale_, {})) {
        GridRow* row = find(item.get());
        // Rows whose cells were dropped or made again since they were queued are left out.
        if (row && (row->cells == RowCells::OneStale || row->cells == RowCells::AllStale))
            rows.push_back(row);
    }
    return rows;
}

void GridRows::markForColour(const GridItem& item) {
    GridRow* row = find(item.get());
    // `needsColour` keeps a row from being queued twice.
    if (!row || row->needsColour) return;
    row->needsColour = true;
    toColour_.push_back(item);
}

std::vector<GridRow*> GridRows::takeColourQueue() {
    std::vector<GridRow*> rows;
    for (const GridItem& item : std::exchange(toColour_, {})) {
        GridRow* row = find(item.get());
        // Skips rows dropped since queuing, and entries whose row was already taken.
        if (!row || !row->needsColour) continue;
        row->needsColour = false;
        rows.push_back(row);
    }
    return rows;
}

}  // namespace cw::mainwindow
