/*
 * A table view that turns a model's columns and items into a header and one GridLine row per item,
 * in a rows box under a header pinned to the top of the enclosing scroller. Changes arrive as
 * invalidated keys; propertiesChanged maps each batch to a Refresh and runs the needed steps in a
 * fixed order, from columns and items through sorting and row order to cells near the view, row
 * colours and the cursor outline. selection_, rows_ and sort_ hold selection, row bookkeeping and
 * order; header grips resize fixed columns, and a resting pointer shows a cut cell text.
 */
#include "mainwindow/GridDataView.h"

#include <algorithm>
#include <cmath>

#include "mainwindow/GridText.h"
#include "ui/core/Cursor.h"
#include "ui/core/UI.h"
#include "ui/input/KeyCodes.h"
#include "ui/style/Styles.h"
#include "ui/text/Label.h"

namespace cw::mainwindow {
namespace {

// The keys a grid invalidates for its own refresh; the named flags keep their traditional names.
constexpr char kModelName[] = "table model";
constexpr char kItemsName[] = "items";
constexpr char kSortName[] = "sort order";
constexpr char kLineLayoutName[] = "line layout";
constexpr char kSelectionDirtyName[] = "SELECTION_DIRTY_FLAG";
constexpr char kAllDataDirtyName[] = "ALL_DATA_DIRTY_FLAG";
constexpr char kSomeDataDirtyName[] = "SOME_DATA_DIRTY_FLAG";
constexpr char kViewportName[] = "rows in view";
constexpr char kOutlineName[] = "focus outline";
// These keys go to invalidate; propertiesChanged reads which of them are in a batch.
constexpr ui::PropertyKey kModel = kModelName;
constexpr ui::PropertyKey kItems = kItemsName;
constexpr ui::PropertyKey kSort = kSortName;
constexpr ui::PropertyKey kLineLayout = kLineLayoutName;
constexpr ui::PropertyKey kSelectionDirty = kSelectionDirtyName;
constexpr ui::PropertyKey kAllDataDirty = kAllDataDirtyName;
constexpr ui::PropertyKey kSomeDataDirty = kSomeDataDirtyName;
constexpr ui::PropertyKey kViewport = kViewportName;
constexpr ui::PropertyKey kOutline = kOutlineName;

GridSelection::Modifiers modifiersOf(int32_t modifiers) {
    // Only Shift and Control reach the selection; other modifier bits are ignored.
    return {(modifiers & ui::modifier::kShift) != 0, (modifiers & ui::modifier::kControl) != 0};
}

// Keys outside this list do not move the cursor, and keyDown leaves them unhandled.
std::optional<GridSelection::Step> movementOf(int32_t keyCode) {
    using Step = GridSelection::Step;
    switch (keyCode) {
        case ui::key::kDown:
            return Step::Down;
        case ui::key::kUp:
            return Step::Up;
        case ui::key::kPageDown:
            return Step::PageDown;
        case ui::key::kPageUp:
            return Step::PageUp;
        case ui::key::kHome:
            return Step::Home;
        case ui::key::kEnd:
            return Step::End;
        default:
            return std::nullopt;
    }
}

}  // namespace

// A row as an assistive tool reads it, cells or none: its texts in column order.
std::u16string GridDataView::rowName(const std::weak_ptr<GridDataView>& grid,
                                     const std::weak_ptr<GridLine>& line) {
    // Both are weak so a line's name source keeps neither the line nor the grid alive; once either
    // has gone, the name is empty.
    const auto view = grid.lock();
    const auto l = line.lock();
    if (!view || !l) return {};
    const GridRow* row = view->rows_.findByLine(l.get());
    if (!row || !row->item) return {};
    std::u16string name;
    for (const Column& column : view->columns_) {
        // Columns without text and empty texts are skipped: texts "Kick", "" and "120" read "Kick,
        // 120".
        if (!column.text) continue;
        const std::u16string text = column.text(*row->item);
        if (text.empty()) continue;
        if (!name.empty()) name += u", ";
        name += text;
    }
    return name;
}

GridDataView::GridDataView(GridCellMaker cells) : cells_(std::move(cells)) {
    setHorizontalAlignment(ui::Alignment::Stretch);
    setFocusable(true);
    setAccessibleRole(ui::AccessibleRole::Table);
    header_ = std::make_shared<GridHeader>();
    // Made here, but added as children only in build.
    rowsBox_ = std::make_shared<GridRowsBox>();
    // The header gets the same spacing and padding as the lines, so titles line up with cells.
    applyLinePadding(*header_);
    connectPointerAndKeys();
    // Moving (the scroller moves its content, and so the grid) or resizing changes which rows
    // are in view.
    onMoved.connect([this](ui::UIComponent&) { invalidate(kViewport); });
    onResized.connect([this](ui::UIComponent&) { invalidate(kViewport); });
}

void GridDataView::build() {
    // Runs once; later calls find the children and return.
    if (!children().empty()) return;
    // The header after the rows, so it is drawn over rows scrolled under it.
    addChild(rowsBox_);
    addChild(header_);
}

// --- Model and order ---

void GridDataView::setModel(std::shared_ptr<Model> model) {
    modelConnections_.clear();
    model_ = std::move(model);
    // Invalidated even for a null model, so columns and items empty out.
    invalidate(kModel);
    if (!model_) return;
    modelConnections_.emplace_back(model_->columnsChanged.connect([this] { invalidate(kModel); }));
    modelConnections_.emplace_back(model_->itemsChanged.connect([this] { invalidate(kItems); }));
    modelConnections_.emplace_back(model_->allDataChanged.connect([this] {
        invalidate(kAllDataDirty);
        // Each row's name comes from its data, so every row announces a name change.
        rows_.forEach([](GridRow& row) { row.line->notifyAccessible(ui::AccessibleChange::Name); });
    }));
    modelConnections_.emplace_back(model_->itemChanged.connect(
        [this](const ItemPtr& item) { markStale(item, std::nullopt); }));
    modelConnections_.emplace_back(
        model_->itemColumnChanged.connect([this](const ItemPtr& item, int column) {
            // A negative column means the whole item changed.
            markStale(item, column >= 0 ? std::optional<size_t>(size_t(column)) : std::nullopt);
        }));
}

void GridDataView::markStale(const ItemPtr& item, std::optional<size_t> column) {
    // Items without a row queue no refresh.
    if (!item || !rows_.contains(item)) return;
    rows_.markStale(item, column);
    invalidate(kSomeDataDirty);
    rowOf(item)->notifyAccessible(ui::AccessibleChange::Name);
}

void GridDataView::setDefaultComparator(Comparator comparator) {
    sort_.setDefault(std::move(comparator));
    invalidate(kSort);
}

void GridDataView::setSort(int column, bool descending) {
    // set and toggle report whether the order changed; only then is a sort queued.
    if (sort_.set(column, descending)) invalidate(kSort);
}

void GridDataView::toggleSort(int column) {
    if (sort_.toggle(column)) invalidate(kSort);
}

void GridDataView::setRowHeight(float height) {
    if (rowHeight_ == height) return;
    rowHeight_ = height;
    invalidate(kLineLayout);
}

void GridDataView::setCellSpacing(float spacing) {
    if (cellSpacing_ == spacing) return;
    cellSpacing_ = spacing;
    invalidate(kLineLayout);
}

void GridDataView::setLinePadding(float left, float right) {
    if (leftPadding_ == left && rightPadding_ == right) return;
    leftPadding_ = left;
    rightPadding_ = right;
    invalidate(kLineLayout);
}

bool GridDataView::hasCells(const ItemPtr& item) const {
    const GridRow* row = rows_.find(item.get());
    // Absent: the row exists, but its cells were dropped or never made.
    return row && row->cells != RowCells::Absent;
}

std::shared_ptr<GridLine> GridDataView::rowOf(const ItemPtr& item) const {
    const GridRow* row = rows_.find(item.get());
    return row ? row->line : nullptr;
}

// --- Selection ---

void GridDataView::announceSelection(bool evenIfUnchanged) {
    // takeChanged empties the change list, so each change is announced once.
    const std::vector<ItemPtr> changed = selection_.takeChanged();
    // With evenIfUnchanged, selectionChanged fires even when no item changed state.
    if (changed.empty() && !evenIfUnchanged) return;
    for (const ItemPtr& item : changed) {
        // Changed rows are queued for colour; kSelectionDirty makes colourChangedRows take the
        // queue.
        rows_.markForColour(item);
        if (auto line = rowOf(item))
            line->setAccessibleState(ui::kAccessibleSelected, selection_.isSelected(item));
    }
    invalidate(kSelectionDirty);
    selectionChanged.emit();
}

void GridDataView::selectOnly(const ItemPtr& item) {
    // An item without a row clears the selection rather than selecting it.
    if (rows_.contains(item))
        selection_.selectOnly(item);
    else
        selection_.clear();
    announceSelection(true);
}

void GridDataView::setSelected(const ItemPtr& item, bool selected) {
    // Announces only when setSelected reports a change.
    if (rows_.contains(item) && selection_.setSelected(item, selected)) announceSelection(true);
}

bool GridDataView::toggle(const ItemPtr& item) {
    if (!rows_.contains(item)) return false;
    const bool selected = selection_.toggle(item);
    announceSelection(true);
    return selected;
}

void GridDataView::selectAll() {
    // Selects every item in items_, the list the rows are built from.
    selection_.selectAll(items_);
    announceSelection(true);
}

void GridDataView::clearSelection() {
    selection_.clear();
    announceSelection(true);
}

// --- Refresh ---

GridDataView::Refresh GridDataView::refreshFor(const Keys& keys) const {
    // The flags cascade: new columns mean new items, new items a new sort, a sort a new row order;
    // new columns also rebuild every cell, and anything that moves rows or changes their layout
    // recomputes which rows have cells. kSort alone gives sort, order and cellsInView.
    Refresh r;
    r.columns = keys.contains(kModel);
    r.items = r.columns || keys.contains(kItems);
    r.sort = r.items || keys.contains(kSort);
    r.lineLayout = keys.contains(kLineLayout);
    r.order = r.sort;
    r.allCells = r.columns || keys.contains(kAllDataDirty);
    // Stale cells are not rebuilt on their own when all cells are.
    r.staleCells = !r.allCells && keys.contains(kSomeDataDirty);
    r.cellsInView = r.items || r.order || r.allCells || r.lineLayout || keys.contains(kViewport);
    // A style change recolours every row, since selected rows copy their text colour from the
    // style.
    r.allColours = keys.contains(styleCollectionKey());
    r.someColours = !r.allColours && keys.contains(kSelectionDirty);
    return r;
}

void GridDataView::propertiesChanged(const Keys& keys) {
    ui::UIComponent::propertiesChanged(keys);
    const Refresh r = refreshFor(keys);
    // Each step needs the ones above it: columns before items, rows before their order and cells.
    if (r.columns) takeColumns();
    if (r.items) takeItems();
    if (r.sort) sortItems();
    if (r.items) updateRows();
    // Runs on every batch, as the grid may have come under another scroller.
    watchViewport();
    if (r.lineLayout) applyLineLayoutToAll();
    if (r.order) orderRows();
    if (r.allCells) rebuildAllCells();
    if (r.staleCells) rebuildStaleCells();
    if (r.cellsInView) showCellsInView();
    // The header follows the scroller only when the view has moved or resized.
    if (keys.contains(kViewport)) placeHeader();
    if (r.allColours) colourAllRows();
    if (r.someColours) colourChangedRows();
    // Runs on every batch; it returns early when nothing changed.
    outlineCursorRow();
}

void GridDataView::takeColumns() {
    columns_ = model_ ? model_->columns() : std::vector<Column>();
    widths_.clear();
    for (size_t i = 0; i < columns_.size(); ++i) {
        // A request counts only for a fixed column and never goes below kMinimumColumnWidth: a
        // request of 150 for a column of model width 80 gives 150, while a stretching column stays
        // stretching whatever is requested.
        const float requested = i < requestedWidths_.size() ? requestedWidths_[i] : 0;
        const bool fixed = columns_[i].width > 0;
        widths_.push_back(fixed && requested > 0 ? std::max(requested, kMinimumColumnWidth)
                                                 : columns_[i].width);
    }
    std::vector<Column> shown = columns_;
    // The header gets the effective widths, not the model's.
    for (size_t i = 0; i < shown.size(); ++i) shown[i].width = widths_[i];
    header_->setColumns(shown, cells_, [this](int column) { toggleSort(column); });
    makeGrips();
}

// --- Column widths ---

void GridDataView::setColumnWidths(std::vector<float> widths) {
    requestedWidths_ = std::move(widths);
    // Only fixed columns with a positive request change now; the whole list is kept for the next
    // takeColumns, so widths set before the model apply later.
    for (size_t i = 0; i < widths_.size() && i < requestedWidths_.size(); ++i) {
        if (widths_[i] <= 0 || requestedWidths_[i] <= 0) continue;
        widths_[i] = std::max(requestedWidths_[i], kMinimumColumnWidth);
        applyColumnWidth(i);
    }
    invalidate(ui::keys::kLayout);
}

void GridDataView::applyColumnWidth(size_t column) {
    const float width = widths_[column];
    header_->setColumnWidth(column, width);
    // Rows without cells get the width when their cells are made, as makeCell reads widths_.
    for (GridRow* row : rows_.rowsWithCells()) {
        const auto& cells = row->line->children();
        if (column < cells.size()) cells[column]->setFixedWidth(width);
    }
    invalidate(ui::keys::kLayout);
}

void GridDataView::makeGrips() {
    // Old grips go first, since the columns may have changed.
    for (const auto& grip : grips_) grip->removeFromParent();
    grips_.clear();
    gripDrags_.clear();
    for (size_t i = 0; i < columns_.size(); ++i) {
        // An edge gets a grip only if the column left of it, or else the one right of it, is
        // fixed; an edge between stretching columns has none.
        if (resizedBy(i) < 0) continue;
        auto grip = std::make_shared<ui::UIComponent>();
        grip->setFixedSize(2 * kGripHalfWidth, kHeaderHeight);
        grip->setStyle<ui::styles::MouseCursor>(ui::Cursor::get(ui::Cursor::Shape::ResizeEw));
        auto drag = std::make_unique<ui::DragHandler>();
        drag->attach(grip);
        drag->onDragStart.connect([this, i](ui::DragHandler&, ui::MouseEvent& e) {
            const int column = resizedBy(i);
            const std::vector<float> shown = laidOutWidths();
            dragStartWidth_ = widths_[size_t(column)];
            dragStartX_ = e.position.x;
            // The stretching column keeps the minimum too.
            dragLimit_ = kLargest;
            for (size_t c = 0; c < widths_.size(); ++c)
                if (widths_[c] <= 0)
                    dragLimit_ = dragStartWidth_ + std::max(shown[c] - kMinimumColumnWidth, 0.0f);
        });
        drag->onDrag.connect([this, i](ui::DragHandler&, ui::MouseEvent& e) {
            // dx is measured from the drag start, so flooring in dragGrip does not add up over
            // moves.
            dragGrip(i, e.position.x - dragStartX_);
        });
        addChild(grip);
        grips_.push_back(grip);
        gripDrags_.push_back(std::move(drag));
    }
}

int GridDataView::resizedBy(size_t edge) const {
    // Widths 120, 0, 80: edge 0 resizes column 0, edge 1 column 2 by its left edge, edge 2 column
    // 2.
    if (edge < widths_.size() && widths_[edge] > 0) return int(edge);
    if (edge + 1 < widths_.size() && widths_[edge + 1] > 0) return int(edge + 1);
    return -1;
}

void GridDataView::dragGrip(size_t grip, float dx) {
    const int column = resizedBy(grip);
    if (column < 0) return;
    // The edge is the column's right one, or the left one of the column after it.
    const float wanted = dragStartWidth_ + (size_t(column) == grip ? dx : -dx);
    // Floored to whole pixels; an unchanged width returns early and emits nothing.
    const float width = std::floor(
        std::clamp(wanted, kMinimumColumnWidth, std::max(dragLimit_, kMinimumColumnWidth)));
    if (width == widths_[size_t(column)]) return;
    widths_[size_t(column)] = width;
    // requestedWidths_ grows with zeros as needed, so the dragged width survives the next
    // takeColumns.
    if (requestedWidths_.size() <= size_t(column)) requestedWidths_.resize(size_t(column) + 1, 0);
    requestedWidths_[size_t(column)] = width;
    applyColumnWidth(size_t(column));
    columnWidthsChanged.emit();
}

std::vector<float> GridDataView::laidOutWidths() const {
    float fixed = 0;
    int stretching = 0;
    for (float w : widths_) {
        if (w > 0)
            fixed += w;
        else
            ++stretching;
    }
    // n columns have n − 1 gaps.
    const float spacing = widths_.empty() ? 0 : cellSpacing_ * float(widths_.size() - 1);
    const float room = width() - leftPadding_ - rightPadding_ - spacing - fixed;
    // Stretching columns share what is left equally, rounded down and never below zero: width 600,
    // padding 10 and 10, two gaps of 4, fixed 200 and two stretching columns give floor(372 / 2) =
    // 186 each.
    const float share = stretching > 0 ? std::floor(std::max(room, 0.0f) / float(stretching)) : 0;
    std::vector<float> shown;
    for (float w : widths_) shown.push_back(w > 0 ? w : share);
    return shown;
}

void GridDataView::placeHeader() {
    const float rowsHeight = rowsBox_->height();
    float top = 0;
    if (const auto scroller = viewport_.lock())
        top = std::clamp(scroller->windowBounds().top - windowBounds().top, 0.0f,
                         std::max(rowsHeight, 0.0f));
    placeChild(*header_, {0, top, width(), top + kHeaderHeight});
    const std::vector<float> shown = laidOutWidths();
    float edge = leftPadding_;
    size_t grip = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        edge += shown[i];
        // makeGrips built grips_ over the edges in this order, so the counter matches grips to
        // edges.
        if (resizedBy(i) >= 0 && grip < grips_.size()) {
            // A grip sits mid-gap after its column; the last column has no gap, so its grip
            // centres on the right edge.
            const float middle = edge + (i + 1 < shown.size() ? cellSpacing_ / 2 : 0);
            placeChild(*grips_[grip++], {middle - kGripHalfWidth, top, middle + kGripHalfWidth,
                                         top + kHeaderHeight});
        }
        edge += cellSpacing_;
    }
}

