/*
 * Copies, clears, looks up and merges a component's style entries. Copying clones every entry as a
 * local value, while merge either clones missing entries or updates existing ones through
 * inheritFrom or assignFrom, collecting the tags that changed.
 */
#include "ui/style/StyleCollection.h"

namespace cw::ui {

StyleCollection::StyleCollection(const StyleCollection& other) {
    for (const auto& [tag, value] : other.values_) values_.emplace(tag, value->clone(false));
}

StyleCollection& StyleCollection::operator=(const StyleCollection& other) {
    if (this != &other) {
        // Building the copy first means a throwing clone leaves *this untouched.
        StyleCollection copy(other);
        *this = std::move(copy);
    }
    return *this;
}

bool StyleCollection::clear(PropertyKey tag) {
    auto it = values_.find(tag);
    // The entry stays in the map, so its inherited value remains the effective one.
    if (it == values_.end() || !it->second->isSet()) return false;
    it->second->clearLocal();
    return true;
}

const StyleValue* StyleCollection::find(PropertyKey tag) const {
    auto it = values_.find(tag);
    return it == values_.end() ? nullptr : it->second.get();
}

bool StyleCollection::merge(const StyleCollection& source, bool inherit,
                            std::vector<PropertyKey>& changedTags) {
    bool changed = false;
    for (const auto& [tag, value] : source.values_) {
        auto it = values_.find(tag);
        // A newly created entry always counts as changed.
        if (it == values_.end()) {
            values_.emplace(tag, value->clone(inherit));
        } else if (!(inherit ? it->second->inheritFrom(*value) : it->second->assignFrom(*value))) {
            continue;
        }
        changedTags.push_back(tag);
        changed = true;
    }
    return changed;
}

std::vector<PropertyKey> StyleCollection::tags() const {
    std::vector<PropertyKey> result;
    result.reserve(values_.size());
    for (const auto& entry : values_) result.push_back(entry.first);
    return result;
}

}  // namespace cw::ui
