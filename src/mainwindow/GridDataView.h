#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/Signal.h"
#include "mainwindow/GridLine.h"
#include "mainwindow/GridRowsBox.h"
#include "mainwindow/GridTableModel.h"
#include "mainwindow/NaturalOrder.h"
#include "ui/core/MouseEvent.h"
#include "ui/core/UI.h"
#include "ui/core/UIComponent.h"
#include "ui/input/ClickHandler.h"
#include "ui/input/KeyCodes.h"
#include "ui/resources/VectorDrawing.h"
#include "ui/style/Styles.h"
#include "ui/widgets/Scroller.h"

namespace cw::mainwindow {

// Makes the components of a grid that show text: header titles and plain text cells.
struct GridCellMaker {
    std::function<std::shared_ptr<ui::UIComponent>(const std::u16string& text)> header;
    std::function<std::shared_ptr<ui::UIComponent>(const std::u16string& text)> text;
};

// A grid over items of type Item: a header with one cell per column, sortable by clicking it,
// and one row per item with a multiple selection. Refreshing is driven by invalidated keys, so
// work is proportional to what changed: rows are made only for new items, a changed item
// rebuilds only its row (or one cell), and selection changes only recolour rows.
//
// With a fixed row height, a row's cells exist only while the row is in or near the view of
// the scroller around the grid: they are made when the row comes near and let go when it is
// far again, so thousands of items cost one light line each and memory stays flat however far
// the grid is scrolled.
template <typename Item>
class GridDataView : public ui::UIComponent {
public:
    using ItemPtr = std::shared_ptr<Item>;
    using Column = GridColumn<Item>;
    using Model = GridTableModel<Item>;
    using Comparator = std::function<int(const ItemPtr&, const ItemPtr&)>;

    static constexpr float kHeaderHeight = 25;
    static constexpr int kClean = -2;
    static constexpr int kAllCells = -1;

    explicit GridDataView(GridCellMaker cells) : cells_(std::move(cells)) {
        setHorizontalAlignment(ui::Alignment::Stretch);
        setFocusable(true);
        header_ = std::make_shared<GridLine>();
        header_->setFixedHeight(kHeaderHeight);
        header_->setStyle<ui::styles::TextTypeFace>("Sans");
        header_->setStyle<ui::styles::TextSize>(15);
        header_->setStyle<ui::styles::TextBaseLine>(16);
        header_->setStyle<ui::styles::TextCapLine>(5);
        header_->setStyle<ui::styles::TextLineHeight>(20);
        rowsBox_ = std::make_shared<GridRowsBox>();
        chevronUp_ = makeChevron("icons/chevron_up.vec");
        chevronDown_ = makeChevron("icons/chevron_down.vec");
        applyLinePadding(*header_);
        connectPointerAndKeys();
        // Moving (the scroller moves its content, and so the grid) or resizing changes which
        // rows are in view.
        onMoved.connect([this](ui::UIComponent&) { invalidate(kViewport); });
        onResized.connect([this](ui::UIComponent&) { invalidate(kViewport); });
    }

    // Adds the header and the rows box; called once right after construction (the tree needs
    // the view's shared pointer).
    void addParts() {
        if (!children().empty()) return;
        addChild(header_);
        addChild(rowsBox_);
    }

    // --- Model and order ---
    void setModel(std::shared_ptr<Model> model) {
        modelConnections_.clear();
        model_ = std::move(model);
        invalidate(&model_);
        if (!model_) return;
        modelConnections_.emplace_back(model_->columnsChanged.connect([this] { invalidate(&model_); }));
        modelConnections_.emplace_back(model_->itemsChanged.connect([this] { invalidate(&items_); }));
        modelConnections_.emplace_back(
            model_->allDataChanged.connect([this] { invalidate(kAllDataDirty); }));
        modelConnections_.emplace_back(
            model_->itemChanged.connect([this](const ItemPtr& item) { markDirty(item, kAllCells); }));
        modelConnections_.emplace_back(model_->itemColumnChanged.connect(
            [this](const ItemPtr& item, int column) { markDirty(item, column); }));
    }
    const std::shared_ptr<Model>& model() const { return model_; }

