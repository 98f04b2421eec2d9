#include "ui/core/CollectTabItems.h"

#include "ui/core/UIComponent.h"

namespace cw::ui {

bool CollectTabItems::visit(const std::shared_ptr<UIComponent>& component, const graphics::Rect&) {
    if (component->focusable() && component->isVisibleInTree()) items_.push_back(component);
    return false;
}

}  // namespace cw::ui
