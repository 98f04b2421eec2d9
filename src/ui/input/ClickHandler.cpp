/*
 * Adds press state and click signals on top of the drag handler's capture logic: a drag start
 * marks the handler pressed, a drag end unmarks it and emits a click only for a release over the
 * component. Double clicks pass straight through after the same target and button checks.
 */
#include "ui/input/ClickHandler.h"

#include "ui/core/UIComponent.h"

namespace cw::ui {

ClickHandler::ClickHandler() = default;

ClickHandler::~ClickHandler() = default;

void ClickHandler::attach(const std::shared_ptr<UIComponent>& component) {
    DragHandler::attach(component);
    listen(MouseEvent::DoubleClick, [this](MouseEvent& e) { doubleClicked(e); });
}

void ClickHandler::detach() {
    // DragHandler::detach may end a drag and emit signals whose slots destroy this handler.
    auto alive = life();
    DragHandler::detach();
    if (alive.expired()) return;
    pressed_ = false;
}

void ClickHandler::afterDragStart(MouseEvent& event) {
    setPressed(true, event);
}

void ClickHandler::afterDragEnd(MouseEvent& event) {
    auto alive = life();
    setPressed(false, event);
    if (alive.expired()) return;
    // Only a release over the component clicks; a lost capture or a detach does not.
    auto component = target();
    if (component && hovered() && event.type == MouseEvent::ButtonUp)
        onClick.emit(*component, event);
}

void ClickHandler::afterHoverChange(MouseEvent& event) {
    if (auto component = target()) onHoverChanged.emit(*component, event);
}

void ClickHandler::doubleClicked(MouseEvent& event) {
    auto component = target();
    if (!component || !concerns(event) || !acceptsButton(event.button)) return;
    onDoubleClick.emit(*component, event);
}

void ClickHandler::setPressed(bool pressed, MouseEvent& event) {
    // Stored before the emission so slots read the new state.
    pressed_ = pressed;
    auto component = target();
    if (!component) return;
    auto alive = life();
    onPressedChanged.emit(*component, event);
    if (alive.expired()) return;
    component->invalidateCache();
}

}  // namespace cw::ui
