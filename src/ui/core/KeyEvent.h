#pragma once

#include <cstdint>

#include "ui/core/UIEvent.h"

namespace cw::ui {

// A keyboard event; its type indexes the component's keyboard signals.
struct KeyEvent : UIEvent {
    enum Type : int32_t { ModifiersChanged = 0, KeyDown = 1, KeyUp = 2, Character = 3 };
    static constexpr int kTypeCount = 4;

    Type type = KeyDown;
    int32_t modifiers = 0;
    int32_t keyCode = 0;  // 0 for characters and modifier changes
    char16_t character = 0;
};

}  // namespace cw::ui