    void setDefaultComparator(Comparator comparator) {
        defaultComparator_ = std::move(comparator);
        invalidate(&defaultComparator_);
    }
    int sortColumn() const { return sortColumn_; }
    bool descending() const { return descending_; }
    void setSort(int column, bool descending) {
        if (column != sortColumn_) invalidate(&sortColumn_);
        if (descending != descending_) invalidate(&descending_);
        sortColumn_ = column;
        descending_ = descending;
    }
    // Repeated calls for one column cycle ascending, descending, unsorted.
    void toggleSort(int column) {
        if (column != sortColumn_)
            setSort(column, false);
        else if (!descending_)
            setSort(column, true);
        else
            setSort(-1, false);
    }

    void setRowHeight(float height) {
        if (rowHeight_ == height) return;
        rowHeight_ = height;
        invalidate(&rowHeight_);
    }
    void setCellSpacing(float spacing) {
        if (cellSpacing_ == spacing) return;
        cellSpacing_ = spacing;
        invalidate(&rowHeight_);
    }
    void setLinePadding(float left, float right) {
        if (leftPadding_ == left && rightPadding_ == right) return;
        leftPadding_ = left;
        rightPadding_ = right;
        invalidate(&rowHeight_);
    }

    // The items in display order, as of the last validation.
    const std::vector<ItemPtr>& items() const { return items_; }
    const std::vector<Column>& columns() const { return columns_; }
    const std::shared_ptr<GridLine>& header() const { return header_; }
    const std::shared_ptr<GridRowsBox>& rowsBox() const { return rowsBox_; }
    // Whether the row of the item has its cells now (it is in or near the view).
    bool hasCells(const ItemPtr& item) const {
        auto found = rows_.find(item.get());
        return found != rows_.end() && found->second.built;
    }
    // The row showing the item, null when it has none.
    std::shared_ptr<GridLine> rowOf(const ItemPtr& item) const {
        auto found = rows_.find(item.get());
        return found == rows_.end() ? nullptr : found->second.component;
    }
    // Where the sort chevron is: the header cell's column, or -1.
    int chevronColumn() const { return chevronColumn_; }
    bool chevronShowsDescending() const { return chevronUp_->parent() != nullptr; }

    // --- Selection ---
    std::vector<ItemPtr> selectedItems() const {
        std::vector<ItemPtr> selected;
        for (const ItemPtr& item : items_)
            if (isSelected(item)) selected.push_back(item);
        return selected;
    }
    bool isSelected(const ItemPtr& item) const {
        auto found = rows_.find(item.get());
        return found != rows_.end() && found->second.selected;
    }
    ItemPtr anchor() const { return anchor_.lock(); }

    void selectOnly(const ItemPtr& item) {
        for (auto& [key, row] : rows_) setRowSelected(row, key == item.get());
        selectionChangedNow();
    }
    void setSelected(const ItemPtr& item, bool selected) {
        auto found = rows_.find(item.get());
        if (found == rows_.end() || found->second.selected == selected) return;
        setRowSelected(found->second, selected);
        selectionChangedNow();
    }
    bool toggle(const ItemPtr& item) {
        auto found = rows_.find(item.get());
        if (found == rows_.end()) return false;
        setRowSelected(found->second, !found->second.selected);
        selectionChangedNow();
        return found->second.selected;
    }
    void selectAll() {
        for (auto& entry : rows_) setRowSelected(entry.second, true);
        selectionChangedNow();
    }
    void clearSelection() {
        for (auto& entry : rows_) setRowSelected(entry.second, false);
        selectionChangedNow();
    }

