/*
 * Tracks, per item, bank path collisions and source files that cannot be opened. Items are grouped
 * by bank entry name to find collisions, and each item's checked source path and errno are kept.
 * `rebuild` runs when the content changes, `itemChanged` refiles one item under a new name, and
 * `sourcesChecked` takes answers back from `SourceCheck`. All three feed `updateMarks`, which
 * recomputes the marks of the touched items, stores only marks that show a problem, and emits
 * `marksChanged` with the items whose mark appeared, changed or went; that list may be empty.
 */
#include "mainwindow/ItemProblems.h"

#include <algorithm>
#include <utility>

#include "controller/BankPathCollisions.h"

namespace cw::mainwindow {

namespace {

bool sameMark(const ItemProblems::Mark& a, const ItemProblems::Mark& b) {
    return a.sharingWith == b.sharingWith && a.sourceError == b.sourceError;
}

void addUnique(std::vector<ItemProblems::ItemPtr>& items, const ItemProblems::ItemPtr& item) {
    if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
}

}  // namespace

ItemProblems::ItemProblems(std::shared_ptr<model::CratewrightModel> model)
    : model_(std::move(model)),
      sourceCheck_([this](std::vector<SourceCheck::Source> sources) {
          sourcesChecked(std::move(sources));
      }) {
    connections_.emplace_back(model_->contentChanged().connect([this] { rebuild(); }));
    connections_.emplace_back(
        model_->itemChanged().connect([this](const ItemPtr& item) { itemChanged(item); }));
    rebuild();
}

const ItemProblems::Mark* ItemProblems::markOf(const model::ContentItem& item) const {
    const auto found = marks_.find(&item);
    return found == marks_.end() ? nullptr : &found->second;
}

std::size_t ItemProblems::sharedCount() const {
    std::size_t count = 0;
    // Counts the items in a collision, not the groups: two items on one path count 2.
    for (const auto& [item, mark] : marks_) count += mark.sharingWith.empty() ? 0 : 1;
    return count;
}

void ItemProblems::rebuild() {
    byName_.clear();
    nameOf_.clear();
    // Only sources not looked at yet are opened: adding ten files to a long list must not open
    // every other source again (`checkSources` does that when asked to).
    const auto checkedBefore = std::exchange(checked_, {});
    const auto unreadableBefore = std::exchange(unreadable_, {});
    // Every listed item is touched, so collisions are recomputed for all of them.
    std::vector<ItemPtr> touched;
    std::vector<SourceCheck::Source> unchecked;
    for (const ItemPtr& item : model_->items()) {
        std::string name = controller::bankEntryName(*item);
        byName_[name].push_back(item);
        nameOf_[item.get()] = std::move(name);
        // The path guards against a new item at the address of one that is gone.
        const auto seen = checkedBefore.find(item.get());
        // Example: an item kept with the same path keeps its earlier errno without being opened
        // again; a new item, or one whose path changed, is queued for checking.
        if (seen != checkedBefore.end() && seen->second == item->srcPath()) {
            if (const auto known = unreadableBefore.find(item.get());
                known != unreadableBefore.end())
                unreadable_.insert(*known);
        } else {
            unchecked.push_back(sourceOf(item));
        }
        // The path is recorded before any answer arrives, so `sourcesChecked` accepts only answers
        // for that path.
        checked_.emplace(item.get(), item->srcPath());
        touched.push_back(item);
    }
    // Removed items are now missing from `checked_`, so late answers about them are dropped.
    if (!unchecked.empty()) sourceCheck_.check(std::move(unchecked));
    // Items that left the list lose their marks.
    for (auto it = marks_.begin(); it != marks_.end();) {
        // Marks of removed items are erased here directly rather than through `updateMarks`.
        it = nameOf_.contains(it->first) ? std::next(it) : marks_.erase(it);
    }
    updateMarks(std::move(touched));
}

void ItemProblems::itemChanged(const ItemPtr& item) {
    const auto filed = nameOf_.find(item.get());
    if (filed == nameOf_.end()) return;
    std::string name = controller::bankEntryName(*item);
    // Example: A and B are both filed under "x" and A is renamed "y"; A, B and any items already
    // under "y" are touched.
    if (name == filed->second) return;  // the author or description changed
    std::vector<ItemPtr> touched{item};
    auto& before = byName_[filed->second];
    std::erase(before, item);
    for (const ItemPtr& other : before) touched.push_back(other);
    // Empty groups are erased, so `byName_` never holds an empty vector; `markFor` relies on every
    // filed name being present for `at`.
    if (before.empty()) byName_.erase(filed->second);
    auto& after = byName_[name];
    for (const ItemPtr& other : after) touched.push_back(other);
    after.push_back(item);
    filed->second = std::move(name);
    updateMarks(std::move(touched));
}

void ItemProblems::checkSources() {
    std::vector<SourceCheck::Source> sources;
    sources.reserve(model_->items().size());
    // Every item is queued, including those checked before.
    for (const ItemPtr& item : model_->items()) sources.push_back(sourceOf(item));
    if (!sources.empty()) sourceCheck_.check(std::move(sources));
}

SourceCheck::Source ItemProblems::sourceOf(const ItemPtr& item) {
    return {item, item->srcPath()};
}

void ItemProblems::sourcesChecked(std::vector<SourceCheck::Source> sources) {
    std::vector<ItemPtr> touched;
    for (const SourceCheck::Source& source : sources) {
        // Skips items that are gone.
        const ItemPtr item = source.item.lock();
        if (!item) continue;
        // An answer for an item that left the list, or whose source changed since it was asked
        // for, is out of date.
        const auto checked = checked_.find(item.get());
        if (checked == checked_.end() || checked->second != source.path) continue;
        const auto known = unreadable_.find(item.get());
        const int before = known == unreadable_.end() ? 0 : known->second;
        // An unchanged errno changes no mark.
        if (source.error == before) continue;
        if (source.error)
            unreadable_[item.get()] = source.error;
        else
            unreadable_.erase(item.get());
        touched.push_back(item);
    }
    if (!touched.empty()) updateMarks(std::move(touched));
}

ItemProblems::Mark ItemProblems::markFor(const ItemPtr& item) const {
    Mark mark;
    if (const auto filed = nameOf_.find(item.get()); filed != nameOf_.end()) {
        // `at` finds the name because `nameOf_` and `byName_` are always updated together.
        for (const ItemPtr& other : byName_.at(filed->second)) {
            if (other != item) mark.sharingWith.push_back(other);
        }
    }
    if (const auto error = unreadable_.find(item.get()); error != unreadable_.end())
        mark.sourceError = error->second;
    return mark;
}

void ItemProblems::updateMarks(std::vector<ItemPtr> touched) {
    std::vector<ItemPtr> changed;
    for (const ItemPtr& item : touched) {
        Mark mark = markFor(item);
        // A fine item has neither a collision nor an errno, and needs no stored mark.
        const bool fine = mark.sharingWith.empty() && mark.sourceError == 0;
        const auto known = marks_.find(item.get());
        if (known == marks_.end()) {
            if (fine) continue;
            marks_.emplace(item.get(), std::move(mark));
        } else if (fine) {
            marks_.erase(known);
        } else if (sameMark(known->second, mark)) {
            continue;
        } else {
            known->second = std::move(mark);
        }
        // `touched` may name an item more than once; it is reported once.
        addUnique(changed, item);
    }
    marksChanged.emit(changed);
}

}  // namespace cw::mainwindow