void GridDataView::takeItems() {
    items_ = model_ ? model_->items() : std::vector<ItemPtr>();
}

void GridDataView::sortItems() {
    header_->showSort(sort_.column(), sort_.descending());
    sort_.sort(items_, columns_);
    sortChanged.emit(sort_.column(), sort_.descending());
}

void GridDataView::updateRows() {
    // Rows of removed items leave the rows box when the rows are ordered again.
    const std::weak_ptr<GridDataView> grid =
        std::static_pointer_cast<GridDataView>(shared_from_this());
    rows_.update(items_, [this, &grid] {
        auto line = std::make_shared<GridLine>();
        applyLineLayout(*line);
        // Each new line is a selectable table row for assistive tools, named on demand by rowName.
        line->setAccessibleRole(ui::AccessibleRole::TableRow);
        line->setAccessibleState(ui::kAccessibleSelectable, true);
        line->setAccessibleNameSource(
            [grid, line = std::weak_ptr<GridLine>(line)] { return rowName(grid, line); });
        return line;
    });
    // Rows hidden or removed leave the selection, and the menus and counts follow.
    if (selection_.forgetMissing([this](const ItemPtr& item) { return rows_.contains(item); }))
        selectionChanged.emit();
}

void GridDataView::applyLinePadding(GridLine& line) const {
    line.setSpacing(cellSpacing_);
    line.setPadding(0, rightPadding_, 0, leftPadding_);
}

