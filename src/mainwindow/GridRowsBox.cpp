/*
 * Stacks the visible children from top to bottom, each across the inner width and as tall as the
 * fixed row height, or as its own preferred height when that is negative, then reports the stacked
 * height as its content size.
 */
#include "mainwindow/GridRowsBox.h"

#include <cmath>

namespace cw::mainwindow {

GridRowsBox::GridRowsBox() { setHorizontalAlignment(ui::Alignment::Stretch); }

void GridRowsBox::setRowHeight(float height) {
    if (height == rowHeight_) return;
    rowHeight_ = height;
    invalidate(ui::keys::kLayout);
}

void GridRowsBox::layoutChildren() {
    float y = padding().top;
    for (const auto& row : children()) {
        if (row->visibility() == ui::Visibility::Collapsed) continue;
        const float h = rowHeight_ >= 0 ? rowHeight_ : row->preferredSize().height;
        placeChild(*row, {padding().left, y, width() - padding().right, y + h});
        y += h;
    }
    // Only the padding counts as width, since rows take whatever width the box gets. Example: top
    // padding 2, three rows of 20, bottom padding 2 gives a height of 64.
    setContentSizeQuietly({padding().left + padding().right, std::ceil(y + padding().bottom)});
}

}  // namespace cw::mainwindow
