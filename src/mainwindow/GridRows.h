#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "mainwindow/GridColumn.h"
#include "mainwindow/GridLine.h"

namespace cw::mainwindow {

// What a row's cells need.
enum class RowCells {
    Absent,    // none are made (the row is far from the view)
    Current,   // made and up to date
    OneStale,  // made; one cell shows old data
    AllStale,  // made; several or all cells show old data
};

// One row of a grid: its item, its line of cells and what it waits for.
struct GridRow {
    GridItem item;
    std::shared_ptr<GridLine> line;
    size_t position = 0;  // in display order
    RowCells cells = RowCells::Absent;
    size_t staleColumn = 0;  // the stale cell while OneStale
    bool needsColour = false;
};

// Every row of a grid, found by its item or by its line, and the rows that wait for work: the
// state of each row lives in its record here and nowhere else.
class GridRows {
public:
    GridRow* find(const model::ContentItem* item);
    const GridRow* find(const model::ContentItem* item) const;
    // The row whose line is the component, null for any other component.
    const GridRow* findByLine(const ui::UIComponent* line) const;
    bool contains(const GridItem& item) const { return rows_.contains(item.get()); }
    size_t size() const { return rows_.size(); }
    template <typename F>
    void forEach(F f) {
        for (auto& entry : rows_) f(entry.second);
    }

    // Keeps the rows of the items, drops the others and makes a row, with makeLine(), for each
    // new item. Rows come without cells.
    void update(const std::vector<GridItem>& items,
                const std::function<std::shared_ptr<GridLine>()>& makeLine);

    // Cells: made, let go, stale (the whole row when column is empty).
    void cellsMade(GridRow& row);
    void cellsDropped(GridRow& row);
    void markStale(const GridItem& item, std::optional<size_t> column);
    // The rows that have their cells, and those of them with stale cells (the list is emptied).
    std::vector<GridRow*> rowsWithCells();
    std::vector<GridRow*> takeStale();

    // Colours: a row whose selection changed waits to be coloured again; taking the rows that
    // wait (or forgetting them, when every row was coloured) empties the list.
    void markForColour(const GridItem& item);
    std::vector<GridRow*> takeColourQueue();
    void forgetColourQueue() { takeColourQueue(); }

private:
    std::unordered_map<const model::ContentItem*, GridRow> rows_;
    std::unordered_map<const ui::UIComponent*, const model::ContentItem*> byLine_;
    std::unordered_set<const model::ContentItem*> withCells_;
    std::vector<GridItem> stale_;
    std::vector<GridItem> toColour_;
};

}  // namespace cw::mainwindow
