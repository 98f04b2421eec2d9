/*
 * Holds the chosen column and direction and sorts items by them. Comparators return a three-way
 * int, negative, zero or positive, and the default comparator breaks ties in ascending order.
 */
#include "mainwindow/GridSortOrder.h"

#include <algorithm>

#include "mainwindow/NaturalOrder.h"

namespace cw::mainwindow {

bool GridSortOrder::set(int column, bool descending) {
    if (column == column_ && descending == descending_) return false;
    column_ = column;
    descending_ = descending;
    return true;
}

bool GridSortOrder::toggle(int column) {
    // Example: a new column sorts ascending, the same column then sorts descending, and a third
    // call gives -1, unsorted.
    if (column != column_) return set(column, false);
    if (!descending_) return set(column, true);
    return set(-1, false);
}

void GridSortOrder::sort(std::vector<GridItem>& items,
                         const std::vector<GridColumn>& columns) const {
    if (column_ >= 0 && size_t(column_) < columns.size()) {
        const GridColumn& column = columns[size_t(column_)];
        GridComparator compare = column.comparator;
        // A column without a comparator but with text is compared by natural order of that text.
        if (!compare && column.text) {
            compare = [&column](const GridItem& a, const GridItem& b) {
                return naturalCompare(column.text(*a), column.text(*b));
            };
        }
        std::sort(items.begin(), items.end(), [&](const GridItem& a, const GridItem& b) {
            const int r = compare ? compare(a, b) : 0;
            // Descending flips only the column result; ties still follow the default order, and
            // with no default they stay unordered.
            if (r != 0) return descending_ ? r > 0 : r < 0;
            return default_ && default_(a, b) < 0;
        });
    } else if (default_) {
        std::sort(items.begin(), items.end(),
                  [&](const GridItem& a, const GridItem& b) { return default_(a, b) < 0; });
    }
}

}  // namespace cw::mainwindow
