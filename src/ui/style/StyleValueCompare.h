#pragma once

#include <memory>

namespace cw::ui {

// Whether two style values differ. Floats compare by ordering (a NaN never counts as a change),
// weak references by the object they refer to; everything else with ==.
template <typename T>
bool styleValuesDiffer(const T& a, const T& b) {
    return !(a == b);
}
inline bool styleValuesDiffer(float a, float b) { return a < b || b < a; }
template <typename T>
bool styleValuesDiffer(const std::weak_ptr<T>& a, const std::weak_ptr<T>& b) {
    return a.owner_before(b) || b.owner_before(a);
}

}  // namespace cw::ui
