#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/core/UIComponent.h"

namespace cw::mainwindow {

// One column of a grid over items of type Item, in display order.
template <typename Item>
struct GridColumn {
    using ItemPtr = std::shared_ptr<Item>;

    std::u16string title;
    // Fixed width of the column's cells; 0 or less lets them stretch.
    float width = 0;
    // Builds a custom cell; without it a text cell shows text(item).
    std::function<std::shared_ptr<ui::UIComponent>(const ItemPtr&)> cellFactory;
    std::function<std::u16string(const Item&)> text;
    // Negative, 0 or positive; without it the column sorts by the natural order of its texts.
    std::function<int(const ItemPtr&, const ItemPtr&)> comparator;

    bool sortable() const { return bool(comparator) || bool(text); }
};

}  // namespace cw::mainwindow