    base::Signal<int, bool> sortChanged;
    base::Signal<> selectionChanged;
    // Emitted before the selection logic runs; a listener that marks the event handled stops it.
    base::Signal<const ItemPtr&, ui::MouseEvent&> rowClicked;
    base::Signal<const ItemPtr&, ui::MouseEvent&> rowDoubleClicked;

    // --- Refresh ---
    void propertiesChanged(const Keys& keys) override {
        ui::UIComponent::propertiesChanged(keys);
        auto has = [&](ui::PropertyKey key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
        bool itemsChanged = has(&items_);
        bool allData = has(kAllDataDirty);
        if (has(&model_)) {
            columns_ = model_ ? model_->columns() : std::vector<Column>();
            rebuildHeader();
            itemsChanged = true;
            allData = true;
        }
        bool resort = has(&sortColumn_) || has(&descending_) || has(&defaultComparator_);
        if (itemsChanged) {
            items_ = model_ ? model_->items() : std::vector<ItemPtr>();
            resort = true;
        }
        bool reorder = has(kRowsOrder);
        if (resort) {
            placeChevron();
            sortItems();
            reorder = true;
            sortChanged.emit(sortColumn_, descending_);
        }
        if (itemsChanged) updateRows();
        watchViewport();
        if (has(&rowHeight_)) {
            for (auto& entry : rows_) applyLineLayout(*entry.second.component);
            applyLinePadding(*header_);
            rowsBox_->setRowHeight(rowHeight_);
        }
        if (reorder) orderRows();
        if (allData) {
            for (const Item* key : std::vector<const Item*>(built_.begin(), built_.end()))
                buildCells(rows_.at(key));
        } else if (has(kSomeDataDirty)) {
            for (const ItemPtr& item : std::exchange(dirtyRows_, {})) {
                auto found = rows_.find(item.get());
                if (found != rows_.end()) rebuildCells(found->second);
            }
        }
        dirtyRows_.clear();
        if (itemsChanged || reorder || allData || has(kViewport) || has(&rowHeight_)) showRowsInView();
        const bool styles = has(styleCollectionKey());
        if (styles) {
            for (auto& entry : rows_) colourRow(entry.second);
            chevronUp_->setOverrideColor(style<ui::styles::ActiveColor>());
            chevronDown_->setOverrideColor(style<ui::styles::ActiveColor>());
        } else if (has(kSelectionDirty)) {
            for (const ItemPtr& item : std::exchange(recolour_, {})) {
                auto found = rows_.find(item.get());
                if (found != rows_.end()) colourRow(found->second);
            }
        }
        recolour_.clear();
    }

    void layoutChildren() override {
        const float w = width();
        placeChild(*header_, {0, 0, w, kHeaderHeight});
        const float rowsHeight = rowsBox_->preferredSize(true).height;
        placeChild(*rowsBox_, {0, kHeaderHeight, w, kHeaderHeight + rowsHeight});
        setContentSizeQuietly({0, kHeaderHeight + rowsHeight});
    }

private:
    struct Row {
        ItemPtr item;
        bool selected = false;
        bool built = false;  // the cells exist
        int dirty = kClean;
        size_t index = 0;  // place in the display order
        std::shared_ptr<GridLine> component;
    };

    static constexpr char kSelectionDirtyName[] = "SELECTION_DIRTY_FLAG";
    static constexpr char kAllDataDirtyName[] = "ALL_DATA_DIRTY_FLAG";
    static constexpr char kSomeDataDirtyName[] = "SOME_DATA_DIRTY_FLAG";
    static constexpr char kRowsOrderName[] = "rows order";
    static constexpr char kViewportName[] = "rows in view";
    static constexpr ui::PropertyKey kSelectionDirty = kSelectionDirtyName;
    static constexpr ui::PropertyKey kAllDataDirty = kAllDataDirtyName;
    static constexpr ui::PropertyKey kSomeDataDirty = kSomeDataDirtyName;
    static constexpr ui::PropertyKey kRowsOrder = kRowsOrderName;
    static constexpr ui::PropertyKey kViewport = kViewportName;

    std::shared_ptr<ui::VectorDrawing> makeChevron(std::string_view name) {
        auto chevron = std::make_shared<ui::VectorDrawing>();
        chevron->loadDrawing(name);
        chevron->setVerticalAlignment(ui::Alignment::Center);
        chevron->setReceivesMouse(false);
        chevron->setOverrideColorEnabled(true);
        chevron->setOverrideColor(style<ui::styles::ActiveColor>());
        return chevron;
    }

    void markDirty(const ItemPtr& item, int column) {
        auto found = rows_.find(item.get());
        if (found == rows_.end()) return;
        Row& row = found->second;
        if (row.dirty == kClean) {
            row.dirty = column;
            dirtyRows_.push_back(item);
        } else if (row.dirty != column) {
            row.dirty = kAllCells;
        }
        invalidate(kSomeDataDirty);
    }

    void setRowSelected(Row& row, bool selected) {
        if (row.selected == selected) return;
        row.selected = selected;
        recolour_.push_back(row.item);
    }
    void selectionChangedNow() {
        invalidate(kSelectionDirty);
        selectionChanged.emit();
    }

    void applyLinePadding(GridLine& line) {
        line.setSpacing(cellSpacing_);
        line.setPadding(0, rightPadding_, 0, leftPadding_);
    }
    void applyLineLayout(GridLine& line) {
        applyLinePadding(line);
        if (rowHeight_ >= 0)
            line.setFixedHeight(rowHeight_);
        else
            line.clearFixedHeight();
    }

    void rebuildHeader() {
        header_->removeAllChildren();
        headerCells_.clear();
        headerClicks_.clear();
        for (size_t i = 0; i < columns_.size(); ++i) {
            const Column& column = columns_[i];
            auto cell = std::make_shared<GridLine>();
            cell->setSpacing(5);
            cell->setHorizontalAlignment(ui::Alignment::Start);
            cell->setVerticalAlignment(ui::Alignment::Stretch);
            if (column.width > 0)
                cell->setFixedWidth(column.width);
            else
                cell->setHorizontalAlignment(ui::Alignment::Stretch);
            if (auto label = cells_.header ? cells_.header(column.title) : nullptr) {
                label->setVerticalAlignment(ui::Alignment::Center);
                cell->addChild(label);
            }
            if (column.sortable()) {
                auto click = std::make_unique<ui::ClickHandler>();
                click->attach(cell);
                click->onClick.connect([this, i](ui::UIComponent&, ui::MouseEvent&) { toggleSort(int(i)); });
                headerClicks_.push_back(std::move(click));
            }
            header_->addChild(cell);
            headerCells_.push_back(cell);
        }
        chevronColumn_ = -1;
    }

    void placeChevron() {
        chevronUp_->removeFromParent();
        chevronDown_->removeFromParent();
        chevronColumn_ = -1;
        if (sortColumn_ < 0 || size_t(sortColumn_) >= headerCells_.size()) return;
        headerCells_[size_t(sortColumn_)]->addChild(descending_ ? chevronUp_ : chevronDown_);
        chevronColumn_ = sortColumn_;
    }

    void sortItems() {
        if (sortColumn_ >= 0 && size_t(sortColumn_) < columns_.size()) {
            const Column& column = columns_[size_t(sortColumn_)];
            Comparator compare = column.comparator;
            if (!compare && column.text) {
                compare = [&column](const ItemPtr& a, const ItemPtr& b) {
                    return naturalCompare(column.text(*a), column.text(*b));
                };
            }
            const bool descending = descending_;
            std::sort(items_.begin(), items_.end(), [&](const ItemPtr& a, const ItemPtr& b) {
                const int r = compare ? compare(a, b) : 0;
                if (r != 0) return descending ? r > 0 : r < 0;
                return defaultComparator_ && defaultComparator_(a, b) < 0;
            });
        } else if (defaultComparator_) {
            std::sort(items_.begin(), items_.end(), [&](const ItemPtr& a, const ItemPtr& b) {
                return defaultComparator_(a, b) < 0;
            });
        }
    }

    void updateRows() {
        std::unordered_set<const Item*> present;
        present.reserve(items_.size());
        for (const ItemPtr& item : items_) present.insert(item.get());
        // Rows of removed items leave the rows box when the rows are ordered again.
        std::erase_if(rows_, [&](const auto& entry) {
            if (present.contains(entry.first)) return false;
            built_.erase(entry.first);
            return true;
        });
        for (const ItemPtr& item : items_) {
            if (rows_.contains(item.get())) continue;
            Row& row = rows_[item.get()];
            row.item = item;
            row.component = std::make_shared<GridLine>();
            row.component->setKey(item.get());
            applyLineLayout(*row.component);
        }
    }

    void orderRows() {
        const auto& current = rowsBox_->children();
        bool same = current.size() == items_.size();
        std::vector<ui::UIComponent::Ptr> order;
        order.reserve(items_.size());
        for (size_t i = 0; i < items_.size(); ++i) {
            Row& row = rows_.at(items_[i].get());
            row.index = i;
            same = same && current[i] == row.component;
            order.push_back(row.component);
        }
        if (!same) rowsBox_->setChildren(std::move(order));
    }

    // --- Cells only near the view ---

    // Follows the size of the scroller around the grid; its content's moves reach the grid
    // as its own.
    void watchViewport() {
        auto scroller = enclosingScroller();
        if (scroller == viewport_.lock()) return;
        viewport_ = scroller;
        viewportResized_ = scroller ? base::ScopedConnection(scroller->onResized.connect(
                                          [this](ui::UIComponent&) { invalidate(kViewport); }))
                                    : base::ScopedConnection();
    }

    ui::UIComponent::Ptr enclosingScroller() const {
        for (auto c = parent(); c; c = c->parent())
            if (dynamic_cast<ui::Scroller*>(c.get())) return c;
        return nullptr;
    }

    // The part of the window the grid can be seen through: the scroller around it, or the
    // window when there is none.
    graphics::Rect viewInWindow() const {
        if (auto scroller = viewport_.lock()) return scroller->windowBounds();
        ui::UIComponent::Ptr top;
        for (auto c = parent(); c; c = c->parent()) top = c;
        return top ? top->windowBounds() : windowBounds();
    }

    // Makes the cells of the rows in view and one view's height above and below it, and lets
    // go of those more than three views' heights away.
    void showRowsInView() {
        if (rowHeight_ <= 0) {
            for (auto& entry : rows_)
                if (!entry.second.built) buildCells(entry.second);
            return;
        }
        const graphics::Rect view = viewInWindow();
        const float rowsTop = windowBounds().top + kHeaderHeight;
        const float span = std::max(view.height(), rowHeight_);
        auto rowAtOffset = [&](float y) {
            return size_t(std::clamp(std::floor((y - rowsTop) / rowHeight_), 0.0f, float(items_.size())));
        };
        const size_t first = rowAtOffset(view.top - span);
        const size_t last = std::min(items_.size(), rowAtOffset(view.bottom + span) + 1);
        for (size_t i = first; i < last; ++i) {
            Row& row = rows_.at(items_[i].get());
            if (!row.built) buildCells(row);
        }
        const size_t keep = size_t(std::ceil(2 * span / rowHeight_));
        const size_t keepFirst = first - std::min(first, keep);
        const size_t keepLast = last + keep;
        for (auto it = built_.begin(); it != built_.end();) {
            Row& row = rows_.at(*it);
            if (row.index >= keepFirst && row.index < keepLast) {
                ++it;
                continue;
            }
            row.component->removeAllChildren();
            row.built = false;
            row.dirty = kClean;
            it = built_.erase(it);
        }
    }

    std::shared_ptr<ui::UIComponent> makeCell(const Column& column, const ItemPtr& item) {
        std::shared_ptr<ui::UIComponent> cell;
        if (column.cellFactory)
            cell = column.cellFactory(item);
        else if (column.text && cells_.text)
            cell = cells_.text(column.text(*item));
        if (!cell) cell = std::make_shared<ui::UIComponent>();
        if (column.width > 0)
            cell->setFixedWidth(column.width);
        else
            cell->setHorizontalAlignment(ui::Alignment::Stretch);
        cell->setVerticalAlignment(ui::Alignment::Center);
        return cell;
    }

    void buildCells(Row& row) {
        std::vector<ui::UIComponent::Ptr> cells;
        cells.reserve(columns_.size());
        for (const Column& column : columns_) cells.push_back(makeCell(column, row.item));
        row.component->setChildren(std::move(cells));
        row.dirty = kClean;
        row.built = true;
        built_.insert(row.item.get());
    }

    void rebuildCells(Row& row) {
        if (!row.built) {
            row.dirty = kClean;  // made fresh when the row comes into view
        } else if (row.dirty >= 0 && size_t(row.dirty) < columns_.size() &&
            size_t(row.dirty) < row.component->children().size()) {
            row.component->removeChild(size_t(row.dirty));
            row.component->insertChild(size_t(row.dirty),
                                       makeCell(columns_[size_t(row.dirty)], row.item));
            row.dirty = kClean;
        } else {
            buildCells(row);
        }
    }

    void colourRow(Row& row) {
        GridLine& line = *row.component;
        if (row.selected) {
            line.bindBackgroundColor<ui::styles::SelectionBackgroundColor>();
            line.setStyle<ui::styles::TextColor>(style<ui::styles::SelectionForegroundColor>());
        } else {
            line.setBackgroundColor(0);
            line.clearStyle<ui::styles::TextColor>();
        }
    }

    // The row under an event's target, or none.
    const Row* rowAt(const ui::UIEvent& event) const {
        for (auto c = event.target; c; c = c->parent()) {
            if (c->parent() != rowsBox_) continue;
            auto found = rows_.find(static_cast<const Item*>(static_cast<GridLine&>(*c).key()));
            return found == rows_.end() ? nullptr : &found->second;
        }
        return nullptr;
    }

    void connectPointerAndKeys() {
        rowsBox_->pointerSignal(ui::MouseEvent::ButtonDown, kBubbling).connect([this](ui::MouseEvent& e) {
            const Row* row = rowAt(e);
            pressedRow_ = row && e.button == ui::MouseEvent::Button::Left ? row->item.get() : nullptr;
        });
        rowsBox_->pointerSignal(ui::MouseEvent::ButtonUp, kBubbling).connect([this](ui::MouseEvent& e) {
            const Row* row = rowAt(e);
            const bool click = row && e.button == ui::MouseEvent::Button::Left && row->item.get() == pressedRow_;
            pressedRow_ = nullptr;
            if (click) clickRow(ItemPtr(row->item), e);
        });
        rowsBox_->pointerSignal(ui::MouseEvent::DoubleClick, kBubbling).connect([this](ui::MouseEvent& e) {
            const Row* row = rowAt(e);
            if (row && e.button == ui::MouseEvent::Button::Left) rowDoubleClicked.emit(ItemPtr(row->item), e);
        });
        keySignal(ui::KeyEvent::KeyDown, kBubbling).connect([this](ui::KeyEvent& e) { keyDown(e); });
    }

    void clickRow(const ItemPtr& item, ui::MouseEvent& e) {
        rowClicked.emit(item, e);
        if (e.handled) return;
        const bool shift = e.modifiers & ui::modifier::kShift;
        const bool ctrl = e.modifiers & ui::modifier::kControl;
        if (shift) {
            selectRangeTo(item, ctrl);
        } else if (ctrl) {
            if (toggle(item)) anchor_ = item;
        } else {
            selectOnly(item);
            anchor_ = item;
        }
    }

    void selectRangeTo(const ItemPtr& item, bool addToSelection) {
        const ItemPtr from = anchor_.lock();
        const auto anchorAt = from ? std::find(items_.begin(), items_.end(), from) : items_.end();
        const auto clickedAt = std::find(items_.begin(), items_.end(), item);
        if (anchorAt == items_.end()) {
            selectOnly(item);
            anchor_ = item;
            return;
        }
        const auto [first, last] = std::minmax(anchorAt, clickedAt);
        std::unordered_set<const Item*> range;
        for (auto i = first; i <= last && i != items_.end(); ++i) range.insert(i->get());
        for (auto& [key, row] : rows_) {
            if (range.contains(key))
                setRowSelected(row, true);
            else if (!addToSelection)
                setRowSelected(row, false);
        }
        selectionChangedNow();
    }

    void keyDown(ui::KeyEvent& e) {
        if (e.keyCode == 'A' && e.modifiers == ui::modifier::kControl) {
            selectAll();
            e.handled = e.propagates;
            return;
        }
        if (e.keyCode != ui::key::kDown && e.keyCode != ui::key::kUp) return;
        if (items_.empty()) return;
        const ItemPtr from = anchor_.lock();
        const auto at = from ? std::find(items_.begin(), items_.end(), from) : items_.end();
        ItemPtr next;
        if (at == items_.end())
            next = items_.front();
        else if (e.keyCode == ui::key::kDown)
            next = std::next(at) == items_.end() ? nullptr : *std::next(at);
        else
            next = at == items_.begin() ? *at : *std::prev(at);
        e.handled = e.propagates;
        if (!next) return;
        anchor_ = next;
        scrollRowIntoView(next);
        if (e.modifiers & ui::modifier::kShift)
            setSelected(next, true);
        else if (!(e.modifiers & ui::modifier::kControl))
            selectOnly(next);
    }

    // Keeps the row of a key-moved anchor visible in the scroller around the grid.
    void scrollRowIntoView(const ItemPtr& item) {
        auto row = rowOf(item);
        if (!row) return;
        for (auto c = parent(); c; c = c->parent()) {
            if (auto* scroller = dynamic_cast<ui::Scroller*>(c.get())) {
                scroller->scrollIntoView(*row, false);
                return;
            }
        }
    }

    GridCellMaker cells_;
    std::shared_ptr<Model> model_;
    std::vector<base::ScopedConnection> modelConnections_;
    std::vector<Column> columns_;
    std::vector<ItemPtr> items_;
    std::unordered_map<const Item*, Row> rows_;
    std::unordered_set<const Item*> built_;  // rows whose cells exist
    std::weak_ptr<ui::UIComponent> viewport_;
    base::ScopedConnection viewportResized_;
    std::vector<ItemPtr> dirtyRows_;
    std::vector<ItemPtr> recolour_;
    int sortColumn_ = -1;
    bool descending_ = false;
    Comparator defaultComparator_;
    float rowHeight_ = -1;
    float cellSpacing_ = 5;
    float leftPadding_ = 10;
    float rightPadding_ = 10;
    std::weak_ptr<Item> anchor_;
    const Item* pressedRow_ = nullptr;
    std::shared_ptr<GridLine> header_;
    std::vector<std::shared_ptr<GridLine>> headerCells_;
    std::vector<std::unique_ptr<ui::ClickHandler>> headerClicks_;
    std::shared_ptr<GridRowsBox> rowsBox_;
    std::shared_ptr<ui::VectorDrawing> chevronUp_;
    std::shared_ptr<ui::VectorDrawing> chevronDown_;
    int chevronColumn_ = -1;
};

}  // namespace cw::mainwindow
