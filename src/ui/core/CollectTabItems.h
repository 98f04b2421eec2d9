#pragma once

#include <memory>
#include <vector>

namespace cw::ui {

class UIComponent;

// The focusable components that are visible in the tree, in list order, or in the tab order a
// component gives its children.
class CollectTabItems {
public:
    std::vector<std::shared_ptr<UIComponent>> run(const std::shared_ptr<UIComponent>& root);

private:
    void collect(const std::shared_ptr<UIComponent>& component);

    std::vector<std::shared_ptr<UIComponent>> items_;
};

}  // namespace cw::ui