void GridDataView::applyLineLayout(GridLine& line) const {
    applyLinePadding(line);
    // A negative row height lets lines size to their content; 0 or more fixes the height.
    if (rowHeight_ >= 0)
        line.setFixedHeight(rowHeight_);
    else
        line.clearFixedHeight();
}

void GridDataView::applyLineLayoutToAll() {
    rows_.forEach([this](GridRow& row) { applyLineLayout(*row.line); });
    applyLinePadding(*header_);
    // The rows box gets the row height too.
    rowsBox_->setRowHeight(rowHeight_);
}

void GridDataView::orderRows() {
    const auto& current = rowsBox_->children();
    // Every item in items_ must already have a row, which updateRows ensures by running earlier in
    // a batch where items change.
    bool same = current.size() == items_.size();
    std::vector<ui::UIComponent::Ptr> order;
    order.reserve(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
        GridRow* row = rows_.find(items_[i].get());
        // Positions are written even when the order is unchanged; showCellsInView tests them
        // against the keep span.
        row->position = i;
        same = same && current[i] == row->line;
        order.push_back(row->line);
    }
    // Children are replaced only when the order differs, so an unchanged order leaves the rows box
    // alone.
    if (!same) rowsBox_->setChildren(std::move(order));
}

void GridDataView::rebuildAllCells() {
    for (GridRow* row : rows_.rowsWithCells()) makeCells(*row);
    // The stale list is taken and dropped, as its rows with cells were just rebuilt.
    rows_.takeStale();
}

