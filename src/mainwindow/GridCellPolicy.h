#pragma once

#include <cstddef>

namespace cw::mainwindow {

// Which rows of a grid have their cells. With a fixed row height only the rows in the view and
// one view's height above and below it get them, and rows more than three views' heights away
// let go of them, so thousands of rows cost one light line each and memory stays flat however
// far the grid is scrolled. Without a fixed row height every row has its cells.
class GridCellPolicy {
public:
    // Rows [first, last) in display order.
    struct Span {
        size_t first = 0;
        size_t last = 0;
        bool contains(size_t row) const { return row >= first && row < last; }
    };
    struct Plan {
        Span make;  // rows that need their cells now
        Span keep;  // rows that may keep theirs; the others let go
    };

    // viewTop and viewBottom bound what can be seen of the grid, rowsTop is the top of its first
    // row, all in one coordinate system; rowHeight 0 or less means rows are not of one height.
    static Plan plan(float viewTop, float viewBottom, float rowsTop, float rowHeight,
                     size_t rowCount);
};

}  // namespace cw::mainwindow
