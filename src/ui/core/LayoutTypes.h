#pragma once

#include <cstdint>

namespace cw::ui {

// Placement of a component on one axis of its parent's content rectangle.
enum class Alignment : int32_t { Start = 0, Center = 1, End = 2, Stretch = 3 };

// Hidden keeps its place in the layout; Collapsed is left out of it. Neither is drawn or hit.
enum class Visibility : int32_t { Visible = 0, Hidden = 1, Collapsed = 2 };

// Margins and padding, in the order top, right, bottom, left.
struct Edges {
    float top = 0;
    float right = 0;
    float bottom = 0;
    float left = 0;
    friend constexpr bool operator==(const Edges&, const Edges&) = default;
};

}  // namespace cw::ui
