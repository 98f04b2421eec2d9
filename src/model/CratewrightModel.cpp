#include "model/CratewrightModel.h"

#include <unordered_set>
#include <utility>

#include "base/PathRules.h"

namespace cw::model {

std::shared_ptr<CratewrightModel> CratewrightModel::create() {
    return std::make_shared<CratewrightModel>(Passkey{});
}

CratewrightModel::CratewrightModel(Passkey) {
    autoId_.valueChanged().connect([this](Parameter&, int32_t, int32_t) { markEdited(); });
}

std::shared_ptr<ContentItem> CratewrightModel::newItem() {
    auto item = std::make_shared<ContentItem>();
    const std::weak_ptr<ContentItem> weakItem = item;
    const std::weak_ptr<CratewrightModel> model = weak_from_this();
    auto report = [this, weakItem](ModelString&, const std::u16string&, const std::u16string&) {
        if (auto changed = weakItem.lock()) itemChanged(changed);
    };
    item->author().changed().connect(report, model);
    item->description().changed().connect(report, model);
    item->dstPath().changed().connect(report, model);
    return item;
}

void CratewrightModel::addItems(const ItemList& items) {
    items_.insert(items_.end(), items.begin(), items.end());
    contentChanged_.emitFrom(base::kProgramSource);
    markEdited();
}

void CratewrightModel::removeItems(const ItemList& items) {
    std::unordered_set<const ContentItem*> removed;
    for (const auto& item : items) removed.insert(item.get());
    std::erase_if(items_, [&](const std::shared_ptr<ContentItem>& item) {
        return removed.contains(item.get());
    });
    contentChanged_.emitFrom(base::kProgramSource);
    markEdited();
}

void CratewrightModel::setItems(ItemList items) {
    items_ = std::move(items);
    contentChanged_.emitFrom(base::kProgramSource);
    markEdited();
}

void CratewrightModel::setBackgroundPath(const std::filesystem::path& path) {
    if (base::samePath(path, backgroundPath_)) return;
    setBackgroundImage(path, graphics::Image::load(path));
}

void CratewrightModel::setBackgroundImage(const std::filesystem::path& path,
                                          graphics::Image image) {
    headerImage_ = std::move(image);
    backgroundPath_ = headerImage_.empty() ? std::filesystem::path{} : path;
    headerChanged_.emitFrom(base::kProgramSource);
    markEdited();
}

void CratewrightModel::setProjectPath(std::filesystem::path path) {
    projectPath_ = std::move(path);
    projectPathChanged_.emitFrom(base::kProgramSource);
}

void CratewrightModel::clearProjectPath() {
    setProjectPath({});
}

void CratewrightModel::markEdited() {
    edited_.setValue(1, base::kProgramSource);
}

void CratewrightModel::itemChanged(const std::shared_ptr<ContentItem>& item) {
    itemChanged_.emitFrom(base::kProgramSource, item);
    markEdited();
}

}  // namespace cw::model
