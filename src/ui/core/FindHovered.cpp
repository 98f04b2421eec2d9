/*
 * Hit-test hooks for a reverse traversal: enter prunes components the point misses, and the first
 * leave that accepts a component records it and stops the pass. Because children are tried last to
 * first, the topmost child that holds the point wins over its parent.
 */
#include "ui/core/FindHovered.h"

#include "ui/core/UIComponent.h"

namespace cw::ui {

bool FindHovered::enter(const std::shared_ptr<UIComponent>& component, const graphics::Rect& rect) {
    if (onlyHoverable_) {
        auto parent = component->parent();
        if (parent && !parent->childrenReceiveMouse()) return false;
    }
    if (component->visibility() != Visibility::Visible) return false;
    const graphics::Rect hit =
        component->hasHitRect() ? component->hitRect().offsetBy(rect.topLeft()) : rect;
    return hit.contains(point_);
}

bool FindHovered::leave(const std::shared_ptr<UIComponent>& component, const graphics::Rect&) {
    if (onlyHoverable_ && !component->receivesMouse()) return false;
    found_ = component;
    return true;
}

}  // namespace cw::ui
