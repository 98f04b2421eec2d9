/*
 * Turns a list of columns into header cells, one per column, each a clipped GridLine whose width
 * is fixed or stretching and whose title comes from the cell maker's header function. Sortable
 * columns get three ways to ask for a sort: a click handler, an accessible "click" action and a
 * key handler for Enter or Space, and all three call sortClicked with the column index. showSort
 * moves one of two shared chevron drawings into the sorted cell and marks it in the accessible
 * description. setColumns has to run first, because setColumnWidth and showSort ignore columns the
 * header has no cell for.
 */
#include "mainwindow/GridHeader.h"

#include "ui/input/KeyCodes.h"
#include "ui/style/Styles.h"

namespace cw::mainwindow {

GridHeader::GridHeader() {
    setFixedHeight(kHeight);
    // Opaque, so rows scrolled under the header while it stays at the top do not show through.
    bindBackgroundColor<ui::styles::ControlBackgroundColor>();
    setStyle<ui::styles::TextTypeFace>("Sans");
    setStyle<ui::styles::TextSize>(15);
    setStyle<ui::styles::TextBaseLine>(16);
    setStyle<ui::styles::TextCapLine>(5);
    setStyle<ui::styles::TextLineHeight>(20);
    chevronUp_ = makeChevron("icons/chevron_up.vec");
    chevronDown_ = makeChevron("icons/chevron_down.vec");
}

std::shared_ptr<ui::VectorDrawing> GridHeader::makeChevron(std::string_view name) {
    auto chevron = std::make_shared<ui::VectorDrawing>();
    chevron->loadDrawing(name);
    chevron->setVerticalAlignment(ui::Alignment::Center);
    // Pointer events skip the chevron, so the part of the cell it covers still reaches the cell's
    // click handler.
    chevron->setReceivesMouse(false);
    chevron->setOverrideColorEnabled(true);
    // This colour is read once here; propertiesChanged reads it again when the styles change.
    chevron->setOverrideColor(style<ui::styles::ActiveColor>());
    return chevron;
}

void GridHeader::setColumns(const std::vector<GridColumn>& columns, const GridCellMaker& cells,
                            std::function<void(int)> sortClicked) {
    // The old cells are dropped. The chevron may still hang on one of them until the next showSort
    // removes it, and chevronColumn_ is reset so the header reports no sorted column until then.
    removeAllChildren();
    cells_.clear();
    clicks_.clear();
    chevronColumn_ = -1;
    for (size_t i = 0; i < columns.size(); ++i) {
        const GridColumn& column = columns[i];
        auto cell = std::make_shared<GridLine>();
        cell->setSpacing(5);
        cell->setVerticalAlignment(ui::Alignment::Stretch);
        // A narrow column's title is cut at its edge rather than drawn over the next one.
        cell->setClipsChildren(true);
        cells_.push_back(cell);
        // This runs after the push_back, because setColumnWidth ignores any column that has no
        // cell yet.
        setColumnWidth(i, column.width);
        cell->setAccessibleRole(ui::AccessibleRole::ColumnHeader);
        cell->setAccessibleName(column.title);
        // When the cell maker has no header function, the cell gets no title child but keeps its
        // accessible name.
        if (auto title = cells.header ? cells.header(column.title) : nullptr) {
            title->setVerticalAlignment(ui::Alignment::Center);
            title->setMargins(0, 0, 0, column.titleIndent);
            title->setAccessibleRole(ui::AccessibleRole::None);
            cell->addChild(title);
        }
        if (column.sortable()) {
            auto click = std::make_unique<ui::ClickHandler>();
            click->attach(cell);
            click->onClick.connect(
                [sortClicked, i](ui::UIComponent&, ui::MouseEvent&) { sortClicked(int(i)); });
            clicks_.push_back(std::move(click));
            cell->addAccessibleAction(u"click", [sortClicked, i] { sortClicked(int(i)); });
            // A Tab stop of its own, sorted by Enter or Space like a button.
            cell->setFocusable(true);
            cell->keySignal(ui::KeyEvent::KeyDown, kBubbling)
                .connect([sortClicked, i, target = cell.get()](ui::KeyEvent& e) {
                    const bool press = e.keyCode == ui::key::kEnter || e.keyCode == ui::key::kSpace;
                    // Only a bare Enter or Space aimed at this cell itself counts; keys bubbling
                    // up from a child, or stopped by an earlier listener, leave the sort alone.
                    if (!press || e.modifiers != 0 || !e.propagates || e.target.get() != target)
                        return;
                    e.handled = true;
                    sortClicked(int(i));
                });
        }
        addChild(cell);
    }
}

void GridHeader::setColumnWidth(size_t column, float width) {
    if (column >= cells_.size()) return;
    GridLine& cell = *cells_[column];
    // A width of 0 or less clears any fixed width, and the cell then stretches to take a share of
    // the free space.
    if (width > 0) {
        cell.setHorizontalAlignment(ui::Alignment::Start);
        cell.setFixedWidth(width);
    } else {
        cell.clearFixedWidth();
        cell.setHorizontalAlignment(ui::Alignment::Stretch);
    }
}

void GridHeader::showSort(int column, bool descending) {
    // Both chevrons are removed and the old column's description is cleared, so at most one cell
    // ever carries the sort mark.
    chevronUp_->removeFromParent();
    chevronDown_->removeFromParent();
    if (chevronColumn_ >= 0 && size_t(chevronColumn_) < cells_.size())
        cells_[size_t(chevronColumn_)]->setAccessibleDescription({});
    chevronColumn_ = -1;
    // A column of -1, or one past the cells, leaves no chevron and chevronColumn_ at -1.
    if (column < 0 || size_t(column) >= cells_.size()) return;
    const auto& cell = cells_[size_t(column)];
    cell->addChild(descending ? chevronUp_ : chevronDown_);
    cell->setAccessibleDescription(cell->accessibleName() +
                                   (descending ? u", sorted descending" : u", sorted ascending"));
    chevronColumn_ = column;
}

void GridHeader::propertiesChanged(const Keys& keys) {
    GridLine::propertiesChanged(keys);
    // Only a change to the style collection recolours the chevrons.
    if (!keys.contains(styleCollectionKey())) return;
    chevronUp_->setOverrideColor(style<ui::styles::ActiveColor>());
    chevronDown_->setOverrideColor(style<ui::styles::ActiveColor>());
}

}  // namespace cw::mainwindow
