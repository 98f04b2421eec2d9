#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/Signal.h"
#include "mainwindow/GridCellMaker.h"
#include "mainwindow/GridCellPolicy.h"
#include "mainwindow/GridColumn.h"
#include "mainwindow/GridHeader.h"
#include "mainwindow/GridRows.h"
#include "mainwindow/GridRowsBox.h"
#include "mainwindow/GridSelection.h"
#include "mainwindow/GridSortOrder.h"
#include "mainwindow/GridTableModel.h"
#include "ui/core/KeyEvent.h"
#include "ui/core/MouseEvent.h"
#include "ui/core/UIComponent.h"
#include "ui/input/DragHandler.h"
#include "ui/widgets/Scroller.h"

namespace cw::mainwindow {

// A grid of items: a header with one cell per column, sortable by clicking it, and one row per
// item with a multiple selection. Refreshing is driven by invalidated keys, so work is
// proportional to what changed: rows are made only for new items, a changed item rebuilds only
// its row (or one cell), and selection changes only recolour rows. Which rows have their cells
// follows the view of the scroller around the grid (GridCellPolicy). The header stays at the
// top of that view while the rows scroll under it, and grips on its column edges drag the
// columns' widths.
class GridDataView : public ui::UIComponent {
public:
    using ItemPtr = GridItem;
    using Column = GridColumn;
    using Model = GridTableModel;
    using Comparator = GridComparator;

    static constexpr float kHeaderHeight = GridHeader::kHeight;

    explicit GridDataView(GridCellMaker cells);

    // --- Model and order ---
    void setModel(std::shared_ptr<Model> model);
    const std::shared_ptr<Model>& model() const { return model_; }
    void setDefaultComparator(Comparator comparator);
    int sortColumn() const { return sort_.column(); }
    bool descending() const { return sort_.descending(); }
    void setSort(int column, bool descending);
    // Repeated calls for one column cycle ascending, descending, unsorted.
    void toggleSort(int column);

    // --- Column widths ---
    // The narrowest a column (also the stretching one) is made by dragging.
    static constexpr float kMinimumColumnWidth = 40;
    // Half the width of the grip on a column edge.
    static constexpr float kGripHalfWidth = 4;
    // Each column's width now: the model's until dragged; 0 or less for a stretching column.
    const std::vector<float>& columnWidths() const { return widths_; }
    // Sets the widths of the fixed columns, raised to the minimum; a stretching column stays
    // so. Values past the columns, and widths given before the model's columns came, are kept
    // for when they come.
    void setColumnWidths(std::vector<float> widths);
    // The grips on the header's column edges, left to right.
    const std::vector<std::shared_ptr<ui::UIComponent>>& resizeGrips() const { return grips_; }
    // A drag on a grip changed a width.
    base::Signal<> columnWidthsChanged;

    void setRowHeight(float height);
    void setCellSpacing(float spacing);
    void setLinePadding(float left, float right);

    // The items in display order, as of the last validation.
    const std::vector<ItemPtr>& items() const { return items_; }
    const std::vector<Column>& columns() const { return columns_; }
    const std::shared_ptr<GridHeader>& header() const { return header_; }
    const std::shared_ptr<GridRowsBox>& rowsBox() const { return rowsBox_; }
    // Whether the row of the item has its cells now (it is in or near the view).
    bool hasCells(const ItemPtr& item) const;
    // The row showing the item, null when it has none.
    std::shared_ptr<GridLine> rowOf(const ItemPtr& item) const;
    // Where the sort chevron is: the header cell's column, or -1.
    int chevronColumn() const { return header_->chevronColumn(); }
    bool chevronShowsDescending() const { return header_->chevronShowsDescending(); }

    // --- Selection ---
    std::vector<ItemPtr> selectedItems() const { return selection_.selectedIn(items_); }
    bool isSelected(const ItemPtr& item) const { return selection_.isSelected(item); }
    // Where Shift ranges start.
    ItemPtr anchor() const { return selection_.anchor(); }
    // The row the movement keys move from; outlined while the grid has the keyboard focus.
    ItemPtr cursor() const { return selection_.cursor(); }
    // The item whose row carries the focus outline, null when none does.
    ItemPtr outlinedItem() const { return outlined_.lock(); }
    void selectOnly(const ItemPtr& item);
    void setSelected(const ItemPtr& item, bool selected);
    bool toggle(const ItemPtr& item);
    void selectAll();
    void clearSelection();

    base::Signal<int, bool> sortChanged;
    base::Signal<> selectionChanged;
    // Emitted before the selection logic runs; a listener that marks the event handled stops it.
    base::Signal<const ItemPtr&, ui::MouseEvent&> rowClicked;
    base::Signal<const ItemPtr&, ui::MouseEvent&> rowDoubleClicked;
    // Enter on the cursor row.
    base::Signal<const ItemPtr&> rowOpened;