void GridDataView::rebuildStaleCells() {
    for (GridRow* row : rows_.takeStale()) rebuildCells(*row);
}

std::shared_ptr<ui::UIComponent> GridDataView::makeCell(const Column& column,
                                                        const ItemPtr& item) const {
    std::shared_ptr<ui::UIComponent> cell;
    if (column.cellFactory)
        cell = column.cellFactory(item);
    else if (column.text && cells_.text)
        cell = cells_.text(column.text(*item));
    if (!cell) cell = std::make_shared<ui::UIComponent>();
    // The index comes from the column's address in columns_, so column must be an element of
    // columns_, not a copy.
    const auto index = size_t(&column - columns_.data());
    // widths_ holds requested and dragged widths; the model's width is the fallback.
    const float width = index < widths_.size() ? widths_[index] : column.width;
    if (width > 0)
        cell->setFixedWidth(width);
    else
        cell->setHorizontalAlignment(ui::Alignment::Stretch);
    cell->setVerticalAlignment(ui::Alignment::Center);
    const auto role = cell->accessibleRole();
    // Cells with no role, or only Label, become table cells; any other role stays.
    if (role == ui::AccessibleRole::None || role == ui::AccessibleRole::Label)
        cell->setAccessibleRole(ui::AccessibleRole::TableCell);
    // A cell drawn by its own parts reads as the column's text.
    if (role == ui::AccessibleRole::None && column.text) cell->setAccessibleName(column.text(*item));
    return cell;
}

