#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace cw::ui {

// Identifies an invalidated property; only the address matters, keys compare by pointer.
using PropertyKey = const void*;

namespace keys {
inline constexpr char kLayoutName[] = "layout";
inline constexpr char kBoundsName[] = "bounds";
// Children, constraints or content changed: the component lays itself out again.
inline constexpr PropertyKey kLayout = kLayoutName;
// Position or size changed.
inline constexpr PropertyKey kBounds = kBoundsName;
}  // namespace keys

namespace detail {
template <typename T>
inline constexpr char typeKeyAnchor = 0;
}  // namespace detail

// A stable key for a type (the identity of a style tag).
template <typename T>
constexpr PropertyKey typeKey() {
    return &detail::typeKeyAnchor<T>;
}

// The keys a component was invalidated with, each at most once, in the order they came.
class PropertyKeys {
public:
    using const_iterator = std::vector<PropertyKey>::const_iterator;

    PropertyKeys() = default;
    PropertyKeys(std::initializer_list<PropertyKey> keys) {
        for (PropertyKey key : keys) add(key);
    }

    bool contains(PropertyKey key) const {
        return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
    }
    bool containsAny(std::initializer_list<PropertyKey> keys) const {
        return std::any_of(keys.begin(), keys.end(), [this](PropertyKey key) { return contains(key); });
    }
    // Adds a key unless it is there already.
    void add(PropertyKey key) {
        if (!contains(key)) keys_.push_back(key);
    }

    bool empty() const { return keys_.empty(); }
    size_t size() const { return keys_.size(); }
    const_iterator begin() const { return keys_.begin(); }
    const_iterator end() const { return keys_.end(); }
    bool operator==(const PropertyKeys&) const = default;

private:
    std::vector<PropertyKey> keys_;
};

}  // namespace cw::ui
