#pragma once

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

}  // namespace cw::ui
