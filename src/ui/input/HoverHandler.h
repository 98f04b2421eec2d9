#pragma once

#include <memory>

#include "base/Signal.h"
#include "ui/core/MouseEvent.h"

namespace cw::ui {

class UIComponent;

// Keeps whether the pointer is over one component (or, with acceptChildEvents, over one of its
// descendants) and reports the changes.
class HoverHandler {
public:
    using Signal = base::Signal<UIComponent&, MouseEvent&>;

    HoverHandler();
    HoverHandler(const HoverHandler&) = delete;
    HoverHandler& operator=(const HoverHandler&) = delete;
    virtual ~HoverHandler();

    // Connects to the component's enter and leave signals; detaches from a previous one first.
    virtual void attach(const std::shared_ptr<UIComponent>& component);
    virtual void detach();

    std::shared_ptr<UIComponent> target() const { return target_.lock(); }
    bool hovered() const { return hovered_; }
    bool acceptChildEvents() const { return acceptChildEvents_; }
    void setAcceptChildEvents(bool b) { acceptChildEvents_ = b; }

    Signal onHoverChanged;

private:
    void hoverEvent(MouseEvent& event);

    bool hovered_ = false;
    std::weak_ptr<UIComponent> target_;
    bool acceptChildEvents_ = false;
    base::ScopedConnection enterConnection_;
    base::ScopedConnection leaveConnection_;
    std::shared_ptr<int> life_ = std::make_shared<int>();
};

}  // namespace cw::ui
