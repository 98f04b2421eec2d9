/*
 * Builds the cursor table once, on first call, and indexes it by shape from then on.
 */
#include "ui/core/Cursor.h"

#include <array>

namespace cw::ui {

std::shared_ptr<const Cursor> Cursor::get(Shape shape) {
    static const auto cursors = [] {
        // One slot per shape through ResizeNs, the last enumerator.
        std::array<std::shared_ptr<const Cursor>, size_t(Shape::ResizeNs) + 1> all;
        for (size_t i = 0; i < all.size(); ++i) all[i] = std::make_shared<const Cursor>(Shape(i));
        return all;
    }();
    return cursors[size_t(shape)];
}

}  // namespace cw::ui
