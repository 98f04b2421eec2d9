/*
 * Drives a drag from one component's bubbling pointer signals: a press with an accepted button
 * takes the host's capture and starts the drag, moves during it are reported, and a matching
 * release or a lost capture ends it through endDrag. Any emission may destroy the handler, so each
 * step after one checks the weak life() token before touching members. Enter and leave keep
 * hovered_ and call the after-hooks that derived handlers use.
 */
#include "ui/input/DragHandler.h"

#include <algorithm>

#include "ui/core/UI.h"
#include "ui/core/UIComponent.h"

namespace cw::ui {

DragHandler::DragHandler() = default;

// A handler that goes away in the middle of a drag lets the pointer go; its own signals are
// gone, so nobody hears of the drag's end.
DragHandler::~DragHandler() {
    // Disconnected first so nothing that ending the capture sends can reach a handler being
    // destroyed; capture is released only if this component still owns it.
    connections_.clear();
    auto component = target();
    if (!dragging_ || !component) return;
    if (auto host = component->host(); host && host->captureOwner() == component)
        host->endCapture();
}

bool DragHandler::acceptsButton(MouseEvent::Button button) const {
    return std::find(acceptedButtons_.begin(), acceptedButtons_.end(), button) !=
           acceptedButtons_.end();
}

void DragHandler::attach(const std::shared_ptr<UIComponent>& component) {
    detach();
    target_ = component;
    if (!component) return;
    listen(MouseEvent::ButtonDown, [this](MouseEvent& e) { buttonDown(e); });
    listen(MouseEvent::ButtonUp, [this](MouseEvent& e) { buttonUp(e); });
    listen(MouseEvent::Move, [this](MouseEvent& e) { moved(e); });
    listen(MouseEvent::Enter, [this](MouseEvent& e) { entered(e); });
    listen(MouseEvent::Leave, [this](MouseEvent& e) { left(e); });
    listen(MouseEvent::CaptureLost, [this](MouseEvent& e) { captureLost(e); });
}

void DragHandler::detach() {
    // A running drag ends with a synthetic CaptureLost event, so derived handlers treat it as a
    // lost capture rather than a release.
    if (dragging_) {
        auto component = target();
        MouseEvent event;
        event.type = MouseEvent::CaptureLost;
        event.target = component;
        event.current = component;
        auto alive = life();
        endDrag(event);
        if (alive.expired()) return;
        // The component would otherwise keep the pointer without anyone to let it go.
        if (component) {
            if (auto host = component->host(); host && host->captureOwner() == component) {
                // The handler's slots go before endCapture, so a capture-lost report it sends does
                // not reach them.
                connections_.clear();
                host->endCapture();
            }
        }
    }
    connections_.clear();
    target_.reset();
    hovered_ = false;
}

void DragHandler::listen(MouseEvent::Type type, std::function<void(MouseEvent&)> slot) {
    auto component = target();
    if (!component) return;
    connections_.emplace_back(component->pointerSignal(type, UIComponent::kBubbling)
                                  .connect([slot = std::move(slot)](MouseEvent& e) { slot(e); }));
}

bool DragHandler::concerns(const MouseEvent& event) const {
    auto component = target();
    if (!component || !event.target) return false;
    if (event.target == component) return true;
    if (!acceptChildEvents_) return false;
    // Walks up from the event's target; an ancestor equal to the component concerns it, and
    // reaching the root without one does not.
    for (auto c = event.target->parent(); c; c = c->parent())
        if (c == component) return true;
    return false;
}

void DragHandler::repaintTarget() const {
    if (auto component = target()) component->invalidateCache();
}

void DragHandler::buttonDown(MouseEvent& event) {
    // A press another slot already handled, a second press during a drag, or an unaccepted button
    // starts nothing.
    if (event.handled || dragging_ || !concerns(event) || !acceptsButton(event.button)) return;
    auto component = target();
    auto host = component->host();
    if (!host) return;
    // Capture is taken before the drag flags are set; pressedButton_ remembers which button's
    // release ends the drag.
    host->beginCapture(component, lockPointer_);
    dragging_ = true;
    pressedButton_ = event.button;
    auto alive = life();
    onDragStart.emit(*this, event);
    if (alive.expired()) return;
    dragStarted();
    if (alive.expired()) return;
    if (event.propagates) event.handled = true;
    if (repaintOnPress_) repaintTarget();
    afterDragStart(event);
}

void DragHandler::moved(MouseEvent& event) {
    if (!dragging_ || !concerns(event)) return;
    auto component = target();
    if (!component->host()) return;
    auto alive = life();
    onDrag.emit(*this, event);
    // A slot of onDrag may have ended the drag; dragMoved is then skipped.
    if (alive.expired() || !dragging_) return;
    dragMoved(event);
    if (alive.expired()) return;
    if (event.propagates) event.handled = true;
}

void DragHandler::buttonUp(MouseEvent& event) {
    // Releases of other buttons during the drag are ignored.
    if (!dragging_ || event.button != pressedButton_ || !concerns(event)) return;
    // Cleared while the capture is released, so a CaptureLost that endCapture may deliver finds no
    // drag in captureLost().
    dragging_ = false;
    auto alive = life();
    if (auto host = target()->host()) host->endCapture();
    if (alive.expired()) return;
    dragging_ = true;  // endDrag() ends it once, with the release as its reason
    endDrag(event);
}

void DragHandler::captureLost(MouseEvent& event) {
    if (!dragging_ || !concerns(event)) return;
    endDrag(event);
}

void DragHandler::endDrag(MouseEvent& event) {
    // The guard makes a second call a no-op, so a drag ends at most once.
    if (!dragging_) return;
    dragging_ = false;
    pressedButton_ = MouseEvent::kNoButton;
    auto alive = life();
    onDragEnd.emit(*this, event);
    if (alive.expired()) return;
    dragEnded();
    if (alive.expired()) return;
    if (event.propagates) event.handled = true;
    if (repaintOnPress_) repaintTarget();
    afterDragEnd(event);
}

void DragHandler::entered(MouseEvent& event) {
    if (!concerns(event)) return;
    hovered_ = true;
    auto alive = life();
    onEnter.emit(*this, event);
    if (alive.expired()) return;
    if (repaintOnHover_) repaintTarget();
    afterHoverChange(event);
}

void DragHandler::left(MouseEvent& event) {
    if (!concerns(event)) return;
    hovered_ = false;
    auto alive = life();
    onLeave.emit(*this, event);
    if (alive.expired()) return;
    if (repaintOnHover_) repaintTarget();
    afterHoverChange(event);
}

}  // namespace cw::ui
