#pragma once

#include <functional>
#include <memory>
#include <string>

#include "model/ContentItem.h"
#include "ui/core/UIComponent.h"

namespace cw::mainwindow {

using GridItem = std::shared_ptr<model::ContentItem>;
// Negative, 0 or positive, as a before b, equal, after.
using GridComparator = std::function<int(const GridItem&, const GridItem&)>;

// One column of a grid, in display order.
struct GridColumn {
    std::u16string title;
    // Fixed width of the column's cells; 0 or less lets them stretch.
    float width = 0;
    // Builds a custom cell; without it a text cell shows text(item).
    std::function<std::shared_ptr<ui::UIComponent>(const GridItem&)> cellFactory;
    std::function<std::u16string(const model::ContentItem&)> text;
    // Without it the column sorts by the natural order of its texts.
    GridComparator comparator;
    // Room before the header's title, so it lines up with cell texts that follow an icon.
    float titleIndent = 0;

    bool sortable() const { return bool(comparator) || bool(text); }
};

}  // namespace cw::mainwindow
