#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/ContentItem.h"
#include "model/CratewrightModel.h"

namespace cw::controller {

// Items that would be stored under the same entry name in a bank, where the plug-ins would see
// only one of them.
class BankPathCollisions {
public:
    using ItemPtr = std::shared_ptr<model::ContentItem>;

    // One shared name and its items, in list order.
    struct Group {
        std::string entryName;
        std::vector<ItemPtr> items;
    };

    explicit BankPathCollisions(const model::CratewrightModel::ItemList& items);

    bool empty() const { return groups_.empty(); }
    // In order of the first item of each group.
    const std::vector<Group>& groups() const { return groups_; }
    // How many items share their name with another item.
    std::size_t itemCount() const { return byItem_.size(); }
    // The group of the item, or null when its name is its own.
    const Group* groupOf(const model::ContentItem& item) const;

    // One line per shared name: "Two items would be stored as 'NAME' in the bank: A and B".
    std::string message() const;

private:
    std::vector<Group> groups_;
    std::unordered_map<const model::ContentItem*, std::size_t> byItem_;
};

// The entry name of an item in a bank: its category and destination joined, "/" separated,
// UTF-8.
std::string bankEntryName(const model::ContentItem& item);

}  // namespace cw::controller
