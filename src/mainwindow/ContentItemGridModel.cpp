/*
 * Presents the model's content items as grid rows with eight columns, each with a title, a width,
 * a text function and a compare function. An optional search filter narrows items(). Two caches
 * keyed by item address hold sort facts and search texts; each entry also keeps a weak pointer,
 * and a lookup counts only while it still points to the same item. Model signals, problem marks
 * and filter changes clear the affected entries and re-emit itemsChanged, itemChanged,
 * columnsChanged or allDataChanged for the view.
 */
#include "mainwindow/ContentItemGridModel.h"

#include <cerrno>
#include <ctime>
#include <unordered_set>

#include "base/PathRules.h"
#include "base/TextConversion.h"

namespace cw::mainwindow {
namespace {

// Returns only -1, 0 or 1, for example 5 and 3 give 1; taking the difference directly could
// overflow int for large times or sizes.
int clampedDifference(int64_t a, int64_t b) { return (a > b) - (a < b); }

}  // namespace

ContentItemGridModel::ContentItemGridModel(
    std::shared_ptr<model::CratewrightModel> model,
    std::shared_ptr<controller::CratewrightController> controller)
    : model_(std::move(model)), controller_(std::move(controller)) {
    buildColumns();
    connections_.emplace_back(model_->contentChanged().connect([this] {
        forgetRemovedItems();
        itemsChanged.emit();
    }));
    connections_.emplace_back(model_->itemChanged().connect([this](const ItemPtr& item) {
        // A null item is passed on unchanged, and no cache is touched.
        if (!item) return itemChanged.emit(item);
        facts_.erase(item.get());
        // A changed item may come into or leave the filter's view.
        const bool shown = filtered() && shows(item);
        // shown was taken while the old search text was still cached, so it reflects the item
        // before the change; erasing that text makes the next shows() use the new one.
        searchTexts_.erase(item.get());
        // If the item entered or left the filtered view, the row set changed, so the whole list is
        // signalled instead of one row.
        if (filtered() && shows(item) != shown) return itemsChanged.emit();
        itemChanged.emit(item);
    }));
}

ContentItemGridModel::ItemList ContentItemGridModel::items() const {
    // Unfiltered, the model's list is returned as is; filtered, a new list keeps the model's
    // order.
    if (!filtered()) return model_->items();
    ItemList shown;
    for (const ItemPtr& item : model_->items())
        if (filter_.matchesSearchText(searchTextOf(item))) shown.push_back(item);
    return shown;
}

void ContentItemGridModel::setFilter(std::u16string_view query) {
    controller::ItemFilter filter(query);
    // An equal query leaves the view alone and emits nothing.
    if (filter == filter_) return;
    filter_ = std::move(filter);
    itemsChanged.emit();
}

bool ContentItemGridModel::shows(const ItemPtr& item) const {
    return filter_.matchesSearchText(searchTextOf(item));
}

const std::string& ContentItemGridModel::searchTextOf(const ItemPtr& item) const {
    auto found = searchTexts_.find(item.get());
    // The weak pointer check rejects an entry left by a destroyed item whose address a new item
    // now has.
    if (found != searchTexts_.end() && found->second.item.lock() == item) return found->second.text;
    return (searchTexts_[item.get()] = {controller::ItemFilter::searchTextOf(*item), item}).text;
}

std::u16string ContentItemGridModel::nameText(const model::ContentItem& item) const {
    const std::u16string path = base::genericForm(item.dstPath().value());
    return std::u16string(base::stemOf(base::fileNameOf(path)));
}

std::u16string ContentItemGridModel::folderText(const model::ContentItem& item) const {
    const std::u16string path = base::genericForm(item.dstPath().value());
    const std::u16string_view parent = base::parentOf(path);
    // For example "Drums/Kick.wav" gives "Drums/" here and "Kick" from nameText(); an item with no
    // folder gives an empty string.
    return parent.empty() ? std::u16string() : std::u16string(parent) + u"/";
}

namespace {

// The date and size of an item whose source cannot be opened.
std::u16string unreadableText(int error) {
    // ENOENT and ENOTDIR mean the path is gone, so the cell shows "Missing"; every other error
    // shows "Unreadable".
    return error == ENOENT || error == ENOTDIR ? u"Missing" : u"Unreadable";
}

}  // namespace

std::u16string ContentItemGridModel::dateText(const model::ContentItem& item) const {
    if (const ItemProblems::Mark* mark = markOf(item); mark && mark->sourceError)
        return unreadableText(mark->sourceError);
    const std::time_t time = std::time_t(controller_->fileInfo(item)->lastWriteTime);
    std::tm local{};
    // A time that cannot be converted gives an empty cell rather than garbage.
    if (!localtime_r(&time, &local)) return {};
    char buffer[64];
    // Date in year-month-day form followed by hours and minutes; strftime returns 0 if the text
    // does not fit.
    const size_t n = std::strftime(buffer, sizeof buffer, "%F %R", &local);
    return base::toUtf16(std::string_view(buffer, n));
}

std::u16string ContentItemGridModel::sizeText(const model::ContentItem& item) const {
    if (const ItemProblems::Mark* mark = markOf(item); mark && mark->sourceError)
        return unreadableText(mark->sourceError);
    return controller::CratewrightController::sizeText(controller_->fileInfo(item)->fileSize);
}

void ContentItemGridModel::setCellFactory(
    int column, std::function<std::shared_ptr<ui::UIComponent>(const ItemPtr&)> f) {
    // at() throws for a column outside the list, so a bad index fails instead of writing past the
    // end.
    columns_.at(size_t(column)).cellFactory = std::move(f);
    columnsChanged.emit();
}

void ContentItemGridModel::setTitleIndent(int column, float indent) {
    columns_.at(size_t(column)).titleIndent = indent;
    columnsChanged.emit();
}

void ContentItemGridModel::setProblems(std::shared_ptr<ItemProblems> problems) {
    problems_ = std::move(problems);
    // Assigning replaces the connection to any earlier problems object.
    problemsChanged_ = problems_->marksChanged.connect([this](const std::vector<ItemPtr>& items) {
        for (const ItemPtr& item : items) {
            // A source that went or came back has other facts now.
            controller_->forgetFileInfo(*item);
            facts_.erase(item.get());
            itemChanged.emit(item);
        }
    });
    allDataChanged.emit();
}

const ItemProblems::Mark* ContentItemGridModel::markOf(const model::ContentItem& item) const {
    return problems_ ? problems_->markOf(item) : nullptr;
}

void ContentItemGridModel::buildColumns() {
    auto naturalBy = [this](int column) {
        return [this, column](const ItemPtr& a, const ItemPtr& b) {
            // Compares cached natural keys, not the cell text, so each text is keyed once per item
            // instead of on every comparison.
            return naturalCompare(factsOf(a).texts[size_t(column)], factsOf(b).texts[size_t(column)]);
        };
    };
    columns_.resize(kColumnCount);
    columns_[Name] = {u"Name", 200, {}, [this](const model::ContentItem& i) { return nameText(i); },
                      naturalBy(Name)};
    // Drawn by the view; nothing to sort by.
    columns_[Waveform] = {u"Waveform", kWaveformWidth, {}, {}, {}};
    columns_[Description] = {u"Description", 0, {},
                             [](const model::ContentItem& i) { return i.description().value(); },
                             naturalBy(Description)};
    columns_[ContentType] = {u"Content Type", 150, {},
                             [this](const model::ContentItem& i) {
                                 return controller_->displayNameOf(i);
                             },
                             naturalBy(ContentType)};
    columns_[Author] = {u"Author", 100, {},
                        [](const model::ContentItem& i) { return i.author().value(); },
                        naturalBy(Author)};
    columns_[Folder] = {u"Folder", 100, {}, [this](const model::ContentItem& i) { return folderText(i); },
                        naturalBy(Folder)};
    columns_[Date] = {u"Date", 100, {}, [this](const model::ContentItem& i) { return dateText(i); },
                      [this](const ItemPtr& a, const ItemPtr& b) {
                          // Date and size sort by raw numbers from fileInfo(), not by their
                          // formatted text.
                          return clampedDifference(factsOf(a).lastWriteTime, factsOf(b).lastWriteTime);
                      }};
    columns_[FileSize] = {u"File Size", 100, {},
                          [this](const model::ContentItem& i) { return sizeText(i); },
                          [this](const ItemPtr& a, const ItemPtr& b) {
                              return clampedDifference(factsOf(a).fileSize, factsOf(b).fileSize);
                          }};
}

const ContentItemGridModel::SortFacts& ContentItemGridModel::factsOf(const ItemPtr& item) const {
    auto found = facts_.find(item.get());
    // Same stale-address check as the search-text cache.
    if (found != facts_.end() && found->second.item.lock() == item) return found->second;
    SortFacts facts;
    // Keys are built only for the five text columns; Waveform has no text, and Date and File Size
    // use the numbers set below.
    for (int column : {Name, Description, ContentType, Author, Folder})
        facts.texts[size_t(column)] = naturalKey(columns_[size_t(column)].text(*item));
    const auto info = controller_->fileInfo(*item);
    facts.lastWriteTime = info->lastWriteTime;
    facts.fileSize = info->fileSize;
    facts.item = item;
    // unordered_map keeps element references stable across inserts, so the returned reference
    // stays valid until this entry is erased.
    return facts_[item.get()] = std::move(facts);
}

void ContentItemGridModel::forgetRemovedItems() {
    std::unordered_set<const model::ContentItem*> present;
    present.reserve(model_->items().size());
    for (const auto& item : model_->items()) present.insert(item.get());
    // Removes cache entries for items no longer in the model, so neither cache keeps growing as
    // items are removed.
    std::erase_if(facts_, [&](const auto& entry) { return !present.contains(entry.first); });
    std::erase_if(searchTexts_, [&](const auto& entry) { return !present.contains(entry.first); });
}

}  // namespace cw::mainwindow
