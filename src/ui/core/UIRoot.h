#pragma once

#include <memory>

#include "ui/core/UIComponent.h"

namespace cw::ui {

// The top of a window's component tree, owned by its host.
class UIRoot : public UIComponent {
public:
    explicit UIRoot(const std::weak_ptr<UI>& host) { setHostDirectly(host); }
};

}  // namespace cw::ui
