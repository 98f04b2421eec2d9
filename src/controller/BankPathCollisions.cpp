/*
 * Finds items whose category and destination give the same bank entry name. The constructor groups
 * items by that name and keeps only groups of two or more, in the order their names first
 * appeared. It also maps each item's address to its group, so groupOf is one map lookup. message
 * writes one line per group.
 */
#include "controller/BankPathCollisions.h"

#include <map>

#include "base/PathRules.h"
#include "base/TextConversion.h"

namespace cw::controller {

namespace {

const char* countWord(std::size_t count) {
    static const char* const kWords[] = {"No", "One", "Two", "Three", "Four", "Five",
                                         "Six", "Seven", "Eight", "Nine", "Ten"};
    // Counts up to ten read as words, for example 3 gives "Three". A count of 12 gives nullptr,
    // and message falls back to the digits.
    return count < std::size(kWords) ? kWords[count] : nullptr;
}

// The name with control characters shown as "?", for a message.
std::string printable(std::string name) {
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    }
    return name;
}

}  // namespace

std::string bankEntryName(const model::ContentItem& item) {
    return base::toUtf8(base::genericForm(item.category() + u"/" + item.dstPath().value()));
}

BankPathCollisions::BankPathCollisions(const model::CratewrightModel::ItemList& items) {
    std::map<std::string, std::vector<ItemPtr>> byName;
    std::vector<std::string> order;
    for (const ItemPtr& item : items) {
        std::string name = bankEntryName(*item);
        auto& sharing = byName[name];
        // A name is recorded when first seen, so groups come out in the items' list order rather
        // than the map's sorted order.
        if (sharing.empty()) order.push_back(std::move(name));
        sharing.push_back(item);
    }
    for (std::string& name : order) {
        std::vector<ItemPtr>& sharing = byName[name];
        if (sharing.size() < 2) continue;
        Group group{std::move(name), std::move(sharing)};
        for (const ItemPtr& item : group.items) byItem_.emplace(item.get(), groups_.size());
        groups_.push_back(std::move(group));
    }
}

const BankPathCollisions::Group* BankPathCollisions::groupOf(const model::ContentItem& item) const {
    const auto found = byItem_.find(&item);
    return found == byItem_.end() ? nullptr : &groups_[found->second];
}

std::string BankPathCollisions::message() const {
    std::string text;
    for (const Group& group : groups_) {
        if (!text.empty()) text += '\n';
        const char* word = countWord(group.items.size());
        text += (word ? std::string(word) : std::to_string(group.items.size())) +
                " items would be stored as '" + printable(group.entryName) + "' in the bank: ";
        for (std::size_t i = 0; i < group.items.size(); ++i) {
            // Three paths read "a, b and c"; two read "a and b".
            if (i > 0) text += i + 1 == group.items.size() ? " and " : ", ";
            text += group.items[i]->srcPath().string();
        }
    }
    return text;
}

}  // namespace cw::controller
