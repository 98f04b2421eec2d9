#include "ui/core/ValidateProperties.h"

#include "ui/core/UIComponent.h"

namespace cw::ui {

bool ValidateProperties::enter(const std::shared_ptr<UIComponent>& component, const graphics::Rect&) {
    return component->validationPending();
}

bool ValidateProperties::visit(const std::shared_ptr<UIComponent>& component, const graphics::Rect&) {
    // Cleared first, so that what this component's validation invalidates marks it again.
    component->clearValidationPending();
    component->validate();
    return false;
}

}  // namespace cw::ui
