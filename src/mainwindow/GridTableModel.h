#pragma once

#include <vector>

#include "base/Signal.h"
#include "mainwindow/GridColumn.h"

namespace cw::mainwindow {

// What a grid shows: its columns and its items, with signals for what changed.
class GridTableModel {
public:
    virtual ~GridTableModel() = default;
    virtual std::vector<GridColumn> columns() const = 0;
    virtual std::vector<GridItem> items() const = 0;

    base::Signal<> columnsChanged;
    base::Signal<> itemsChanged;
    base::Signal<> allDataChanged;
    base::Signal<const GridItem&> itemChanged;
    base::Signal<const GridItem&, int> itemColumnChanged;
};

}  // namespace cw::mainwindow