void GridDataView::makeCells(GridRow& row) {
    std::vector<ui::UIComponent::Ptr> cells;
    cells.reserve(columns_.size());
    for (const Column& column : columns_) cells.push_back(makeCell(column, row.item));
    row.line->setChildren(std::move(cells));
    rows_.cellsMade(row);
}

void GridDataView::rebuildCells(GridRow& row) {
    const size_t column = row.staleColumn;
    // Only a row with one stale column, whose index fits both columns_ and the line's cells, swaps
    // that one cell; otherwise the whole row is rebuilt.
    if (row.cells == RowCells::OneStale && column < columns_.size() &&
        column < row.line->children().size()) {
        row.line->removeChild(column);
        row.line->insertChild(column, makeCell(columns_[column], row.item));
        rows_.cellsMade(row);
    } else {
        makeCells(row);
    }
}

void GridDataView::showCellsInView() {
    const graphics::Rect view = viewInWindow();
    // Rows start under the header, in window coordinates like the view's bounds.
    const float rowsTop = windowBounds().top + kHeaderHeight;
    const GridCellPolicy::Plan plan =
        GridCellPolicy::plan(view.top, view.bottom, rowsTop, rowHeight_, items_.size());
    for (size_t i = plan.make.first; i < plan.make.last; ++i) {
        GridRow* row = rows_.find(items_[i].get());
        // Rows that already have cells keep them here, even stale ones.
        if (row->cells == RowCells::Absent) makeCells(*row);
    }
    for (GridRow* row : rows_.rowsWithCells()) {
        // Rows outside the keep span lose their cells; a row just made stays, since keep always
        // contains make.
        if (plan.keep.contains(row->position)) continue;
        row->line->removeAllChildren();
        rows_.cellsDropped(*row);
    }
}

