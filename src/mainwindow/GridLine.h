#pragma once

#include "ui/core/UIComponent.h"

namespace cw::mainwindow {

// One line of a grid, the header or a row: its children side by side with a spacing between
// them. A child with a fixed width keeps it, a child that stretches horizontally shares the
// rest of the line, any other child takes its preferred width; each is placed in its slot by
// its own alignment, so cells are centred vertically.
class GridLine : public ui::UIComponent {
public:
    GridLine();

    float spacing() const { return spacing_; }
    void setSpacing(float spacing);

    void layoutChildren() override;

private:
    float spacing_ = 0;
};

}  // namespace cw::mainwindow
