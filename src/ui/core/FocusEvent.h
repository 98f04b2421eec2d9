#pragma once

#include <cstdint>

#include "ui/core/UIEvent.h"

namespace cw::ui {

// Keyboard focus arriving at or leaving a component.
struct FocusEvent : UIEvent {
    enum Type : int32_t { Gained = 0, Lost = 1 };
    static constexpr int kTypeCount = 2;

    Type type = Gained;
};

}  // namespace cw::ui
