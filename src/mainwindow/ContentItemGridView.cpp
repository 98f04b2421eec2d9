/*
 * Builds the content grid's cells on top of its table model. setup makes the model and gives the
 * Name and Author columns cells made of widgets. setWaveforms gives the Waveform column drawn
 * overviews, and setProblems wraps every text column's cell factory so that marked items get alert
 * cells. Cells are made again when the model emits itemColumnChanged, which setPlaying uses to
 * swap the play button and stop square of two rows. setProblems captures the factories present
 * when it is called, so a factory set later for a text column replaces its marking wrapper.
 */
#include "mainwindow/ContentItemGridView.h"

#include <cstring>

#include "base/TextConversion.h"
#include "mainwindow/GridLine.h"
#include "mainwindow/PlayButton.h"
#include "mainwindow/WaveformCell.h"
#include "playback/WaveformCache.h"
#include "ui/text/Label.h"
#include "ui/resources/VectorDrawing.h"
#include "ui/style/Styles.h"

namespace cw::mainwindow {

// The grid's header titles and plain cell texts both come from the labels that cellMaker returns.
ContentItemGridView::ContentItemGridView() : GridDataView(cellMaker()) {
    setAccessibleName(u"Items");
}

std::shared_ptr<ContentItemGridView> ContentItemGridView::create() {
    auto view = std::make_shared<ContentItemGridView>();
    // build runs only after make_shared returns, so it runs on an object that a shared pointer
    // already owns.
    view->build();
    return view;
}

namespace {

// A cell's text on one line in the width its column gives it, cut with "…" when the column
// is too narrow; drawn from the label's cached pixels.
std::shared_ptr<ui::Label> makeCellLabel(const std::u16string& text) {
    auto label = std::make_shared<ui::Label>(text);
    label->setAlignment(ui::Label::TextAlignment::Start);
    label->setOverflow(ui::Label::Overflow::Elide);
    // The label takes no mouse input, so presses go to the row it sits in.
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
    // An item without an author gets a plain empty component, with neither icon nor text.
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
    // The drawing's own colours are overridden by the bound text colour, so the icon matches the
    // name beside it.
    icon->bindOverrideColor<ui::styles::TextColor>();
    auto name = makeCellLabel(author);
    name->setVerticalAlignment(ui::Alignment::Center);
    // Stretching lets the name take the rest of the cell's width and elide within it.
    name->setHorizontalAlignment(ui::Alignment::Stretch);
    cell->addChild(icon);
    cell->addChild(name);
    return cell;
}

void ContentItemGridView::setup(std::shared_ptr<model::CratewrightModel> model,
                                std::shared_ptr<controller::CratewrightController> controller) {
    setRowHeight(kRowHeight);
    // The controller is copied into controller_ before the next line moves it into the model;
    // swapping these two lines would store an empty pointer.
    controller_ = controller;
    tableModel_ = std::make_shared<ContentItemGridModel>(std::move(model), std::move(controller));
    tableModel_->setCellFactory(ContentItemGridModel::Author, [](const ItemPtr& item) {
        return makeAuthorCell(item->author().value());
    });
    tableModel_->setCellFactory(ContentItemGridModel::Name,
                                [this](const ItemPtr& item) { return makeNameCell(item); });
    // The Name header's title is indented by the play button's width plus the spacing, so it
    // starts where the names start in the rows.
    tableModel_->setTitleIndent(ContentItemGridModel::Name, PlayButton::kWidth + kNameCellSpacing);
    setModel(tableModel_);
    // Rows follow the items' sortKey until a header is clicked.
    setDefaultComparator([](const ItemPtr& a, const ItemPtr& b) { return a->sortKey().compare(b->sortKey()); });
}

std::shared_ptr<ui::UIComponent> ContentItemGridView::makeNameCell(const ItemPtr& item) {
    auto cell = std::make_shared<GridLine>();
    cell->setMinimumHeight(kRowHeight);
    cell->setSpacing(kNameCellSpacing);
    if (controller_->categoryFor(item->category()).isAudio) {
        // The button is made already showing the stop square when this item is the one playing.
        auto button = PlayButton::create(playing_.lock() == item);
        // The handler holds only a weak pointer, so a button does not keep a removed item alive; a
        // click after the item is gone emits nothing.
        std::weak_ptr<model::ContentItem> weak = item;
        button->clicked.connect([this, weak] {
            if (const ItemPtr clicked = weak.lock()) playClicked.emit(clicked);
        });
        cell->addChild(button);
    } else {
        auto gap = std::make_shared<ui::UIComponent>();
        // Non-audio rows get a gap as wide as the button, so their names line up with those of
        // audio rows.
        gap->setFixedWidth(PlayButton::kWidth);
        cell->addChild(gap);
    }
    auto name = makeCellLabel(tableModel_->nameText(*item));
    name->setVerticalAlignment(ui::Alignment::Center);
    name->setHorizontalAlignment(ui::Alignment::Stretch);
    cell->addChild(name);
    return cell;
}

void ContentItemGridView::setPlaying(const ItemPtr& item) {
    const ItemPtr was = playing_.lock();
    // Setting the same item again does nothing. Otherwise the old row and the new row both remake
    // their Name cells, the old one back to a play button. A null on either side is skipped.
    if (was == item) return;
    playing_ = item;
    if (was) tableModel_->itemColumnChanged.emit(was, ContentItemGridModel::Name);
    if (item) tableModel_->itemColumnChanged.emit(item, ContentItemGridModel::Name);
}

std::shared_ptr<PlayButton> ContentItemGridView::playButtonOf(const ItemPtr& item) const {
    const auto row = rowOf(item);
    // A row holds one child per column in column order, so the Name index picks the Name cell. A
    // first child that is the gap, or the warning icon of a marked row, casts to null.
    if (!row || row->children().size() <= ContentItemGridModel::Name) return nullptr;
    const auto& cell = row->children()[ContentItemGridModel::Name];
    return cell->children().empty() ? nullptr
                                    : std::dynamic_pointer_cast<PlayButton>(cell->children().front());
}

void ContentItemGridView::setWaveforms(std::shared_ptr<playback::WaveformCache> cache) {
    waveforms_ = std::move(cache);
    tableModel_->setCellFactory(
        ContentItemGridModel::Waveform,
        [this](const ItemPtr& item) -> std::shared_ptr<ui::UIComponent> {
            // With a null cache or a non-audio item, the cell is an empty component.
            if (!waveforms_ || !controller_->categoryFor(item->category()).isAudio)
                return std::make_shared<ui::UIComponent>();
            auto cell = std::make_shared<WaveformCell>(waveforms_, item->srcPath());
            cell->setMinimumHeight(kRowHeight);
            return cell;
        });
}

void ContentItemGridView::setProblems(std::shared_ptr<ItemProblems> problems) {
    // A weak pointer is used because the factory is kept by the model that this view owns.
    std::weak_ptr<ContentItemGridView> self = std::static_pointer_cast<ContentItemGridView>(
        shared_from_this());
    for (int column = 0; column < ContentItemGridModel::kColumnCount; ++column) {
        // The current factory and text function are copied in, so each wrapper falls back to what
        // the column did before this call.
        auto plain = tableModel_->column(column).cellFactory;
        auto text = tableModel_->column(column).text;
        if (!text) continue;  // a drawing: nothing to mark
        tableModel_->setCellFactory(
            column, [self, column, plain, text](const ItemPtr& item) -> std::shared_ptr<ui::UIComponent> {
                auto view = self.lock();
                // If the view is gone or the item has no mark, the cell comes from the previous
                // factory, or else it is a plain label of the column's text.
                if (view && view->tableModel_->markOf(*item)) return view->markedCell(column, item);
                return plain ? plain(item) : makeCellLabel(text(*item));
            });
    }
    // The problems reach the model only after every wrapper is in place, because the model remakes
    // the rows whose marks change.
    tableModel_->setProblems(std::move(problems));
}

std::u16string ContentItemGridView::problemText(const model::ContentItem& item) const {
    const ItemProblems::Mark* mark = tableModel_->markOf(item);
    if (!mark) return {};
    std::u16string text;
    if (mark->sourceError) {
        // ENOENT reads as "Missing: <path>". Any other error reads as "Cannot be read: <path>" and
        // gets the system's error text in parentheses.
        text = (mark->sourceError == ENOENT ? u"Missing: " : u"Cannot be read: ") +
               base::toUtf16(item.srcPath().string());
        if (mark->sourceError != ENOENT)
            text += u" (" + base::toUtf16(std::strerror(mark->sourceError)) + u")";
    }
    if (!mark->sharingWith.empty()) {
        if (!text.empty()) text += u"\n";
        text += u"Shares its name in the bank with the item from ";
        for (size_t i = 0; i < mark->sharingWith.size(); ++i) {
            // The paths are joined English-style. With three, i = 1 adds ", " (2 ≠ 3) and i = 2
            // adds " and ", giving "a, b and c".
            if (i > 0) text += i + 1 == mark->sharingWith.size() ? u" and " : u", ";
            text += base::toUtf16(mark->sharingWith[i]->srcPath().string());
        }
    }
    return text;
}

std::shared_ptr<ui::UIComponent> ContentItemGridView::markedCell(int column,
                                                                 const ItemPtr& item) const {
    // The alert colour is read when the cell is made.
    const graphics::Color alert = style<ui::styles::AlertColor>();
    auto label = makeCellLabel(tableModel_->column(column).text(*item));
    label->setStyle<ui::styles::TextColor>(alert);
    // The tooltip needs the pointer; presses still reach the row around it.
    label->setReceivesMouse(true);
    label->setTooltipText(problemText(*item));
    // Columns other than Name get just the label. The Name cell puts a warning icon where the play
    // button would be, so a marked audio row has no play button.
    if (column != ContentItemGridModel::Name) return label;
    auto cell = std::make_shared<GridLine>();
    cell->setMinimumHeight(kRowHeight);
    cell->setSpacing(4);
    auto icon = std::make_shared<ui::VectorDrawing>();
    icon->loadDrawing("icons/warning.vec");
    icon->setVerticalAlignment(ui::Alignment::Center);
    icon->setDrawScale(0.8f);
    label->setVerticalAlignment(ui::Alignment::Center);
    label->setHorizontalAlignment(ui::Alignment::Stretch);
    cell->addChild(icon);
    cell->addChild(label);
    return cell;
}

}  // namespace cw::mainwindow
