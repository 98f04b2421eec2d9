/*
 * Tracks whether the pointer is over one component by listening to its bubbling pointer Enter and
 * Leave signals. attach wires both connections to hoverEvent, which filters and deduplicates the
 * events before emitting onHoverChanged, and detach clears the connections and the state. The
 * target is held weakly, so once the component is gone events are ignored.
 */
#include "ui/input/HoverHandler.h"

#include "ui/core/UIComponent.h"

namespace cw::ui {

HoverHandler::HoverHandler() = default;

HoverHandler::~HoverHandler() = default;

void HoverHandler::attach(const std::shared_ptr<UIComponent>& component) {
    // Detaching first drops the old connections and a stale hovered_ flag before the new target is
    // stored.
    detach();
    target_ = component;
    if (!component) return;
    auto slot = [this](MouseEvent& e) { hoverEvent(e); };
    enterConnection_ =
        component->pointerSignal(MouseEvent::Enter, UIComponent::kBubbling).connect(slot);
    leaveConnection_ =
        component->pointerSignal(MouseEvent::Leave, UIComponent::kBubbling).connect(slot);
}

void HoverHandler::detach() {
    enterConnection_.disconnect();
    leaveConnection_.disconnect();
    target_.reset();
    hovered_ = false;
}

void HoverHandler::hoverEvent(MouseEvent& event) {
    auto component = target();
    if (!component || !event.target) return;
    // Without acceptChildEvents only events aimed at the component itself count; with it, an event
    // from any descendant counts once the walk up the parents reaches the component.
    bool concerns = event.target == component;
    for (auto c = event.target->parent(); acceptChildEvents_ && c && !concerns; c = c->parent())
        concerns = c == component;
    if (!concerns) return;
    const bool hovered = event.type == MouseEvent::Enter;
    // A repeated Enter or Leave, such as one bubbling up from a second child, changes nothing and
    // emits nothing.
    if (hovered == hovered_) return;
    hovered_ = hovered;
    // A listener may destroy this handler; life_ dies with it, alive expires, and the rest of the
    // method is skipped.
    std::weak_ptr<int> alive = life_;
    onHoverChanged.emit(*component, event);
    if (alive.expired()) return;
    component->invalidateCache();
}

}  // namespace cw::ui
