#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "mainwindow/GridCellMaker.h"
#include "mainwindow/GridColumn.h"
#include "mainwindow/GridLine.h"
#include "ui/input/ClickHandler.h"
#include "ui/resources/VectorDrawing.h"

namespace cw::mainwindow {

// The header of a grid: one cell per column with its title, a click on a sortable column's
// cell (or Enter or Space while it has the focus) asks for that column's sort, and a chevron
// shows the sorted column and its direction.
class GridHeader : public GridLine {
public:
    static constexpr float kHeight = 25;

    GridHeader();

    // Makes one cell per column; a click on a sortable one calls sortClicked(column index).
    void setColumns(const std::vector<GridColumn>& columns, const GridCellMaker& cells,
                    std::function<void(int)> sortClicked);
    // Shows the chevron on the column (down ascending, up descending); none for -1 or a column
    // the header does not have.
    void showSort(int column, bool descending);
    // Gives the column's cell a fixed width (0 or less: it stretches).
    void setColumnWidth(size_t column, float width);
    int chevronColumn() const { return chevronColumn_; }
    bool chevronShowsDescending() const { return chevronUp_->parent() != nullptr; }

    void propertiesChanged(const Keys& keys) override;

private:
    std::shared_ptr<ui::VectorDrawing> makeChevron(std::string_view name);

    std::vector<std::shared_ptr<GridLine>> cells_;
    std::vector<std::unique_ptr<ui::ClickHandler>> clicks_;
    std::shared_ptr<ui::VectorDrawing> chevronUp_;
    std::shared_ptr<ui::VectorDrawing> chevronDown_;
    int chevronColumn_ = -1;
};

}  // namespace cw::mainwindow
