#pragma once

#include "ui/core/UIComponent.h"

namespace cw::mainwindow {

// The rows of a grid, one under the other across the full width. With a fixed row height
// every row is placed without measuring the others.
class GridRowsBox : public ui::UIComponent {
public:
    GridRowsBox();

    // Negative: each row takes its preferred height.
    void setRowHeight(float height);
    float rowHeight() const { return rowHeight_; }

    void layoutChildren() override;

private:
    float rowHeight_ = -1;
};

}  // namespace cw::mainwindow