void GridDataView::colourRow(GridRow& row) {
    GridLine& line = *row.line;
    if (selection_.isSelected(row.item)) {
        // The background is bound to the style, but the text colour is copied, which is why a
        // style change runs colourAllRows.
        line.bindBackgroundColor<ui::styles::SelectionBackgroundColor>();
        line.setStyle<ui::styles::TextColor>(style<ui::styles::SelectionForegroundColor>());
    } else {
        line.setBackgroundColor(0);
        line.clearStyle<ui::styles::TextColor>();
    }
}

void GridDataView::colourAllRows() {
    // The queue is dropped, since every row is recoloured anyway.
    rows_.forgetColourQueue();
    rows_.forEach([this](GridRow& row) { colourRow(row); });
}

void GridDataView::colourChangedRows() {
    for (GridRow* row : rows_.takeColourQueue()) colourRow(*row);
}

void GridDataView::layoutChildren() {
    const float w = width();
    // The rows box takes its preferred height, so the content grows with the rows and the scroller
    // can reach them all.
    const float rowsHeight = rowsBox_->preferredSize(true).height;
    placeChild(*rowsBox_, {0, kHeaderHeight, w, kHeaderHeight + rowsHeight});
    placeHeader();
    setContentSizeQuietly({0, kHeaderHeight + rowsHeight});
}

// --- The view the grid is seen through ---

std::shared_ptr<ui::Scroller> GridDataView::enclosingScroller() const {
    // The nearest Scroller ancestor wins.
    for (auto c = parent(); c; c = c->parent())
        if (auto scroller = std::dynamic_pointer_cast<ui::Scroller>(c)) return scroller;
    return nullptr;
}

// Follows the size of the scroller around the grid; its content's moves reach the grid as its own.
void GridDataView::watchViewport() {
    auto scroller = enclosingScroller();
    // Nothing changes while the same scroller, or none, surrounds the grid.
    if (scroller == viewport_.lock()) return;
    viewport_ = scroller;
    viewportResized_ = scroller ? base::ScopedConnection(scroller->onResized.connect(
                                      [this](ui::UIComponent&) { invalidate(kViewport); }))
                                : base::ScopedConnection();
}

// The scroller around the grid, or the window when there is none.
graphics::Rect GridDataView::viewInWindow() const {
    if (auto scroller = viewport_.lock()) return scroller->windowBounds();
    ui::UIComponent::Ptr top;
    // Without a scroller the topmost ancestor stands in for the view, and with no parent the grid
    // itself.
    for (auto c = parent(); c; c = c->parent()) top = c;
    return top ? top->windowBounds() : windowBounds();
}

void GridDataView::scrollRowIntoView(const ItemPtr& item) {
    auto row = rowOf(item);
    auto scroller = enclosingScroller();
    if (!row || !scroller) return;
    scroller->scrollIntoView(*row, false);
    // Not under the header that stays at the top of the view.
    const float rowTop = scroller->content()->toLocal(row->toWindow({0, 0})).y;
    // The second call keeps the point kHeaderHeight above the row's top in view, so the row is not
    // left under the pinned header.
    scroller->scrollIntoView(rowTop - kHeaderHeight, false);
}

// --- Input ---

const GridRow* GridDataView::rowAt(const ui::UIEvent& event) const {
    for (auto c = event.target; c; c = c->parent())
        if (c->parent() == rowsBox_) return rows_.findByLine(c.get());
    return nullptr;
}

