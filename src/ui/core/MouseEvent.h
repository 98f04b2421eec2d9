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
    static constexpr int32_t kNoButton = 5;
    static constexpr int32_t kSynthesizedSource = 2;

    int32_t type = Move;
    int32_t pointerSource = 0;
    int32_t button = kNoButton;
    bool insideWindow = true;
    graphics::Point position;       // window component units
    graphics::Point localPosition;  // relative to `current`
    graphics::Point delta;
    int32_t modifiers = 0;
    std::shared_ptr<MetaModePayload> payload;
};

}  // namespace cw::ui
