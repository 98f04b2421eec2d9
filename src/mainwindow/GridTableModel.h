#pragma once

#include <memory>
#include <vector>

#include "base/Signal.h"
#include "mainwindow/GridColumn.h"

namespace cw::mainwindow {

// What a grid shows: its columns and its items, with signals for what changed.
template <typename Item>
class GridTableModel {
public:
    using ItemPtr = std::shared_ptr<Item>;
    using Column = GridColumn<Item>;

    virtual ~GridTableModel() = default;
    virtual std::vector<Column> columns() const = 0;
    virtual std::vector<ItemPtr> items() const = 0;

    base::Signal<> columnsChanged;
    base::Signal<> itemsChanged;
    base::Signal<> allDataChanged;
    base::Signal<const ItemPtr&> itemChanged;
    base::Signal<const ItemPtr&, int> itemColumnChanged;
};

}  // namespace cw::mainwindow