void GridDataView::connectPointerAndKeys() {
    rowsBox_->pointerSignal(ui::MouseEvent::ButtonDown, kBubbling)
        .connect([this](ui::MouseEvent& e) {
            const GridRow* row = rowAt(e);
            // Only a left press on a row is remembered; the release must come over the same item,
            // so a drag from one row to another selects nothing.
            pressedRow_ =
                row && e.button == ui::MouseEvent::Button::Left ? row->item.get() : nullptr;
        });
    rowsBox_->pointerSignal(ui::MouseEvent::ButtonUp, kBubbling).connect([this](ui::MouseEvent& e) {
        const GridRow* row = rowAt(e);
        const bool click =
            row && e.button == ui::MouseEvent::Button::Left && row->item.get() == pressedRow_;
        pressedRow_ = nullptr;
        if (click) clickRow(ItemPtr(row->item), e);
    });
    rowsBox_->pointerSignal(ui::MouseEvent::DoubleClick, kBubbling)
        .connect([this](ui::MouseEvent& e) {
            const GridRow* row = rowAt(e);
            if (row && e.button == ui::MouseEvent::Button::Left)
                rowDoubleClicked.emit(ItemPtr(row->item), e);
        });
    // A cut text shows whole in a tooltip once the pointer rests on its cell.
    for (auto* part : {static_cast<ui::UIComponent*>(rowsBox_.get()),
                       static_cast<ui::UIComponent*>(header_.get())}) {
        part->pointerSignal(ui::MouseEvent::Move, kBubbling).connect([this](ui::MouseEvent& e) {
            // Only real pointer motion restarts the rest timer; synthesized moves are ignored.
            if (e.pointerSource == ui::MouseEvent::PointerSource::Synthesized) return;
            hideCellTooltip();
            // update compares this time with the tooltip delay.
            if (const auto h = host()) pointerMovedAt_ = h->now();
            requestUpdate();
        });
        part->pointerSignal(ui::MouseEvent::Leave, kBubbling).connect([this](ui::MouseEvent&) {
            hideCellTooltip();
        });
        // In the capturing phase, so a press hides the tooltip before handlers below it run.
        part->pointerSignal(ui::MouseEvent::ButtonDown, kCapturing)
            .connect([this](ui::MouseEvent&) { hideCellTooltip(); });
    }
    keySignal(ui::KeyEvent::KeyDown, kBubbling).connect([this](ui::KeyEvent& e) { keyDown(e); });
    // The focus on the grid or on one of its header cells: the keys move the cursor row.
    focusSignal(ui::FocusEvent::Gained, kBubbling).connect([this](ui::FocusEvent&) {
        // Focus on a header cell bubbles here too, so the cursor outline stays while focus is
        // inside the grid.
        setKeyboardFocus(true);
    });
    focusSignal(ui::FocusEvent::Lost, kBubbling).connect([this](ui::FocusEvent&) {
        setKeyboardFocus(false);
    });
}

void GridDataView::update() {
    ui::UIComponent::update();
    const auto h = host();
    // Nothing to do outside a window or while a tooltip shows; the tooltip goes on the next move,
    // leave or press.
    if (!h || cellTooltip_) return;
    // Frames are requested until the pointer has rested past the delay; after one look, no further
    // frame is requested, so the loop stops until the next move.
    if (h->now() - pointerMovedAt_ <= ui::Label::kTooltipDelay) {
        requestUpdate();
        return;
    }
    pointerRested();
}

namespace {

// The whole text of a cell whose text (or a title or label in it) is shown cut; else empty.
std::u16string cutText(const ui::UIComponent& cell) {
    // A GridText or elided Label gives its own text; otherwise the first cut text found among the
    // cell's parts, searched depth first, wins.
    if (const auto* plain = dynamic_cast<const GridText*>(&cell); plain && plain->cutOff())
        return plain->text();
    if (const auto* label = dynamic_cast<const ui::Label*>(&cell); label && label->isElided())
        return label->text();
    for (const auto& part : cell.children())
        if (std::u16string text = cutText(*part); !text.empty()) return text;
    return {};
}

// A header title is as wide as its text; a narrower column cuts it at the cell's edge.
std::u16string cutTitle(const ui::UIComponent& cell) {
    const float right = cell.windowBounds().right;
    for (const auto& part : cell.children()) {
        const auto* label = dynamic_cast<const ui::Label*>(part.get());
        // Half a pixel of slack keeps rounding from counting a title that just fits as cut.
        if (label && label->windowBounds().right > right + 0.5f) return label->text();
    }
    return {};
}

}  // namespace

// The cell under the pointer, if its text is cut, shows it whole.
void GridDataView::pointerRested() {
    const auto h = host();
    const graphics::Point mouse = h->mousePosition();
    // Walks up from the hovered component to the grid, looking for a row line in the rows box or
    // the header.
    for (auto c = h->hovered(); c && c.get() != this; c = c->parent()) {
        const auto line = std::dynamic_pointer_cast<GridLine>(c);
        if (!line || (c->parent() != rowsBox_ && c != header_)) continue;
        for (const auto& cell : line->children()) {
            if (!cell->windowBounds().contains(mouse)) continue;
            const std::u16string text = c == header_ ? cutTitle(*cell) : cutText(*cell);
            if (!text.empty()) cellTooltip_ = ui::Label::showTooltipOverlay(*h, text);
            // The first cell under the pointer ends the search, tooltip or not.
            return;
        }
    }
}

