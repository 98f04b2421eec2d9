#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Signal.h"
#include "mainwindow/SourceCheck.h"
#include "model/ContentItem.h"
#include "model/CratewrightModel.h"

namespace cw::mainwindow {

// Keeps track of what would stop a bank from being written, item by item, so the grid can
// mark the rows and the notice strip can count them: items whose bank paths collide (checked
// as items are added, renamed or moved) and items whose source file is missing or unreadable
// (checked for items new to the list, and for every item whenever `checkSources` is called).
// Sources are opened on a thread of their own, so their marks follow a moment later.
class ItemProblems {
public:
    using ItemPtr = std::shared_ptr<model::ContentItem>;

    // What is wrong with one item.
    struct Mark {
        // The other items stored under the same bank path.
        std::vector<ItemPtr> sharingWith;
        // The errno of opening the source file; 0 when it opens.
        int sourceError = 0;
    };

    explicit ItemProblems(std::shared_ptr<model::CratewrightModel> model);
    ItemProblems(const ItemProblems&) = delete;
    ItemProblems& operator=(const ItemProblems&) = delete;

    // Null when nothing is wrong with the item.
    const Mark* markOf(const model::ContentItem& item) const;
    // Items that share their bank path with another item.
    std::size_t sharedCount() const;
    // Items whose source cannot be opened.
    std::size_t unreadableCount() const { return unreadable_.size(); }

    // Opens every item's source again (a file may have gone or come back meanwhile).
    void checkSources();
    // Whether sources are being opened whose answers have not come in yet.
    bool checking() const { return sourceCheck_.busy(); }

    // The marks of these items changed; emitted after the counts are up to date.
    base::Signal<const std::vector<ItemPtr>&> marksChanged;

private:
    void rebuild();
    void itemChanged(const ItemPtr& item);
    void updateMarks(std::vector<ItemPtr> touched);
    Mark markFor(const ItemPtr& item) const;
    static SourceCheck::Source sourceOf(const ItemPtr& item);
    void sourcesChecked(std::vector<SourceCheck::Source> sources);

    std::shared_ptr<model::CratewrightModel> model_;
    // Every item by its bank entry name, and the name each item was filed under.
    std::map<std::string, std::vector<ItemPtr>> byName_;
    std::unordered_map<const model::ContentItem*, std::string> nameOf_;
    // The source path each listed item was (or is being) checked with, and the errno of those
    // that failed.
    std::unordered_map<const model::ContentItem*, std::filesystem::path> checked_;
    std::unordered_map<const model::ContentItem*, int> unreadable_;
    std::unordered_map<const model::ContentItem*, Mark> marks_;
    std::vector<base::ScopedConnection> connections_;
    // Last, so that it stops before anything its answers touch goes.
    SourceCheck sourceCheck_;
};

}  // namespace cw::mainwindow
