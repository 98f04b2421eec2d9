/*
 * Gathers the focusable components of a subtree, depth first with each component before its
 * children. A component's live tabOrder entries that are still its own children come first, and
 * its other children follow in list order.
 */
#include "ui/core/CollectTabItems.h"

#include <algorithm>

#include "ui/core/UIComponent.h"

namespace cw::ui {

std::vector<std::shared_ptr<UIComponent>> CollectTabItems::run(
    const std::shared_ptr<UIComponent>& root) {
    items_.clear();
    // Only here are the root's ancestors checked; below it, collect checks each component's own
    // visibility.
    if (root->isVisibleInTree()) collect(root);
    return std::move(items_);
}

void CollectTabItems::collect(const std::shared_ptr<UIComponent>& component) {
    if (component->visibility() != Visibility::Visible) return;
    if (component->focusable()) items_.push_back(component);
    std::vector<std::shared_ptr<UIComponent>> order;
    for (const auto& weak : component->tabOrder())
        if (auto child = weak.lock(); child && child->parent() == component) order.push_back(child);
    for (const auto& child : component->children())
        if (std::find(order.begin(), order.end(), child) == order.end()) order.push_back(child);
    for (const auto& child : order) collect(child);
}

}  // namespace cw::ui
