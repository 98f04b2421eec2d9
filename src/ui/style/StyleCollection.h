#pragma once

#include <map>
#include <memory>
#include <vector>

#include "ui/core/PropertyKey.h"
#include "ui/style/StyleValueImpl.h"

namespace cw::ui {

// The styles of one component: a map from tag identity to its value. Copies hold the source's
// effective values as local values.
class StyleCollection {
public:
    StyleCollection() = default;
    StyleCollection(const StyleCollection& other);
    StyleCollection& operator=(const StyleCollection& other);
    StyleCollection(StyleCollection&&) noexcept = default;
    StyleCollection& operator=(StyleCollection&&) noexcept = default;

    // A copy with Tag set locally to value; calls chain to build a collection.
    template <typename Tag>
    StyleCollection with(const typename Tag::ValueType& value) const& {
        StyleCollection copy(*this);
        copy.set<Tag>(value);
        return copy;
    }
    template <typename Tag>
    StyleCollection with(const typename Tag::ValueType& value) && {
        set<Tag>(value);
        return std::move(*this);
    }

    // The effective value, or the tag's default without an entry.
    template <typename Tag>
    typename Tag::ValueType get() const {
        const auto* v = find<Tag>();
        return v ? v->value() : Tag::defaultValue();
    }

    // Sets the local value; true when the entry was not set locally or held another value.
    template <typename Tag>
    bool set(const typename Tag::ValueType& value) {
        auto& slot = values_[typeKey<Tag>()];
        if (!slot) slot = std::make_unique<StyleValueImpl<Tag>>();
        return static_cast<StyleValueImpl<Tag>&>(*slot).set(value);
    }

    // Clears the local value; true when there was one.
    bool clear(PropertyKey tag);
    template <typename Tag>
    bool clear() {
        return clear(typeKey<Tag>());
    }

    template <typename Tag>
    const StyleValueImpl<Tag>* find() const {
        auto it = values_.find(typeKey<Tag>());
        return it == values_.end() ? nullptr : static_cast<const StyleValueImpl<Tag>*>(it->second.get());
    }
    const StyleValue* find(PropertyKey tag) const;

    // Refreshes inherited values from the parent's collection; appends every tag whose entry
    // was created or whose effective value changed to changedTags. True if any did.
    bool inheritFrom(const StyleCollection& parent, std::vector<PropertyKey>& changedTags) {
        return merge(parent, true, changedTags);
    }

    // Assigns every value of source as a local value; appends the tags that changed.
    bool assign(const StyleCollection& source, std::vector<PropertyKey>& changedTags) {
        return merge(source, false, changedTags);
    }

    std::vector<PropertyKey> tags() const;
    size_t size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }

private:
    bool merge(const StyleCollection& source, bool inherit, std::vector<PropertyKey>& changedTags);

    std::map<PropertyKey, std::unique_ptr<StyleValue>> values_;
};

}  // namespace cw::ui
