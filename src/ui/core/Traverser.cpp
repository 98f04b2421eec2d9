/*
 * Drives every tree pass recursively: each component is entered, visited, then its children are
 * passed and finally it is left. A true from visit or leave anywhere unwinds the whole recursion
 * back to the caller.
 */
#include "ui/core/Traverser.h"

#include <vector>

#include "ui/core/UIComponent.h"

namespace cw::ui {

bool Traverser::traverse(const std::shared_ptr<UIComponent>& component, bool reverse) {
    // A start below the root gets a parent-relative rectangle; the root starts at (0, 0) whatever
    // its position.
    if (component->parent()) return traverseChild(component, reverse, {0, 0});
    return traverseAt(component, reverse, graphics::Rect::fromSize(component->size()));
}

bool Traverser::traverseChild(const std::shared_ptr<UIComponent>& component, bool reverse,
                              graphics::Point origin) {
    // Rectangles accumulate: a child at (10, 5) of the root gets a (10, 5) top-left, and its child
    // at (2, 3) gets (12, 8).
    return traverseAt(component, reverse,
                      graphics::Rect::fromSize(component->size()).offsetBy(component->position() + origin));
}

bool Traverser::traverseAt(const std::shared_ptr<UIComponent>& component, bool reverse,
                           const graphics::Rect& rect) {
    if (!enter(component, rect)) return false;
    if (visit(component, rect)) return true;
    // A copy, so that hooks may add or remove children.
    const std::vector<std::shared_ptr<UIComponent>> children = component->children();
    const graphics::Point origin = rect.topLeft();
    if (reverse) {
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (traverseChild(*it, reverse, origin)) return true;
    } else {
        for (const auto& child : children)
            if (traverseChild(child, reverse, origin)) return true;
    }
    // Not reached when enter refused the component or a child's subtree stopped the pass.
    return leave(component, rect);
}

}  // namespace cw::ui
