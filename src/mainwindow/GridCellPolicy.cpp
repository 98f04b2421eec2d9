/*
 * Maps the view's bounds to row indices through the fixed row height, giving the rows that need
 * cells now and a wider span of rows that may keep them.
 */
#include "mainwindow/GridCellPolicy.h"

#include <algorithm>
#include <cmath>

namespace cw::mainwindow {

GridCellPolicy::Plan GridCellPolicy::plan(float viewTop, float viewBottom, float rowsTop,
                                          float rowHeight, size_t rowCount) {
    // Rows of varied height: every row is both made and kept.
    if (rowHeight <= 0) return {{0, rowCount}, {0, rowCount}};
    const float span = std::max(viewBottom - viewTop, rowHeight);
    auto rowAt = [&](float y) {
        return size_t(std::clamp(std::floor((y - rowsTop) / rowHeight), 0.0f, float(rowCount)));
    };
    const size_t first = rowAt(viewTop - span);
    const size_t last = std::min(rowCount, rowAt(viewBottom + span) + 1);
    const size_t keep = size_t(std::ceil(2 * span / rowHeight));
    // View 0..300, rows from 0, height 20, 1000 rows: span 300, make rows 0..31, keep reaches 30
    // rows further, to 61.
    return {{first, last}, {first - std::min(first, keep), last + keep}};
}

}  // namespace cw::mainwindow
