#pragma once

#include <memory>

namespace cw::ui {

class UIComponent;

// What every event record starts with. Handlers mark an event handled only while it propagates.
struct UIEvent {
    virtual ~UIEvent() = default;

    bool propagates = true;
    bool handled = false;
    std::shared_ptr<UIComponent> target;
    std::shared_ptr<UIComponent> current;
};

}  // namespace cw::ui
