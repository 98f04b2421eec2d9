#include "mainwindow/ContentItemGridView.h"

#include "mainwindow/GridLine.h"
#include "ui/text/Label.h"
#include "ui/resources/VectorDrawing.h"
#include "ui/style/Styles.h"

namespace cw::mainwindow {

ContentItemGridView::ContentItemGridView() : GridDataView(cellMaker()) {}

std::shared_ptr<ContentItemGridView> ContentItemGridView::create() {
    auto view = std::make_shared<ContentItemGridView>();
    view->addParts();
    return view;
}

namespace {

// A cell's text on one line in the width its column gives it, cut with "…" when the column
// is too narrow; drawn from the label's cached pixels.
std::shared_ptr<ui::Label> makeCellLabel(const std::u16string& text) {
    auto label = std::make_shared<ui::Label>(text);
    label->setAlignment(ui::Label::TextAlignment::Start);
    label->setOverflow(ui::Label::Overflow::Elide);
    label->setReceivesMouse(false);
    return label;
}

// A header title as wide as its text.
std::shared_ptr<ui::Label> makeHeaderLabel(const std::u16string& text) {
    auto label = std::make_shared<ui::Label>(text);
    label->setReceivesMouse(false);
    return label;
}

}  // namespace

GridCellMaker ContentItemGridView::cellMaker() {
    return {[](const std::u16string& t) { return makeHeaderLabel(t); },
            [](const std::u16string& t) { return makeCellLabel(t); }};
}

std::shared_ptr<ui::UIComponent> ContentItemGridView::makeAuthorCell(const std::u16string& author) {
    if (author.empty()) return std::make_shared<ui::UIComponent>();
    auto cell = std::make_shared<GridLine>();
    // As high as the row, so its name is centred like the text of the other cells (centring a
    // shorter cell first and its name inside it would round twice).
    cell->setMinimumHeight(kRowHeight);
    cell->setSpacing(4);
    cell->setHorizontalAlignment(ui::Alignment::Start);
    auto icon = std::make_shared<ui::VectorDrawing>();
    icon->loadDrawing("icons/user.vec");
    icon->setVerticalAlignment(ui::Alignment::Center);
    icon->setDrawScale(0.7f);
    icon->setOverrideColorEnabled(true);
    icon->bindOverrideColor<ui::styles::TextColor>();
    auto name = makeCellLabel(author);
    name->setVerticalAlignment(ui::Alignment::Center);
    name->setHorizontalAlignment(ui::Alignment::Stretch);
    cell->addChild(icon);
    cell->addChild(name);
    return cell;
}

void ContentItemGridView::setup(std::shared_ptr<model::CratewrightModel> model,
                                std::shared_ptr<controller::CratewrightController> controller) {
    setRowHeight(kRowHeight);
    tableModel_ = std::make_shared<ContentItemGridModel>(std::move(model), std::move(controller));
    tableModel_->setCellFactory(ContentItemGridModel::Author, [](const ItemPtr& item) {
        return makeAuthorCell(item->author().value());
    });
    setModel(tableModel_);
    setDefaultComparator([](const ItemPtr& a, const ItemPtr& b) { return a->sortKey().compare(b->sortKey()); });
}

}  // namespace cw::mainwindow