void GridDataView::hideCellTooltip() {
    // Emptying cellTooltip_ lets update watch for the next rest.
    if (const auto tooltip = std::exchange(cellTooltip_, nullptr)) tooltip->removeFromParent();
}

void GridDataView::clickRow(const ItemPtr& item, ui::MouseEvent& e) {
    rowClicked.emit(item, e);
    // A rowClicked listener that marks the event handled keeps the click from changing the
    // selection.
    if (e.handled) return;
    selection_.click(items_, item, modifiersOf(e.modifiers));
    announceSelection(true);
    invalidate(kOutline);
}

void GridDataView::keyDown(ui::KeyEvent& e) {
    if (e.handled) return;
    // Control alone: Ctrl+Shift+A does nothing here.
    const bool ctrl = e.modifiers == ui::modifier::kControl;
    if (e.keyCode == 'A' && ctrl) {
        selectAll();
        e.handled = e.propagates;
        return;
    }
    // Plain Space is left to the window (it plays a sample).
    if (e.keyCode == ui::key::kSpace && ctrl) {
        e.handled = e.propagates;
        toggleCursorRow();
        return;
    }
    if (e.keyCode == ui::key::kEnter && e.modifiers == 0) {
        const ItemPtr item = cursor();
        // Enter with no cursor row, or one no longer shown, stays unhandled for others.
        if (!item || !rows_.contains(item)) return;
        e.handled = e.propagates;
        rowOpened.emit(item);
        return;
    }
    const auto step = movementOf(e.keyCode);
    // Other keys, and any key in an empty grid, stay unhandled.
    if (!step || items_.empty()) return;
    e.handled = e.propagates;
    moveCursor(*step, modifiersOf(e.modifiers));
}

void GridDataView::moveCursor(GridSelection::Step step, GridSelection::Modifiers modifiers) {
    const ItemPtr next = selection_.step(items_, step, modifiers, rowsPerPage());
    // A null result means no move: nothing scrolls, outlines or announces.
    if (!next) return;
    scrollRowIntoView(next);
    invalidate(kOutline);
    // A plain move always announces, as selecting one row does; Ctrl and Shift only a change.
    announceSelection(!modifiers.shift && !modifiers.ctrl);
}

void GridDataView::toggleCursorRow() {
    const ItemPtr item = selection_.toggleCursor(items_);
    if (!item) return;
    scrollRowIntoView(item);
    announceSelection(true);
}

size_t GridDataView::rowsPerPage() const {
    float rowHeight = rowHeight_;
    // With rows of varied height, the cursor row's height stands in; with no cursor row a page is
    // one row.
    if (rowHeight <= 0) {
        const ItemPtr at = cursor();
        const auto line = at ? rowOf(at) : nullptr;
        rowHeight = line ? line->height() : 0;
    }
    const float view = viewInWindow().height() - kHeaderHeight;
    if (rowHeight <= 0 || view <= rowHeight) return 1;
    // One row less than fits keeps the old page's last row in view: 500 px of rows at 20 px fit
    // 25, so a page moves 24.
    return std::max<size_t>(size_t(view / rowHeight) - 1, 1);
}

void GridDataView::setKeyboardFocus(bool focused) {
    if (keyboardFocus_ == focused) return;
    keyboardFocus_ = focused;
    invalidate(kOutline);
}

void GridDataView::outlineCursorRow() {
    const ItemPtr want = keyboardFocus_ ? cursor() : nullptr;
    const auto wantLine = want ? rowOf(want) : nullptr;
    const ItemPtr had = outlined_.lock();
    // Returns early when the outlined item is unchanged and its row exists, or when there is none
    // either way.
    if (had == want && (!want || wantLine)) return;
    // The old outline is cleared before the new one is drawn, so at most one row is outlined.
    if (auto line = had ? rowOf(had) : nullptr) {
        line->setBorderWidth(0);
        line->setAccessibleState(ui::kAccessibleFocused, false);
    }
    outlined_.reset();
    if (!wantLine) return;
    wantLine->setAccessibleState(ui::kAccessibleFocused, true);
    // The text colour keeps the outline visible on selected and unselected rows alike.
    wantLine->bindBorderColor<ui::styles::TextColor>();
    wantLine->setBorderWidth(1);
    // outlined_ is weak, so outlining an item never keeps it alive.
    outlined_ = want;
}

}  // namespace cw::mainwindow
