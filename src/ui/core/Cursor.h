#pragma once

#include <memory>

namespace cw::ui {

// A mouse cursor shape; the native window maps each shape to a platform cursor.
class Cursor {
public:
    enum class Shape { Arrow, Hand, Text, Crosshair, Move, ResizeNeSw, ResizeNwSe, ResizeEw, ResizeNs };

    // One shared instance per shape, so cursors compare by pointer.
    static std::shared_ptr<const Cursor> get(Shape shape);
    static std::shared_ptr<const Cursor> arrow() { return get(Shape::Arrow); }

    explicit Cursor(Shape shape) : shape_(shape) {}
    Shape shape() const { return shape_; }

private:
    Shape shape_;
};

}  // namespace cw::ui
