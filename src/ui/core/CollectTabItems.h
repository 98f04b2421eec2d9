#pragma once

#include <vector>

#include "ui/core/Traverser.h"

namespace cw::ui {

// The focusable components that are visible in the tree, in list order.
class CollectTabItems : public Traverser {
public:
    std::vector<std::shared_ptr<UIComponent>> run(const std::shared_ptr<UIComponent>& root) {
        items_.clear();
        traverse(root, false);
        return std::move(items_);
    }

    bool enter(const std::shared_ptr<UIComponent>&, const graphics::Rect&) override { return true; }
    bool visit(const std::shared_ptr<UIComponent>& component, const graphics::Rect& rect) override;
    bool leave(const std::shared_ptr<UIComponent>&, const graphics::Rect&) override { return false; }

private:
    std::vector<std::shared_ptr<UIComponent>> items_;
};

}  // namespace cw::ui