    void propertiesChanged(const Keys& keys) override;
    void layoutChildren() override;
    void update() override;

    // The full text of a cut cell shown after the pointer rested on it; null while none is.
    const std::shared_ptr<ui::UIComponent>& cellTooltip() const { return cellTooltip_; }

protected:
    // Adds the header and the rows box; the typed view's create() calls it once, when the view
    // is owned by a shared pointer.
    void build();

private:
    // What a validation has to do, worked out from the invalidated keys before any of it runs.
    struct Refresh {
        bool columns = false;      // take the model's columns, rebuild the header
        bool items = false;        // take the model's items, make and drop rows
        bool sort = false;         // sort the items, place the chevron
        bool lineLayout = false;   // row height, spacing or paddings of every line
        bool order = false;        // put the rows into the rows box in display order
        bool allCells = false;     // rebuild every made row's cells
        bool staleCells = false;   // rebuild the stale cells of changed rows
        bool cellsInView = false;  // make and let go of cells for the rows near the view
        bool allColours = false;   // colour every row (styles changed)
        bool someColours = false;  // colour the rows whose selection changed
    };
    Refresh refreshFor(const Keys& keys) const;

    void markStale(const ItemPtr& item, std::optional<size_t> column);
    static std::u16string rowName(const std::weak_ptr<GridDataView>& grid,
                                  const std::weak_ptr<GridLine>& line);
    // Queues the rows whose flags changed for colouring and tells listeners (only when a flag
    // changed, unless evenIfUnchanged).
    void announceSelection(bool evenIfUnchanged);

    void takeColumns();
    void applyColumnWidth(size_t column);
    void makeGrips();
    // The column a grip's drag resizes: the fixed one beside its edge; -1 for none.
    int resizedBy(size_t grip) const;
    void dragGrip(size_t grip, float dx);
    // The widths of the columns as the header lays them out, the stretching one included.
    std::vector<float> laidOutWidths() const;
    // Puts the header at the top of the view (within the grid) and the grips on its edges.
    void placeHeader();
    void takeItems();
    void sortItems();
    void updateRows();
    void applyLinePadding(GridLine& line) const;
    void applyLineLayout(GridLine& line) const;
    void applyLineLayoutToAll();
    void orderRows();
    void rebuildAllCells();
    void rebuildStaleCells();
    void showCellsInView();
    void colourRow(GridRow& row);
    void colourAllRows();
    void colourChangedRows();

    std::shared_ptr<ui::UIComponent> makeCell(const Column& column, const ItemPtr& item) const;
    void makeCells(GridRow& row);
    void rebuildCells(GridRow& row);

    // The scroller the grid is in, if any, and the part of the window the grid is seen through.
    std::shared_ptr<ui::Scroller> enclosingScroller() const;
    void watchViewport();
    graphics::Rect viewInWindow() const;
    void scrollRowIntoView(const ItemPtr& item);

    // The row under an event's target, or none.
    const GridRow* rowAt(const ui::UIEvent& event) const;
    void connectPointerAndKeys();
    void pointerRested();
    void hideCellTooltip();
    void clickRow(const ItemPtr& item, ui::MouseEvent& e);
    void keyDown(ui::KeyEvent& e);
    void moveCursor(GridSelection::Step step, GridSelection::Modifiers modifiers);
    void toggleCursorRow();
    // How many rows Page Up and Page Down move: the rows that fit in the view, less one.
    size_t rowsPerPage() const;
    void setKeyboardFocus(bool focused);
    // Moves the focus outline to the cursor row while the grid has the focus, else removes it.
    void outlineCursorRow();

    GridCellMaker cells_;
    std::shared_ptr<Model> model_;
    std::vector<base::ScopedConnection> modelConnections_;
    std::vector<Column> columns_;
    std::vector<ItemPtr> items_;
    GridRows rows_;
    GridSelection selection_;
    GridSortOrder sort_;
    std::weak_ptr<ui::Scroller> viewport_;
    base::ScopedConnection viewportResized_;
    float rowHeight_ = -1;
    float cellSpacing_ = 5;
    float leftPadding_ = 10;
    float rightPadding_ = 10;
    const model::ContentItem* pressedRow_ = nullptr;
    bool keyboardFocus_ = false;
    std::weak_ptr<model::ContentItem> outlined_;
    std::vector<float> widths_;
    std::vector<float> requestedWidths_;
    std::vector<std::shared_ptr<ui::UIComponent>> grips_;
    std::vector<std::unique_ptr<ui::DragHandler>> gripDrags_;
    float dragStartWidth_ = 0;
    float dragStartX_ = 0;
    float dragLimit_ = 0;
    std::shared_ptr<ui::UIComponent> cellTooltip_;
    uint32_t pointerMovedAt_ = 0;
    std::shared_ptr<GridHeader> header_;
    std::shared_ptr<GridRowsBox> rowsBox_;
};

}  // namespace cw::mainwindow
