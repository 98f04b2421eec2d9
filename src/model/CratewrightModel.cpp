/*
 * Keeps one bank's state. Most mutators follow one order: change the member, record it in
 * history_, emit the matching signal from kProgramSource, then markEdited. setProjectPath is
 * recorded but never marks the bank edited. setColumnWidths neither records nor marks it.
 * restoreItems marks the bank edited without recording. Items made through newItem report their
 * text changes to history_ and itemChanged. Those connections are passed the model's weak pointer.
 */
#include "model/CratewrightModel.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "base/PathRules.h"

namespace cw::model {

std::shared_ptr<CratewrightModel> CratewrightModel::create() {
    return std::make_shared<CratewrightModel>(Passkey{});
}

CratewrightModel::CratewrightModel(Passkey) {
    // Connected first, so the history sees each change before whatever it sets off.
    for (ModelString* text : {&id_, &name_, &author_, &description_})
        text->changed().connect([this](ModelString& changed, const std::u16string& before,
                                       const std::u16string& after) {
            history_.textChanged(changed, nullptr, before, after);
        });
    // Toggling Auto ID is itself an edit, so its listener records the toggle and then marks the
    // bank edited.
    autoId_.valueChanged().connect([this](Parameter& flag, int32_t before, int32_t after) {
        history_.flagChanged(flag, before, after);
        markEdited();
    });
    edited_.valueChanged().connect(
        [this](Parameter&, int32_t, int32_t after) { history_.editedChanged(after != 0); });
}

std::shared_ptr<ContentItem> CratewrightModel::newItem() {
    auto item = std::make_shared<ContentItem>();
    // The listener holds the item weakly. Capturing the shared_ptr in a connection on the item's
    // own members would keep the item alive through itself.
    const std::weak_ptr<ContentItem> weakItem = item;
    const std::weak_ptr<CratewrightModel> model = weak_from_this();
    auto report = [this, weakItem](ModelString& text, const std::u16string& before,
                                   const std::u16string& after) {
        // Once the item has been destroyed, late signals from it are ignored.
        if (auto changed = weakItem.lock()) {
            history_.textChanged(text, changed, before, after);
            itemChanged(changed);
        }
    };
    item->author().changed().connect(report, model);
    item->description().changed().connect(report, model);
    item->dstPath().changed().connect(report, model);
    history_.itemCreated(*item);
    return item;
}

void CratewrightModel::addItems(const ItemList& items) {
    insertItems(items_.size(), items);
}

void CratewrightModel::insertItems(size_t at, const ItemList& items) {
    // A position past the end becomes an append.
    at = std::min(at, items_.size());
    items_.insert(items_.begin() + std::ptrdiff_t(at), items.begin(), items.end());
    history_.itemsInserted(at, items);
    contentChanged_.emitFrom(base::kProgramSource);
    markEdited();
}

void CratewrightModel::removeItems(const ItemList& items) {
    // Matching by address removes exactly the listed objects. Listed items that are not in the
    // model change nothing, and listing one twice removes it once.
    std::unordered_set<const ContentItem*> listed;
    for (const auto& item : items) listed.insert(item.get());
    std::vector<std::pair<size_t, std::shared_ptr<ContentItem>>> removed;
    size_t kept = 0;
    // One pass moves the kept items to the front in their order and records each removed item with
    // its index in the old list. Removing b from a, b, c records (1, b) and leaves a, c.
    for (size_t i = 0; i < items_.size(); ++i) {
        if (listed.contains(items_[i].get()))
            removed.emplace_back(i, std::move(items_[i]));
        else
            items_[kept++] = std::move(items_[i]);
    }
    items_.resize(kept);
    history_.itemsRemoved(std::move(removed));
    contentChanged_.emitFrom(base::kProgramSource);
    markEdited();
}

void CratewrightModel::restoreItems(
    const std::vector<std::pair<size_t, std::shared_ptr<ContentItem>>>& items) {
    ItemList merged;
    merged.reserve(items_.size() + items.size());
    size_t next = 0;
    for (const auto& [place, item] : items) {
        while (merged.size() < place && next < items_.size()) merged.push_back(items_[next++]);
        merged.push_back(item);
    }
    // Whatever kept items follow the last restored place go after it in their old order.
    merged.insert(merged.end(), items_.begin() + std::ptrdiff_t(next), items_.end());
    items_ = std::move(merged);
    contentChanged_.emitFrom(base::kProgramSource);
    markEdited();
}

void CratewrightModel::setItems(ItemList items) {
    // The whole old list goes to the history as a single replacement.
    ItemList before = std::exchange(items_, std::move(items));
    history_.itemsReplaced(std::move(before));
    contentChanged_.emitFrom(base::kProgramSource);
    markEdited();
}

void CratewrightModel::setBackgroundPath(const std::filesystem::path& path) {
    if (base::samePath(path, backgroundPath_)) return;
    setBackgroundImage(path, graphics::Image::load(path));
}

void CratewrightModel::setBackgroundImage(const std::filesystem::path& path,
                                          graphics::Image image) {
    graphics::Image before = std::exchange(headerImage_, std::move(image));
    std::filesystem::path beforePath =
        std::exchange(backgroundPath_, headerImage_.empty() ? std::filesystem::path{} : path);
    history_.headerChanged(std::move(beforePath), std::move(before), backgroundPath_, headerImage_);
    headerChanged_.emitFrom(base::kProgramSource);
    markEdited();
}

void CratewrightModel::setProjectPath(std::filesystem::path path) {
    std::filesystem::path before = std::exchange(projectPath_, std::move(path));
    history_.projectPathChanged(std::move(before), projectPath_);
    projectPathChanged_.emitFrom(base::kProgramSource);
}

void CratewrightModel::clearProjectPath() {
    setProjectPath({});
}

void CratewrightModel::setColumnWidths(std::vector<float> widths) {
    // Equal widths emit nothing, so writing back the same layout sets off no listeners.
    if (widths == columnWidths_) return;
    columnWidths_ = std::move(widths);
    columnWidthsChanged_.emitFrom(base::kProgramSource);
}

void CratewrightModel::markEdited() {
    edited_.setValue(1, base::kProgramSource);
}

void CratewrightModel::itemChanged(const std::shared_ptr<ContentItem>& item) {
    itemChanged_.emitFrom(base::kProgramSource, item);
    markEdited();
}

}  // namespace cw::model
