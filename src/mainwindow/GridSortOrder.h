#pragma once

#include <vector>

#include "mainwindow/GridColumn.h"

namespace cw::mainwindow {

// The order of a grid's rows: by one column, ascending or descending, with a default order
// that breaks ties and orders the rows when no column is chosen.
class GridSortOrder {
public:
    int column() const { return column_; }
    bool descending() const { return descending_; }
    bool hasDefault() const { return bool(default_); }

    // Each returns whether anything changed.
    bool set(int column, bool descending);
    // Repeated calls for one column cycle ascending, descending, unsorted.
    bool toggle(int column);
    void setDefault(GridComparator comparator) { default_ = std::move(comparator); }

    // Sorts the items by the column (when it is one of the columns) or else by the default.
    void sort(std::vector<GridItem>& items, const std::vector<GridColumn>& columns) const;

private:
    int column_ = -1;
    bool descending_ = false;
    GridComparator default_;
};

}  // namespace cw::mainwindow
