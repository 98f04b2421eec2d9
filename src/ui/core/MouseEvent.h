#pragma once

#include <cstdint>
#include <memory>

#include "graphics/Geometry.h"
#include "ui/core/UIEvent.h"

namespace cw::ui {

struct MetaModePayload;

// A pointer event; its type indexes the component's pointer signals.
struct MouseEvent : UIEvent {
    enum Type : int32_t {
        Move = 0,
        ButtonDown = 1,
        ButtonUp = 2,
        DoubleClick = 3,
        Enter = 4,
        Leave = 5,
        CaptureLost = 6,
        Wheel = 7
    };
    static constexpr int kTypeCount = 8;

    // Buttons as the native window numbers them.
    enum class Button : int32_t {
        Left = 0,
        Right = 1,
        Middle = 2,
        Extra1 = 3,
        Extra2 = 4,
        None = 5
    };
    static constexpr Button kNoButton = Button::None;

    // Where the pointer input comes from; the host itself synthesizes moves after layout changes.
    enum class PointerSource : int32_t { Mouse = 0, TouchOrPen = 1, Synthesized = 2 };

    Type type = Move;
    PointerSource pointerSource = PointerSource::Mouse;
    Button button = kNoButton;
    bool insideWindow = true;       // false only when the pointer left the window
    graphics::Point position;       // window component units
    graphics::Point localPosition;  // relative to `current`
    // Moves: the pointer movement in component units. Wheel: the amounts the window reported
    // (horizontal, vertical) in notches, fractions included.
    graphics::Point delta;
    int32_t modifiers = 0;
    std::shared_ptr<MetaModePayload> payload;  // the active meta mode, if any
};

}  // namespace cw::ui
