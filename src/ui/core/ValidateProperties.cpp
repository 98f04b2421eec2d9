#include "ui/core/ValidateProperties.h"

#include "ui/core/UIComponent.h"

namespace cw::ui {

bool ValidateProperties::visit(const std::shared_ptr<UIComponent>& component, const graphics::Rect&) {
    component->validate();
    return false;
}

}  // namespace cw::ui
