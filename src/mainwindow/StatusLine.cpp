/*
 * create builds the label, and setup then wires the line to the model, the controller and the
 * grid, which is held only weakly. setup makes refresh run again whenever the table's items or the
 * grid's selection change. refresh picks the items to count and sum and writes the result into the
 * label as one plain-text line. It uses the selection if there is one, else the filtered rows,
 * else every item in the bank.
 */
#include "mainwindow/StatusLine.h"

#include <string>

#include "base/TextConversion.h"
#include "controller/CratewrightController.h"
#include "mainwindow/ContentItemGridView.h"
#include "model/CratewrightModel.h"
#include "ui/style/Styles.h"
#include "ui/text/Label.h"

namespace cw::mainwindow {

namespace {

std::u16string decimal(std::size_t n) {
    return base::toUtf16(std::to_string(n));
}

}  // namespace

std::shared_ptr<StatusLine> StatusLine::create() {
    auto line = std::make_shared<StatusLine>();
    line->build();
    return line;
}

StatusLine::StatusLine() = default;

void StatusLine::build() {
    setHorizontalAlignment(ui::Alignment::Stretch);
    bindBackgroundColor<ui::styles::WindowBackgroundColor>();
    setPadding(3, 8, 3, 8);
    label_ = std::make_shared<ui::Label>();
    label_->setMarkupEnabled(false);
    label_->setHorizontalAlignment(ui::Alignment::Stretch);
    label_->setOverflow(ui::Label::Overflow::Elide);
    label_->setStyle<ui::styles::TextColor>(style<ui::styles::ForegroundColor>());
    addChild(label_);
}

void StatusLine::setup(std::shared_ptr<model::CratewrightModel> model,
                       std::shared_ptr<controller::CratewrightController> controller,
                       std::shared_ptr<ContentItemGridView> grid) {
    model_ = std::move(model);
    controller_ = std::move(controller);
    grid_ = grid;
    // The table's items change with the bank's and with the filter.
    connections_.emplace_back(grid->tableModel()->itemsChanged.connect([this] { refresh(); }));
    connections_.emplace_back(grid->selectionChanged.connect([this] { refresh(); }));
    refresh();
}

void StatusLine::refresh() {
    const auto grid = grid_.lock();
    // Once the grid is gone, or before setup, the label keeps the text it last had.
    if (!model_ || !grid) return;
    const auto& items = model_->items();
    const auto& table = grid->tableModel();
    const bool filtered = table && table->filtered();
    // Without a filter, shown stays empty; it is only read when filtered is true.
    const auto shown = filtered ? table->items() : model::CratewrightModel::ItemList();
    const auto selected = grid->selectedItems();
    // The selection outranks the filter, and the filter outranks the whole bank. With 3 rows
    // selected of 12 shown out of 97, only the 3 selected are summed.
    const auto& counted = !selected.empty() ? selected : filtered ? shown : items;
    std::int64_t bytes = 0;
    for (const auto& item : counted) bytes += controller_->fileInfo(*item)->fileSize;
    std::u16string text;
    // An empty bank reads "No items" even while a filter is on.
    if (items.empty()) {
        text = u"No items";
    } else if (filtered) {
        // Under a filter, the selection prefix is left out when nothing is selected, and "items"
        // stays plural, as in "12 of 97 items shown, 40 MB".
        text = (selected.empty() ? u"" : decimal(selected.size()) + u" selected, ") +
               decimal(shown.size()) + u" of " + decimal(items.size()) + u" items shown, " +
               controller_->sizeText(bytes);
    } else if (selected.empty()) {
        // Only exactly one item takes the singular. This branch is never reached with zero items
        // because of the empty check above.
        text = decimal(items.size()) + (items.size() == 1 ? u" item, " : u" items, ") +
               controller_->sizeText(bytes);
    } else {
        text = decimal(selected.size()) + u" of " + decimal(items.size()) +
               (items.size() == 1 ? u" item selected, " : u" items selected, ") +
               controller_->sizeText(bytes);
    }
    label_->setText(text);
}

}  // namespace cw::mainwindow
