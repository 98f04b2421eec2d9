#pragma once

#include "ui/core/Traverser.h"

namespace cw::ui {

// Validates every component with invalidated keys, parents before children, skipping the
// subtrees where nothing is pending.
class ValidateProperties : public Traverser {
public:
    void run(const std::shared_ptr<UIComponent>& root) { traverse(root, true); }

    bool enter(const std::shared_ptr<UIComponent>& component, const graphics::Rect&) override;
    bool visit(const std::shared_ptr<UIComponent>& component, const graphics::Rect& rect) override;
    bool leave(const std::shared_ptr<UIComponent>&, const graphics::Rect&) override { return false; }
};

}  // namespace cw::ui
