#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/Signal.h"
#include "ui/core/MouseEvent.h"

namespace cw::ui {

class UIComponent;

// Turns the pointer signals of one component into a drag: a press with an accepted button
// captures the pointer for the component, moves report the drag, the release or a lost capture
// ends it. Also keeps whether the pointer is over the component.
class DragHandler {
public:
    using Signal = base::Signal<DragHandler&, MouseEvent&>;

    DragHandler();
    DragHandler(const DragHandler&) = delete;
    DragHandler& operator=(const DragHandler&) = delete;
    virtual ~DragHandler();

    // Connects to the component's pointer signals; detaches from a previous component first.
    virtual void attach(const std::shared_ptr<UIComponent>& component);
    // Ends a running drag as if the capture had been lost, then disconnects.
    virtual void detach();

    std::shared_ptr<UIComponent> target() const { return target_.lock(); }
    bool dragging() const { return dragging_; }
    bool hovered() const { return hovered_; }
    MouseEvent::Button pressedButton() const { return pressedButton_; }

    bool repaintOnPress() const { return repaintOnPress_; }
    void setRepaintOnPress(bool b) { repaintOnPress_ = b; }
    bool repaintOnHover() const { return repaintOnHover_; }
    void setRepaintOnHover(bool b) { repaintOnHover_ = b; }
    // Also react to events whose target is a descendant of the component.
    bool acceptChildEvents() const { return acceptChildEvents_; }
    void setAcceptChildEvents(bool b) { acceptChildEvents_ = b; }
    bool lockPointer() const { return lockPointer_; }
    void setLockPointer(bool b) { lockPointer_ = b; }
    const std::vector<MouseEvent::Button>& acceptedButtons() const { return acceptedButtons_; }
    void setAcceptedButtons(std::vector<MouseEvent::Button> buttons) {
        acceptedButtons_ = std::move(buttons);
    }
    bool acceptsButton(MouseEvent::Button button) const;

    Signal onEnter;
    Signal onLeave;
    Signal onDragStart;
    Signal onDragEnd;
    Signal onDrag;

protected:
    virtual void dragStarted() {}
    virtual void dragEnded() {}
    virtual void dragMoved(MouseEvent&) {}
    // Called after onDragStart and onDragEnd (with the event that ended the drag) and after the
    // hover state changed, for derived handlers.
    virtual void afterDragStart(MouseEvent&) {}
    virtual void afterDragEnd(MouseEvent&) {}
    virtual void afterHoverChange(MouseEvent&) {}

    // True for events this handler reacts to: those for its component, or for a descendant
    // with acceptChildEvents.
    bool concerns(const MouseEvent& event) const;
    // Connects a slot to one pointer signal of the attached component (bubbling phase).
    void listen(MouseEvent::Type type, std::function<void(MouseEvent&)> slot);
    // Expires with the handler, so code after an emission can tell that a subscriber
    // destroyed it.
    std::weak_ptr<int> life() const { return life_; }
    void repaintTarget() const;

private:
    void buttonDown(MouseEvent& event);
    void buttonUp(MouseEvent& event);
    void moved(MouseEvent& event);
    void entered(MouseEvent& event);
    void left(MouseEvent& event);
    void captureLost(MouseEvent& event);
    void endDrag(MouseEvent& event);

    bool repaintOnPress_ = false;
    bool repaintOnHover_ = false;
    bool acceptChildEvents_ = false;
    bool lockPointer_ = false;
    bool dragging_ = false;
    bool hovered_ = false;
    std::weak_ptr<UIComponent> target_;
    std::vector<MouseEvent::Button> acceptedButtons_{MouseEvent::Button::Left};
    MouseEvent::Button pressedButton_ = MouseEvent::kNoButton;
    std::vector<base::ScopedConnection> connections_;
    std::shared_ptr<int> life_ = std::make_shared<int>();
};

}  // namespace cw::ui
