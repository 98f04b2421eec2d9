#pragma once

#include <memory>

namespace cw::ui {

class UIComponent;

// The two passes of an event along its path: capturing from the root down to the target, then
// bubbling from the target up.
enum class EventPhase { Bubbling = 0, Capturing = 1 };

// What every event record starts with. Handlers mark an event handled only while it propagates.
struct UIEvent {
    virtual ~UIEvent() = default;

    bool propagates = true;
    bool handled = false;
    std::shared_ptr<UIComponent> target;
    std::shared_ptr<UIComponent> current;
};

}  // namespace cw::ui
