#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Signal.h"
#include "controller/CratewrightController.h"
#include "controller/ItemFilter.h"
#include "mainwindow/GridColumn.h"
#include "mainwindow/GridTableModel.h"
#include "mainwindow/ItemProblems.h"
#include "mainwindow/NaturalOrder.h"
#include "model/ContentItem.h"
#include "model/CratewrightModel.h"

namespace cw::mainwindow {

// The table behind the content grid: eight columns over the bank's items with their texts and
// sort orders (the waveform column has neither; the view supplies its cells). Sorting and
// filtering use prepared keys that are kept per item until the item changes. With a filter set,
// items() holds only the items it matches.
class ContentItemGridModel : public GridTableModel {
public:
    using ItemPtr = GridItem;
    using Column = GridColumn;
    using ItemList = model::CratewrightModel::ItemList;

    enum ColumnIndex {
        Name,
        Waveform,
        Description,
        ContentType,
        Author,
        Folder,
        Date,
        FileSize,
        kColumnCount
    };
    static constexpr float kWaveformWidth = 120;

    ContentItemGridModel(std::shared_ptr<model::CratewrightModel> model,
                         std::shared_ptr<controller::CratewrightController> controller);
    ContentItemGridModel(const ContentItemGridModel&) = delete;
    ContentItemGridModel& operator=(const ContentItemGridModel&) = delete;

    std::vector<Column> columns() const override { return columns_; }
    // The items the filter shows, in the bank's order.
    ItemList items() const override;
    const Column& column(int index) const { return columns_.at(size_t(index)); }

    // The texts of the columns, as the cells show them.
    std::u16string nameText(const model::ContentItem& item) const;
    std::u16string folderText(const model::ContentItem& item) const;
    std::u16string dateText(const model::ContentItem& item) const;
    std::u16string sizeText(const model::ContentItem& item) const;

    // Replaces the cell factory of one column (the view supplies cells made of widgets).
    void setCellFactory(int column, std::function<std::shared_ptr<ui::UIComponent>(const ItemPtr&)> f);
    void setTitleIndent(int column, float indent);

    // Shows only the items whose name, folder, author or description holds every word of the
    // query (case and accents ignored); an empty query shows every item.
    void setFilter(std::u16string_view query);
    bool filtered() const { return !filter_.empty(); }
    bool shows(const ItemPtr& item) const;
    // How many items the bank holds, shown or not.
    std::size_t totalCount() const { return model_->items().size(); }

    // What is wrong with the items, for marking their rows; the rows of items whose marks
    // change are made again. A missing or unreadable source shows "Missing" or "Unreadable"
    // as its date and size.
    void setProblems(std::shared_ptr<ItemProblems> problems);
    // Null for an item without problems (or before setProblems).
    const ItemProblems::Mark* markOf(const model::ContentItem& item) const;

private:
    // What sorting needs of one item, made on first use.
    struct SortFacts {
        std::array<NaturalKey, kColumnCount> texts;  // of the natural-order columns
        int64_t lastWriteTime = 0;
        int64_t fileSize = 0;
        // Tells a live item from a new one made at the address of a removed one.
        std::weak_ptr<model::ContentItem> item;
    };

    void buildColumns();
    const SortFacts& factsOf(const ItemPtr& item) const;
    void forgetRemovedItems();
    // The item's folded name, folder, author and description, made on first use.
    const std::string& searchTextOf(const ItemPtr& item) const;

    std::shared_ptr<model::CratewrightModel> model_;
    std::shared_ptr<controller::CratewrightController> controller_;
    std::vector<Column> columns_;
    mutable std::unordered_map<const model::ContentItem*, SortFacts> facts_;
    std::vector<base::ScopedConnection> connections_;
    controller::ItemFilter filter_;
    struct SearchText {
        std::string text;
        std::weak_ptr<model::ContentItem> item;
    };
    mutable std::unordered_map<const model::ContentItem*, SearchText> searchTexts_;
    std::shared_ptr<ItemProblems> problems_;
    base::ScopedConnection problemsChanged_;
};

}  // namespace cw::mainwindow
